#pragma once

#include "DeclarativeUI/component/ComponentTexture.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace juce {
class OpenGLContext;
class OpenGLFrameBuffer;
} // namespace juce

namespace Ondrel::JuceOndrelLib {

// A component whose whole subtree is painted by JUCE into an off-screen
// OpenGL texture and drawn as one quad in the parent's OpenGL pass; only the
// areas invalidated since the last pass are painted again. Without an OpenGL
// context it is a plain SmartComponent painted by JUCE.
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent {
public:
    // The component's JUCE cached image: collects what must be repainted and
    // holds the texture; the software painting pass draws nothing of it.
    class CachedTexture : public DeclarativeUI::ComponentTexture {
    public:
        explicit CachedTexture(OpenGLRenderedSmartComponent& owner);

    protected:
        bool InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer, juce::OpenGLContext& context, int width,
                                   int height) override;

    private:
        OpenGLRenderedSmartComponent& mPanel;
    };

    explicit OpenGLRenderedSmartComponent(const std::string& name);
    ~OpenGLRenderedSmartComponent() override;

    // "opengl-smartcomponent": a plain container rendered through its texture.
    static std::unique_ptr<OpenGLRenderedSmartComponent> Create(const std::string& name);

    void RenderOpenGLWithinParentContext() override;
    void OnOpenGLAttached() override;
    void OnOpenGLDetached() override;
    // The component does not ask the view to render with OpenGL.
    void UpdateContextOpenGLUsage() override {}
    void LayoutChildren() override;
    // The subtree needs no OpenGL rendering of its own: it is painted into the texture.
    bool AnyChildUsesOpenGL() const override { return false; }

    // OpenGL drawing over the texture, at the end of every pass (identity projection).
    virtual void RenderOpenGLAfterTexture() {}
    // OpenGL drawing under the texture, at the start of every pass (identity projection).
    virtual void RenderOpenGLBeforeTexture() {}

    CachedTexture* GetCachedTexture() const { return mCachedTexture; }

protected:
    // Sizes the frame buffer's texture in the current context; false when that fails.
    virtual bool InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer, juce::OpenGLContext& context, int width,
                                       int height);

private:
    CachedTexture* mCachedTexture = nullptr; // owned by the JUCE component as its cached image
};

} // namespace Ondrel::JuceOndrelLib
