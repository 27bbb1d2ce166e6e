#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {
class MessagePopup;
}

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class BaseView;
class ComponentTexture;
class IOpenGLBackground;
class OndrelContext;

// The root component of a GUI built from XML ("View Component"), the only
// child of its BaseView. It owns the drawing context of the whole tree and,
// while OpenGL works, the OpenGL context attached to the base view. Each frame
// draws, in this order, the OpenGL background, the view's own texture (what
// JUCE paints of the tree outside the cached-texture panels) and the OpenGL
// pass of the tree, in which OpenGL widgets draw over the painting of their
// parents and cached-texture panels and overlays over what lies before them.
// It reports a GUI that failed to load and offers the signal "GuiWillRebuild"
// and the slot "SetOpenGLRendering". The editor derives its view from it.
class ViewComp : public SmartComponent, public juce::DragAndDropContainer, public juce::OpenGLRenderer {
public:
    static constexpr juce::uint32 kFillColour = 0xEE2A2A2Au;
    static constexpr std::size_t kImageCacheBytes = 64u * 1024u * 1024u;
    // Kept below the view on the display, for the host's own window parts.
    static constexpr int kDisplayBottomMargin = 22;
    // The rate a context stores for "no limit".
    static constexpr int kUnlimitedFrameRate = 100000;

    explicit ViewComp(const std::string& name);
    ~ViewComp() override;

    // Installs the base view, becomes its child and reports a GUI-loading error.
    void SetBaseView(BaseView* baseView);
    BaseView* GetBaseView() const { return mBaseView; }

    // --- SmartComponent ------------------------------------------------------
    // Starts OpenGL on the base view (the root has no parent context to inherit).
    void InheritContextFromParent() override;
    void PaintOverlay(juce::Graphics& g) override;
    // The developer tools' repaint zones; switching them off repaints the whole
    // view once, so that no coloured zone stays on screen.
    void SetShowRepaintZones(bool on);
    void LayoutChildren() override;
    void RefreshScaledContent() override;
    // The height is clamped to the space below on the display; the asked one is kept.
    void SetSize(int width, int height) override;
    int GetSpaceBelowOnDisplay() const override;

    // --- OpenGL (message thread) ----------------------------------------------
    void SetFrameRate(int framesPerSecond);
    int GetFrameRate() const { return mFrameRate.load(); }
    // Pixel format and multisampling from mMultisampling; a live context is re-attached.
    void ApplyOpenGLPixelFormat();
    void DestroyOpenGLContext();
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext.get(); }
    // The format last given to the context (JUCE's context does not say).
    const juce::OpenGLPixelFormat& GetPixelFormat() const { return mPixelFormat; }
    // The frame period the render loop keeps, and the rate it stores (100000 for no limit).
    int GetFramePeriodMs() const { return mFramePeriodMs.load(); }
    int GetContextFrameRate() const { return mContextFrameRate.load(); }
    OndrelContext& GetRootContext() { return *mRootContext; }
    // The view's painting as a texture of the OpenGL frame; null without an OpenGL context.
    ComponentTexture* GetTexture() const { return mTexture; }

    // --- OpenGL renderer (OpenGL thread) -------------------------------------
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    virtual void renderOpenGLBackground();
    // The background alone (when there is one), matrices reset and blending on,
    // whatever the view's snapshot state: the first layer of the view rendered
    // into an image. OpenGL thread, context current.
    void RenderOpenGLBackgroundForImage();
    void openGLContextClosing() override;
    virtual bool isOpenGLTargetVisible();

    // Gives the base view the view's size; the editor also sizes its window.
    virtual void ResizeBaseViewToFit();

    // Frames drawn since the context started (read by tests and the probe).
    int GetFramesDrawn() const { return mFramesDrawn.load(); }
    bool IsFrameRendered() const { return mFrameRendered.load(); }
    bool IsRenderingEnabled() const { return mRenderingEnabled.load(); }

    std::atomic<bool> mRenderingEnabled{true};
    bool mMultisampling = false;
    std::atomic<bool> mFrameRendered{false};
    IOpenGLBackground* mOpenGLBackground = nullptr;
    float mElapsedSeconds = 0.0f;
    float mReferenceWidth = 0.0f;
    int mRequestedHeight = 0;
    bool mResolutionChangeInProgress = false;
    std::atomic<bool> mDebugRepaint{false};
    MessagePopup* mErrorPopup = nullptr;
    NamedSignal<void()> mGuiWillRebuild;
    Performance::IPerformanceManager* mPerformanceManager = nullptr;

private:
    // Where the error report's "Reinstall" leads: the product's resources page, when it names one.
    std::optional<std::string> ReinstallUrl() const;
    void ReportLoadError(const std::string& error);
    // The largest scale of all displays, at least 1, for the render thread.
    void StoreMaximumDisplayScale();
    // Asks the render thread for GL_VERSION (it makes the context current); none on failure.
    std::optional<std::string> QueryOpenGLVersion();
    void ApplyFrameRateToContext();
    void WaitForFrameSlot();
    void RecordFrame(std::chrono::steady_clock::time_point start, std::chrono::steady_clock::time_point end);
    // Message thread, render thread stopped: JUCE's painting of the view goes to its texture, or back.
    void InstallTexture();
    void RemoveTexture();
    // The view's texture, repainted where dirty, at the bottom of the frame's tree.
    void RenderTexture(OndrelContext& context);

    std::unique_ptr<OndrelContext> mRootContext;
    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    // Owned by the JUCE component as its cached image while OpenGL runs.
    ComponentTexture* mTexture = nullptr;
    juce::OpenGLPixelFormat mPixelFormat;
    BaseView* mBaseView = nullptr;
    bool mInSetSize = false;
    std::atomic<int> mFrameRate{50};
    std::atomic<int> mContextFrameRate{50};
    std::atomic<int> mFramePeriodMs{20};
    std::atomic<float> mMaximumDisplayScale{1.0f};
    std::atomic<int> mFramesDrawn{0};
    // Steady-clock nanoseconds: the last drawn frame or the last resize.
    std::atomic<std::int64_t> mLastFrameTime{0};
    // Render thread only.
    std::chrono::steady_clock::time_point mPreviousFrameStart;
    std::chrono::steady_clock::time_point mPreviousFrameEnd;
    bool mHasPreviousFrame = false;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
