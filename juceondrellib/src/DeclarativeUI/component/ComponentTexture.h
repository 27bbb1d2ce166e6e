#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

namespace juce {
class OpenGLContext;
class OpenGLFrameBuffer;
} // namespace juce

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class OndrelContext;

// A component's JUCE cached image kept as an OpenGL texture. Repaint requests
// collect dirty areas on the message thread; a render pass paints those areas
// of the component and its children into the texture and draws it as one quad
// in its place. JUCE's painting of the window through OpenGL draws nothing of
// the component while this image is installed, so the render pass decides
// where it lies among the OpenGL drawing.
class ComponentTexture : public juce::CachedComponentImage {
public:
    // What JUCE's painting of an ancestor draws of the component.
    enum class AncestorPainting {
        kNothing,
        // The component as usual where no OpenGL context is current (a snapshot on the
        // message thread), nothing in the OpenGL context's own painting of the window.
        kOutsideOpenGL
    };

    // While one lives on a thread, snapshots taken there without a current OpenGL context
    // paint every textured component as usual: a software picture of a window (a blur
    // background, a drag image, a test's PNG) has no render pass to draw the textures.
    class SoftwareSnapshotScope {
    public:
        SoftwareSnapshotScope();
        ~SoftwareSnapshotScope();
        SoftwareSnapshotScope(const SoftwareSnapshotScope&) = delete;
        SoftwareSnapshotScope& operator=(const SoftwareSnapshotScope&) = delete;

        static bool IsActive();
    };

    explicit ComponentTexture(juce::Component& owner, AncestorPainting painting = AncestorPainting::kNothing);
    ~ComponentTexture() override;
    ComponentTexture(const ComponentTexture&) = delete;
    ComponentTexture& operator=(const ComponentTexture&) = delete;

    void paint(juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override;

    // Render thread, context current: sizes the frame buffer to the owner at the pixel scale
    // (physical pixels per component unit) and paints the dirty areas into it. Painting needs
    // the message thread's lock, which JUCE holds for the frames that repaints ask for; a
    // frame without it keeps the dirty areas for the next one. False when there is no
    // texture to draw.
    bool Update(juce::OpenGLContext& context, float scale);
    // Draws the texture over the owner's area (premultiplied colours) on the current
    // projection, through "common/Texture" when a drawing context is given.
    void Draw(OndrelContext* drawing);
    // Frees the frame buffer's GL objects when a context is current here; keeps it otherwise.
    void ReleaseFrameBuffer();

    // For the texture at the bottom of a context's frame: its repaints ask that context for a
    // frame themselves instead of going on to the parent (none: they go on). A frame is asked
    // for once until a render pass holding the message thread's lock begins: repaints meanwhile
    // join the asked frame, which paints every dirty area it finds.
    void SetFrameRequester(std::function<void()> askForFrame) { mAskForFrame = std::move(askForFrame); }
    // Render thread: a pass that holds the message thread's lock begins (or the context closes),
    // so the next repaint asks for a frame again.
    void FrameBegins() { mFrameAsked = false; }

    const juce::RectangleList<int>& GetDirtyRegion() const { return mDirtyRegion; }
    juce::OpenGLFrameBuffer* GetFrameBuffer() const { return mFrameBuffer.get(); }
    juce::Component& GetOwner() const { return mOwner; }

protected:
    // Sizes the frame buffer's texture in the current context; false when that fails.
    virtual bool InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer, juce::OpenGLContext& context, int width,
                                       int height);

private:
    void PaintDirtyRegion(juce::OpenGLContext& context, float scale);
    void MarkAllDirty();
    bool PassRepaintOn();

    juce::RectangleList<int> mDirtyRegion;
    // Pixel rectangles of the pass being painted; kept to reuse its storage.
    juce::RectangleList<int> mPixelRegion;
    juce::Component& mOwner;
    const AncestorPainting mAncestorPainting;
    std::function<void()> mAskForFrame;
    std::atomic<bool> mFrameAsked{false};
    std::unique_ptr<juce::OpenGLFrameBuffer> mFrameBuffer;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
