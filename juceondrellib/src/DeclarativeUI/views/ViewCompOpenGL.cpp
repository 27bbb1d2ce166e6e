// The view's OpenGL context: start, pixel format, frame pacing, the frame
// itself and the frame statistics. JUCE's context has no frame-rate limit,
// statistics or background hook of its own, so the view's renderOpenGL does
// that work on the render thread.
#include "ViewComp.h"

#include "log/CLog.h"
#include "BaseView.h"
#include "DeclarativeUI/component/ComponentTexture.h"
#include "IOpenGLBackground.h"
#include "OndrelContext.h"
#include "ViewPlatform.h"
#include "images/OndrelImageManager.h"
#include "Performance/IPerformanceManager.h"
#include "Performance/PerformanceManagerImpl.h"
#include "dialogs/MessagePopup.h"

#include <thread>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

using namespace juce::gl;

namespace {

// How long the message thread waits for the render thread's first answer.
constexpr int kVersionQueryTimeoutMs = 3000;

double SecondsSinceLoad(std::chrono::steady_clock::time_point when)
{
    return std::chrono::duration<double>(when - Performance::PerformanceManagerImpl::ModuleLoadTime()).count();
}

float Milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<float, std::milli>(duration).count();
}

// The fixed-function matrices reset for the background, restored afterwards.
class ScopedIdentityMatrices {
public:
    ScopedIdentityMatrices()
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~ScopedIdentityMatrices()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    ScopedIdentityMatrices(const ScopedIdentityMatrices&) = delete;
    ScopedIdentityMatrices& operator=(const ScopedIdentityMatrices&) = delete;
};

} // namespace

void ViewComp::InheritContextFromParent()
{
    if (mBaseView == nullptr)
        return;
    DestroyOpenGLContext();
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    // JUCE's component painting stays on, so that the frames repaints ask for hold the message
    // thread's lock; what JUCE composites over the frame is then only the base view's own painting.
    InstallTexture();
    mOpenGLContext->setContinuousRepainting(false);
    mOpenGLContext->setImageCacheSize(kImageCacheBytes);
    mOpenGLContext->setRenderer(this);
    ApplyOpenGLPixelFormat();
    StoreMaximumDisplayScale();
    mOpenGLContext->attachTo(*mBaseView);
    ApplyFrameRateToContext();
    // JUCE loads the OpenGL entry points on its render thread when the context starts.
    if (mErrorPopup != nullptr)
        mErrorPopup->LayoutChildren();
    mRootContext->SetOwnerView(this);
    mRootContext->SetOpenGLContext(mOpenGLContext.get());

    const std::optional<std::string> version = QueryOpenGLVersion();
    CLog& log = *CSingleton<CLog>::GetInstance();
    if (!version || version->empty()) {
        log.LogArgs("gui", CLog::kWarning, "glGetString returned nullptr");
        DestroyOpenGLContext();
        return;
    }
    mBaseView->mOpenGLVersion = *version;
    mOpenGLContext->setContinuousRepainting(mOpenGLBackground != nullptr);
    if ((*version)[0] > '1')
        mRootContext->UpdateFrameBuffer();
    else
        DestroyOpenGLContext();
    log.LogArgs("gui", CLog::kNotice, "Found OpenGl version : ", static_cast<int>((*version)[0] - '0'));
    log.LogArgs("timing", CLog::kNotice, "[Images] Total Loading time : ",
                OndrelImageManager::GetInstance()->LoadTimeMicroseconds() / 1000, " ms.");
}

std::optional<std::string> ViewComp::QueryOpenGLVersion()
{
    // The render thread makes the context current as soon as it starts; making
    // it current here as well could find it current there, which X refuses.
    struct Answer {
        juce::WaitableEvent done;
        std::optional<std::string> version;
    };
    auto answer = std::make_shared<Answer>();
    if (mOpenGLContext == nullptr || !mOpenGLContext->isAttached() || mBaseView->getPeer() == nullptr)
        return std::nullopt;
    mOpenGLContext->executeOnGLThread(
        [answer](juce::OpenGLContext&) {
            answer->version = ViewPlatform::ReadOpenGLVersion();
            answer->done.signal();
        },
        false);
    if (!answer->done.wait(kVersionQueryTimeoutMs))
        return std::nullopt;
    return answer->version;
}

