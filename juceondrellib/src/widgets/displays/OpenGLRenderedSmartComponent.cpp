// The cached-texture rendering: invalidation collects dirty areas on the
// message thread; the render pass repaints them into the frame buffer and
// draws the texture as one quad.
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include "DeclarativeUI/OndrelContext.h"
#include "graphics/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

constexpr std::string_view kTextureShader = "common/Texture";
constexpr std::string_view kDefaultShader = "common/Default";

// The projection matrix loaded with identity for a hook and restored after it.
class ScopedIdentityProjection {
public:
    ScopedIdentityProjection()
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
    }
    ~ScopedIdentityProjection()
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
    }
    ScopedIdentityProjection(const ScopedIdentityProjection&) = delete;
    ScopedIdentityProjection& operator=(const ScopedIdentityProjection&) = delete;
};

int SaturatedInt(double value)
{
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    return value <= low ? std::numeric_limits<int>::min()
                        : value >= high ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

// A rectangle of component units as the frame buffer's pixels, grown outwards.
juce::Rectangle<int> ToPixels(const juce::Rectangle<int>& area, float scale)
{
    const double s = scale;
    const int left = SaturatedInt(std::floor(area.getX() * s));
    const int top = SaturatedInt(std::floor(area.getY() * s));
    const int right = SaturatedInt(std::ceil(area.getX() * s + area.getWidth() * s));
    const int bottom = SaturatedInt(std::ceil(area.getY() * s + area.getHeight() * s));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
}

GLint CurrentFrameBufferBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return binding;
}

} // namespace

// --- CachedTexture -----------------------------------------------------------------------

OpenGLRenderedSmartComponent::CachedTexture::CachedTexture(juce::Component& owner) : mOwner(owner) {}

// JUCE deletes the frame buffer's GL objects only while a context is active.
OpenGLRenderedSmartComponent::CachedTexture::~CachedTexture() = default;

bool OpenGLRenderedSmartComponent::CachedTexture::invalidateAll()
{
    mDirtyRegion.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mDirtyRegion.add(mOwner.getLocalBounds());
    return true;
}

bool OpenGLRenderedSmartComponent::CachedTexture::invalidate(const juce::Rectangle<int>& area)
{
    mDirtyRegion.add(area);
    return true;
}

void OpenGLRenderedSmartComponent::CachedTexture::releaseResources()
{
    ReleaseFrameBuffer();
}

void OpenGLRenderedSmartComponent::CachedTexture::ReleaseFrameBuffer()
{
    if (mFrameBuffer == nullptr || juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    mFrameBuffer->release();
    mFrameBuffer.reset();
}

// --- OpenGLRenderedSmartComponent ---------------------------------------------------------

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name)
{
    mUsesOpenGL = true;
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent() = default;

std::unique_ptr<OpenGLRenderedSmartComponent> OpenGLRenderedSmartComponent::Create(const std::string& name)
{
    return std::make_unique<OpenGLRenderedSmartComponent>(name);
}

void OpenGLRenderedSmartComponent::OnOpenGLAttached()
{
    SmartComponent::OnOpenGLAttached();
    // Where JUCE paints the components over the OpenGL frame the texture would lie under
    // the painted parents and never show: JUCE keeps painting the component there.
    if (const DeclarativeUI::OndrelContext* drawing = GetContext();
        drawing != nullptr && drawing->ArePaintedComponentsOverOpenGL())
        return;
    setCachedComponentImage(new CachedTexture(*this));
    mCachedTexture = dynamic_cast<CachedTexture*>(getCachedComponentImage());
}

void OpenGLRenderedSmartComponent::OnOpenGLDetached()
{
    if (mCachedTexture != nullptr) {
        mCachedTexture->ReleaseFrameBuffer();
        setCachedComponentImage(nullptr);
        mCachedTexture = nullptr;
    }
    SmartComponent::OnOpenGLDetached();
}

void OpenGLRenderedSmartComponent::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mCachedTexture != nullptr)
        mCachedTexture->invalidateAll();
}

bool OpenGLRenderedSmartComponent::InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer,
                                                         juce::OpenGLContext& context, int width, int height)
{
    return frameBuffer.initialise(context, width, height);
}

