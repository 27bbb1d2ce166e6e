#pragma once

#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility {

// Blurs (or makes glow) whatever a callback draws, inside the GUI's OpenGL
// context: the drawing goes into a first off-screen buffer, is blurred
// vertically into a second one and then horizontally onto the current target,
// each pass through a convolution program of the drawing context. The two
// buffers are kept while the size of the area stays the same. Render thread only.
class GaussianBlur {
public:
    GaussianBlur();
    ~GaussianBlur();
    GaussianBlur(const GaussianBlur&) = delete;
    GaussianBlur& operator=(const GaussianBlur&) = delete;

    // Nothing happens without a context.
    void Apply(DeclarativeUI::OndrelContext* context, const juce::Rectangle<float>& bounds,
               const std::function<void()>& draw);

    // Radius in unscaled GUI units (multiplied by the context's scale).
    float mSigma = 0.0f;
    // Passed to the programs unchanged.
    float mGlowMultiplier = 1.0f;

    juce::OpenGLFrameBuffer* GetFirstPass() const { return mFirstPass.get(); }
    juce::OpenGLFrameBuffer* GetSecondPass() const { return mSecondPass.get(); }
    const juce::Rectangle<float>& GetLastBounds() const { return mLastBounds; }
    // Frame buffers made since construction (two per size).
    int GetFrameBufferCreations() const { return mCreations; }
    // Frees both buffers (with the context current when they were made); the
    // next Apply makes them again. Owners call it when their context goes.
    void ReleaseBuffers();

private:
    void EnsureBuffer(std::unique_ptr<juce::OpenGLFrameBuffer>& buffer, DeclarativeUI::OndrelContext& context,
                      float width, float height);
    // The second pass: the first buffer blurred vertically into the second.
    void VerticalPass(DeclarativeUI::OndrelContext& context, float width, float height);

    std::unique_ptr<juce::OpenGLFrameBuffer> mFirstPass;
    std::unique_ptr<juce::OpenGLFrameBuffer> mSecondPass;
    juce::Rectangle<float> mLastBounds;
    int mCreations = 0;
};

} // namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility
