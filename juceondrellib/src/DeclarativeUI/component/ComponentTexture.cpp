// Dirty areas collected on the message thread; the render pass repaints them
// into the frame buffer and draws the texture as one quad.
#include "ComponentTexture.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

using namespace juce::gl;

namespace {

thread_local int tSoftwareSnapshotDepth = 0;

constexpr std::string_view kTextureShader = "common/Texture";
constexpr std::string_view kDefaultShader = "common/Default";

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

ComponentTexture::SoftwareSnapshotScope::SoftwareSnapshotScope() { ++tSoftwareSnapshotDepth; }

ComponentTexture::SoftwareSnapshotScope::~SoftwareSnapshotScope() { --tSoftwareSnapshotDepth; }

bool ComponentTexture::SoftwareSnapshotScope::IsActive() { return tSoftwareSnapshotDepth > 0; }

ComponentTexture::ComponentTexture(juce::Component& owner, AncestorPainting painting)
    : mOwner(owner), mAncestorPainting(painting)
{
}

void ComponentTexture::paint(juce::Graphics& g)
{
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        return;
    if (mAncestorPainting == AncestorPainting::kOutsideOpenGL || SoftwareSnapshotScope::IsActive())
        mOwner.paintEntireComponent(g, false);
}

// JUCE deletes the frame buffer's GL objects only while a context is active.
ComponentTexture::~ComponentTexture() = default;

void ComponentTexture::MarkAllDirty()
{
    mDirtyRegion.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mDirtyRegion.add(mOwner.getLocalBounds());
}

bool ComponentTexture::PassRepaintOn()
{
    if (!mAskForFrame)
        return true; // the parent's repaint reaches the top-level context, which asks for a frame
    // The frame is asked for here: JUCE's own painting of the window has nothing to repaint there.
    // A frame asked for and not yet begun paints this area too: asking again would draw a second
    // frame with nothing new once the render thread took the first request before the lock.
    if (!mFrameAsked.exchange(true))
        mAskForFrame();
    return false;
}

bool ComponentTexture::invalidateAll()
{
    MarkAllDirty();
    return PassRepaintOn();
}

bool ComponentTexture::invalidate(const juce::Rectangle<int>& area)
{
    mDirtyRegion.add(area);
    return PassRepaintOn();
}

void ComponentTexture::releaseResources()
{
    ReleaseFrameBuffer();
}

void ComponentTexture::ReleaseFrameBuffer()
{
    if (mFrameBuffer == nullptr || juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    mFrameBuffer->release();
    mFrameBuffer.reset();
}

bool ComponentTexture::InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer, juce::OpenGLContext& context,
                                             int width, int height)
{
    return frameBuffer.initialise(context, width, height);
}

bool ComponentTexture::Update(juce::OpenGLContext& context, float scale)
{
    const bool mayPaint = juce::MessageManager::existsAndIsLockedByCurrentThread();
    const int width = static_cast<int>(static_cast<float>(mOwner.getWidth()) * scale);
    const int height = static_cast<int>(static_cast<float>(mOwner.getHeight()) * scale);
    juce::OpenGLFrameBuffer* frameBuffer = mFrameBuffer.get();
    const bool sized = frameBuffer != nullptr && frameBuffer->isValid() && frameBuffer->getWidth() == width &&
                       frameBuffer->getHeight() == height;
    if (!sized) {
        // A new texture is empty until painted: without the lock there is nothing to show.
        if (!mayPaint || width <= 0 || height <= 0)
            return false;
        if (frameBuffer == nullptr) {
            mFrameBuffer = std::make_unique<juce::OpenGLFrameBuffer>();
            frameBuffer = mFrameBuffer.get();
        }
        const GLint previous = CurrentFrameBufferBinding();
        const bool initialised = InitialiseFrameBuffer(*frameBuffer, context, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        if (!initialised)
            return false;
        MarkAllDirty();
    }
    if (mayPaint && !mDirtyRegion.isEmpty())
        PaintDirtyRegion(context, scale);
    return true;
}

void ComponentTexture::PaintDirtyRegion(juce::OpenGLContext& context, float scale)
{
    juce::OpenGLFrameBuffer& frameBuffer = *mFrameBuffer;
    const int frameHeight = frameBuffer.getHeight();
    mPixelRegion.clear();
    for (const juce::Rectangle<int>& area : mDirtyRegion)
        mPixelRegion.addWithoutMerging(
            ToPixels(area, scale).getIntersection({0, 0, frameBuffer.getWidth(), frameHeight}));

    const GLint previous = CurrentFrameBufferBinding();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer.getFrameBufferID());
    for (const juce::Rectangle<int>& pixels : mPixelRegion) {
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
            target->clipToRectangleList(mPixelRegion);
            target->addTransform(juce::AffineTransform::scale(scale));
            juce::Graphics g(*target);
            mOwner.paintEntireComponent(g, false);
        }
    } // the target draws everything when it goes
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    mDirtyRegion.clear();
}

void ComponentTexture::Draw(OndrelContext* drawing)
{
    // The texture holds premultiplied colours.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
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
    OpenGLGraphicalUtility::DrawTexture(mFrameBuffer->getTextureID(), mOwner.getWidth(), mOwner.getHeight(), false,
                                        false);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    glPopMatrix();
    if (drawing != nullptr)
        drawing->UseShader(kDefaultShader);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