void OpenGLRenderedSmartComponent::RenderOpenGLWithinParentContext()
{
    if (mCachedTexture == nullptr)
        return;
    {
        const ScopedIdentityProjection identity;
        RenderOpenGLBeforeTexture();
    }
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    const DeclarativeUI::OndrelContext* drawing = GetContext();
    const float scale = drawing != nullptr ? drawing->GetPixelScale() : 1.0f;
    if (juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
        context != nullptr && UpdateTexture(*context, scale))
        DrawTexture();
    glPopAttrib();
    {
        const ScopedIdentityProjection identity;
        RenderOpenGLAfterTexture();
    }
}

bool OpenGLRenderedSmartComponent::UpdateTexture(juce::OpenGLContext& context, float scale)
{
    CachedTexture& cache = *mCachedTexture;
    // Painting components needs the message thread's lock: JUCE holds it for the frames that
    // repaints ask for; a frame without it shows the texture as it is and keeps the dirty areas.
    const bool mayPaint = juce::MessageManager::existsAndIsLockedByCurrentThread();
    const int width = static_cast<int>(static_cast<float>(getWidth()) * scale);
    const int height = static_cast<int>(static_cast<float>(getHeight()) * scale);
    juce::OpenGLFrameBuffer* frameBuffer = cache.mFrameBuffer.get();
    const bool sized = frameBuffer != nullptr && frameBuffer->isValid() && frameBuffer->getWidth() == width &&
                       frameBuffer->getHeight() == height;
    if (!sized) {
        if (!mayPaint || width <= 0 || height <= 0)
            return false;
        if (frameBuffer == nullptr) {
            cache.mFrameBuffer = std::make_unique<juce::OpenGLFrameBuffer>();
            frameBuffer = cache.mFrameBuffer.get();
        }
        const GLint previous = CurrentFrameBufferBinding();
        const bool initialised = InitialiseFrameBuffer(*frameBuffer, context, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!initialised)
            return false;
        cache.invalidateAll();
    }
    if (mayPaint && !cache.mDirtyRegion.isEmpty())
        PaintDirtyRegion(context, scale);
    return true;
}

void OpenGLRenderedSmartComponent::PaintDirtyRegion(juce::OpenGLContext& context, float scale)
{
    CachedTexture& cache = *mCachedTexture;
    juce::OpenGLFrameBuffer& frameBuffer = *cache.mFrameBuffer;
    const int frameHeight = frameBuffer.getHeight();
    cache.mPixelRegion.clear();
    for (const juce::Rectangle<int>& area : cache.mDirtyRegion)
        cache.mPixelRegion.addWithoutMerging(ToPixels(area, scale).getIntersection({0, 0, frameBuffer.getWidth(), frameHeight}));

    const GLint previous = CurrentFrameBufferBinding();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer.getFrameBufferID());
    for (const juce::Rectangle<int>& pixels : cache.mPixelRegion) {
        glScissor(pixels.getX(), frameHeight - pixels.getY() - pixels.getHeight(), pixels.getWidth(),
                  pixels.getHeight());
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    {
        const std::unique_ptr<juce::LowLevelGraphicsContext> target = juce::createOpenGLGraphicsContext(
            context, frameBuffer.getFrameBufferID(), frameBuffer.getWidth(), frameBuffer.getHeight());
        if (target != nullptr) {
            target->clipToRectangleList(cache.mPixelRegion);
            target->addTransform(juce::AffineTransform::scale(scale));
            juce::Graphics g(*target);
            paintEntireComponent(g, false);
        }
    } // the target draws everything when it goes
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    cache.mDirtyRegion.clear();
}

void OpenGLRenderedSmartComponent::DrawTexture()
{
    const juce::OpenGLFrameBuffer& frameBuffer = *mCachedTexture->mFrameBuffer;
    // The texture holds premultiplied colours.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    DeclarativeUI::OndrelContext* drawing = GetContext();
    if (drawing != nullptr) {
        // Painting into the frame buffer moved the scissor and the viewport.
        drawing->ApplyClipAndViewport();
        drawing->UseShader(kTextureShader);
        if (juce::OpenGLShaderProgram* program = drawing->GetCurrentShaderProgram())
            glUniform1i(program->getUniformIDFromName("texture0"), 0);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    // Where the program is missing (no shader folder) the fixed-function pipeline shows the
    // texture as it is instead of modulating it by the transparent colour.
    GLint environment = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    OpenGLGraphicalUtility::DrawTexture(frameBuffer.getTextureID(), getWidth(), getHeight(), false, false);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glPopMatrix();
    if (drawing != nullptr)
        drawing->UseShader(kDefaultShader);
}

} // namespace Ondrel::JuceOndrelLib