void ViewComp::ApplyOpenGLPixelFormat()
{
    if (mOpenGLContext == nullptr)
        return;
    const bool live = mOpenGLContext->isAttached();
    if (live)
        mOpenGLContext->detach();
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    mPixelFormat = juce::OpenGLPixelFormat(8, 8, 16, 1);
    mPixelFormat.accumulationBufferRedBits = mPixelFormat.accumulationBufferGreenBits = 0;
    mPixelFormat.accumulationBufferBlueBits = mPixelFormat.accumulationBufferAlphaBits = 0;
    mPixelFormat.multisamplingLevel = mMultisampling ? 4 : 0;
    mOpenGLContext->setPixelFormat(mPixelFormat);
    if (live && mBaseView != nullptr) {
        mOpenGLContext->attachTo(*mBaseView);
        ApplyFrameRateToContext();
    }
}

void ViewComp::SetFrameRate(int framesPerSecond)
{
    mFrameRate = framesPerSecond;
    // The render loop is the view's own, so its period is kept with or without a context.
    ApplyFrameRateToContext();
}

void ViewComp::ApplyFrameRateToContext()
{
    const int rate = mFrameRate.load();
    mContextFrameRate = rate <= 0 ? kUnlimitedFrameRate : rate;
    mFramePeriodMs = rate <= 0 ? 0 : 1000 / rate;
}

void ViewComp::DestroyOpenGLContext()
{
    if (mOpenGLContext == nullptr)
        return;
    // Detaching stops the render thread (its closing callback runs first).
    mOpenGLContext->detach();
    // Before the context goes: the texture's repaints ask it for frames.
    RemoveTexture();
    mOpenGLContext.reset();
    mRootContext->SetOpenGLContext(nullptr);
}

void ViewComp::InstallTexture()
{
    if (mTexture != nullptr)
        return;
    // A snapshot of the base view still shows the view; the window drawn through OpenGL does not.
    setCachedComponentImage(new ComponentTexture(*this, ComponentTexture::AncestorPainting::kOutsideOpenGL));
    mTexture = dynamic_cast<ComponentTexture*>(getCachedComponentImage());
    // The view's repaints ask the context for a frame (holding the message thread's lock, as
    // repaints do) without repainting anything of JUCE's own painting of the window.
    if (mTexture != nullptr)
        mTexture->SetFrameRequester([context = mOpenGLContext.get()] { context->triggerRepaint(); });
}

void ViewComp::RemoveTexture()
{
    if (mTexture == nullptr)
        return;
    // JUCE paints the view in software again.
    setCachedComponentImage(nullptr);
    mTexture = nullptr;
}

void ViewComp::newOpenGLContextCreated()
{
    mHasPreviousFrame = false;
    OnOpenGLAttached();
}

void ViewComp::openGLContextClosing()
{
    // The texture itself stays: a context attached again paints it anew.
    if (mTexture != nullptr) {
        mTexture->ReleaseFrameBuffer();
        mTexture->FrameBegins();
    }
    OnOpenGLDetached();
    mRootContext->ReleaseShaderPrograms();
    mFrameRendered = false;
}

bool ViewComp::isOpenGLTargetVisible()
{
    return mBaseView == nullptr || mBaseView->IsShownOnScreen();
}

void ViewComp::renderOpenGLBackground()
{
    if (mOpenGLBackground != nullptr && !IsPaintedFromSnapshot())
        mOpenGLBackground->RenderOpenGLBackground();
}

