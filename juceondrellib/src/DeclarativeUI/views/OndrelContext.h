#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace juce {
class Component;
class OpenGLContext;
class OpenGLShaderProgram;
} // namespace juce

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SmartComponent;

// The drawing context shared by the components and drawables of one view:
// the GUI scale, and for views that render with OpenGL the context, the
// accumulated transform, the scissor and viewport rectangles of the subtree
// being rendered, the named shader programs and a CPU pixel buffer.
// Painting state is used on the message thread; the OpenGL state only on the
// OpenGL render thread while its context is current.
class OndrelContext {
public:
    OndrelContext();
    ~OndrelContext();
    OndrelContext(const OndrelContext&) = delete;
    OndrelContext& operator=(const OndrelContext&) = delete;

    float GetScale() const { return mScale; }
    void SetScale(float scale) { mScale = scale; }
    // The display's scale; layout mode 3 lays out by half of it.
    float GetDesktopScale() const { return mDesktopScale; }
    void SetDesktopScale(float scale) { mDesktopScale = scale; }
    // Logical units to pixels, for rectangles pushed while rendering.
    float GetPixelScale() const { return mPixelScale; }
    void SetPixelScale(float scale) { mPixelScale = scale; }

    // The root view when the view renders with OpenGL, else null.
    SmartComponent* GetOwnerView() const { return mOwnerView; }
    void SetOwnerView(SmartComponent* view) { mOwnerView = view; }
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext; }
    void SetOpenGLContext(juce::OpenGLContext* context) { mOpenGLContext = context; }
    bool NeedsOpenGL() const { return mNeedsOpenGL; }
    void SetNeedsOpenGL(bool needed) { mNeedsOpenGL = needed; }

    // The transform of the component tree being rendered with OpenGL.
    juce::AffineTransform& Transform() { return mTransform; }

    // Scales a rectangle of logical units to whole pixels (outwards) and pushes
    // it on the viewport stack, and its intersection with the current clip on
    // the clip stack (all zero when they do not meet).
    void PushClipRegion(const juce::Rectangle<float>& area);
    // Pops one rectangle from each stack (nothing when they are empty).
    void PopClipRegion();
    const std::vector<juce::Rectangle<int>>& GetClipStack() const { return mClipStack; }
    const std::vector<juce::Rectangle<int>>& GetViewportStack() const { return mViewportStack; }
    // Scissor and viewport from the tops of the stacks; nothing when either is empty.
    void ApplyClipAndViewport() const;

    // Makes a named program current, compiling it from "shaders/<name>/vertex.glsl"
    // and "fragment.glsl" of the resource folders on first use; "common/Default"
    // is program 0. The same name twice in a row does nothing at all. Sources
    // without a "#version" line are turned into the context's shading language;
    // sources with one are compiled as written (fixed-function programs declare
    // "#version 120" to read the immediate-mode vertices, colours and matrices).
    void UseShader(std::string_view name);
    // The program made current by the last UseShader; null for "common/Default"
    // and before any UseShader.
    juce::OpenGLShaderProgram* GetCurrentShaderProgram() const;
    // A compiled program by name; null when it was never used.
    juce::OpenGLShaderProgram* GetShaderProgram(std::string_view name) const;
    // Deletes every compiled program (the OpenGL context is closing).
    void ReleaseShaderPrograms();
    bool HasShaderProgram(std::string_view name) const;
    std::size_t GetShaderProgramCount() const { return mPrograms.size(); }
    // Programs compiled since the context was made (each first use after a release counts).
    int GetShaderCompileCount() const { return mShaderCompileCount; }

    // The pixel buffer covers the scaled bounds of its owner component while
    // the flag is on; it only grows, and is released at the next update with
    // the flag off.
    void SetFrameBufferOwner(const juce::Component* owner) { mFrameBufferOwner = owner; }
    void SetFrameBufferWanted(bool wanted) { mFrameBufferWanted = wanted; }
    void UpdateFrameBuffer();
    const juce::Image& GetPixelBuffer() const { return mPixelBuffer; }
    // Read and write access to the buffer's pixels; null without a buffer.
    juce::Image::BitmapData* GetPixelData() const { return mPixelData.get(); }

private:
    float mScale = 1.0f;
    float mDesktopScale = 1.0f;
    float mPixelScale = 1.0f;
    SmartComponent* mOwnerView = nullptr;
    juce::OpenGLContext* mOpenGLContext = nullptr;
    bool mNeedsOpenGL = false;
    juce::AffineTransform mTransform;
    // Vectors rather than deques: popping never frees, so rendering a tree
    // allocates nothing once the stacks have grown to its depth.
    std::vector<juce::Rectangle<int>> mClipStack;
    std::vector<juce::Rectangle<int>> mViewportStack;

    std::string mCurrentShader;
    std::map<std::string, std::unique_ptr<juce::OpenGLShaderProgram>, std::less<>> mPrograms;
    int mShaderCompileCount = 0;

    const juce::Component* mFrameBufferOwner = nullptr;
    bool mFrameBufferWanted = false;
    juce::Image mPixelBuffer;
    std::unique_ptr<juce::Image::BitmapData> mPixelData;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
