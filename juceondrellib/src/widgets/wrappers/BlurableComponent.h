#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// A container ("blurable-component") whose content can be shown as a
// motion-blurred picture during page transitions: while blurred it takes one
// snapshot of itself and its children, hides the children and draws the
// snapshot through a one-dimensional OpenGL blur program. It reads no
// attribute; its driver (the sliding tabbed group) works on its public state,
// with the three steps below. The state is written on the message thread and
// read by the rendering pass, which keeps the two apart.
class BlurableComponent : public DeclarativeUI::SmartComponent {
public:
    enum BlurMode : int { None = 0, AlongX = 1, AlongY = 2 };

    // The tag factory's creator.
    static std::unique_ptr<BlurableComponent> Create(const std::string& name);
    ~BlurableComponent() override;

    // Takes a requested snapshot (and then hides the children) before the
    // frame, then refreshes as any component.
    void UpdateSnapshots() override;
    // Draws the blurred snapshot.
    void RenderOpenGLWithinParentContext() override;
    // Releases the snapshot texture, then passes the call on.
    void OnOpenGLDetached() override;
    // With children: whether one of them (shown or not) uses OpenGL; the
    // container's own use does not count then.
    bool AnyChildUsesOpenGL() const override;

    // --- the driver's steps ---------------------------------------------------------
    // Saves the mouse flags, ignores clicks and requests a snapshot.
    void StartBlur();
    // One animation step: the axis and a strength from the change of progress.
    void StepBlur(bool horizontal, float progressChange);
    // Restores the mouse flags, shows the children and turns the blur off.
    void EndBlur();

    // --- state, public to the driver ---------------------------------------------
    bool mChanged = false;
    bool mTextureLoaded = false;
    bool mSavedAcceptsClicks = true;
    bool mSavedChildClicks = true;
    juce::OpenGLTexture mSnapshotTexture;
    juce::Image mBlurSnapshot;
    float mBlurSize = 0.0f;
    int mBlurMode = None;
    bool mBlurSnapshotRequested = false;

private:
    explicit BlurableComponent(const std::string& name);
    void SetChildrenVisible(bool visible);
};

} // namespace Ondrel::JuceOndrelLib