void ViewComp::RenderOpenGLBackgroundForImage()
{
    if (mOpenGLBackground == nullptr)
        return;
    const ScopedIdentityMatrices identity;
    mOpenGLBackground->RenderOpenGLBackground();
}

void ViewComp::WaitForFrameSlot()
{
    const int period = mFramePeriodMs.load();
    if (period > 0 && mHasPreviousFrame)
        std::this_thread::sleep_until(mPreviousFrameStart + std::chrono::milliseconds(period));
}

void ViewComp::RenderTexture(OndrelContext& context)
{
    juce::OpenGLContext* current = juce::OpenGLContext::getCurrentContext();
    if (mTexture == nullptr || current == nullptr)
        return;
    const ScopedIdentityMatrices identity;
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    if (mTexture->Update(*current, context.GetPixelScale()))
        mTexture->Draw(&context);
    glPopAttrib();
}

void ViewComp::renderOpenGL()
{
    const auto entered = std::chrono::steady_clock::now();
    // The repaints from here on ask for the next frame; this one paints what was dirty before.
    if (mTexture != nullptr && juce::MessageManager::existsAndIsLockedByCurrentThread())
        mTexture->FrameBegins();
    WaitForFrameSlot();
    if (!isOpenGLTargetVisible())
        return;
    const auto start = std::chrono::steady_clock::now();
    {
        const ScopedIdentityMatrices identity;
        renderOpenGLBackground();
    }
    OndrelContext* context = GetContext();
    if (context != nullptr && isVisible()) {
        // A view shown from its snapshot, or with drawing switched off, still shows its painting.
        const bool renderTree = mRenderingEnabled && !IsPaintedFromSnapshot();
        if (renderTree) {
            const auto lastFrame = mLastFrameTime.exchange(start.time_since_epoch().count());
            const auto step = std::chrono::duration_cast<std::chrono::microseconds>(
                start.time_since_epoch() - std::chrono::steady_clock::duration(lastFrame));
            mElapsedSeconds += static_cast<float>(step.count()) * 0.000001f;
        }

        context->Transform() = juce::AffineTransform();
        const auto renderScale = static_cast<float>(mOpenGLContext != nullptr ? mOpenGLContext->getRenderingScale()
                                                                               : 1.0);
        if (renderScale > 0.0f && renderScale != context->GetPixelScale())
            context->SetPixelScale(renderScale);
        const float displayScale = mMaximumDisplayScale.load();
        if (displayScale > 0.0f && displayScale != context->GetDesktopScale())
            context->SetDesktopScale(displayScale);

        glClear(GL_DEPTH_BUFFER_BIT);
        context->PushClipRegion(getLocalBounds().toFloat());
        glEnable(GL_SCISSOR_TEST);
        context->ApplyClipAndViewport();
        RenderTexture(*context);
        if (renderTree) {
            // Every frame's tree starts from an identity model-view matrix, whatever a widget left.
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            RenderOpenGLRecursive(0, 0);
            glEnable(GL_SCISSOR_TEST);
            context->ApplyClipAndViewport();
        }
        context->PopClipRegion();
        // JUCE composites the base view's own painting over the whole target next.
        glDisable(GL_SCISSOR_TEST);
        if (renderTree) {
            mFrameRendered = true;
            ++mFramesDrawn;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    if (mPerformanceManager != nullptr) {
        Performance::FrameStatistics frame;
        frame.frame = Milliseconds(end - entered);
        frame.renderOpenGL = Milliseconds(end - start);
        if (mHasPreviousFrame) {
            frame.sincePrevious = Milliseconds(start - mPreviousFrameStart);
            frame.swapBuffers = Milliseconds(entered - mPreviousFrameEnd);
            // The previous frame is on screen now (see FrameStatistics).
            frame.gpu = static_cast<float>(SecondsSinceLoad(entered));
        }
        mPerformanceManager->RecordFrameStatistics(frame);
    }
    mPreviousFrameStart = start;
    mPreviousFrameEnd = end;
    mHasPreviousFrame = true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
