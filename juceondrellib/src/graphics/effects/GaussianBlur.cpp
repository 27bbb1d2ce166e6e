/*
 * Blurs in two passes, one per axis. Apply renders the callback into the first buffer,
 * VerticalPass draws that through the vertical shader into the second, and Apply then draws the
 * second through the horizontal shader at the requested bounds. The buffers are reused until the
 * width or height changes, and the default shader is selected again after each blur pass.
 */
#include "GaussianBlur.h"

#include "DeclarativeUI/views/OndrelContext.h"

#include <juce_opengl/juce_opengl.h>

namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility {

using namespace juce::gl;

namespace {

constexpr std::string_view kVerticalShader = "common/ConvoBlurY";
constexpr std::string_view kHorizontalShader = "common/ConvoBlurX";
constexpr std::string_view kDefaultShader = "common/Default";

// One pass's uniforms, set only when the context holds the program.
void SetPassUniforms(DeclarativeUI::OndrelContext& context, const char* sizeName, float size, float sigma,
                     float glowMultiplier)
{
    // Without a program the caller still draws its quad, only these values are not set.
    juce::OpenGLShaderProgram* program = context.GetCurrentShaderProgram();
    if (program == nullptr)
        return;
    program->setUniform(sizeName, size);
    program->setUniform("sourceTexture", static_cast<GLint>(0));
    program->setUniform("sigma", sigma);
    program->setUniform("glowMultiplier", glowMultiplier);
}

void DrawTextureQuad(GLuint texture, float x, float y, float w, float h)
{
    // A colour left over from earlier drawing could tint the texture, so it is reset to white.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    TexturedQuad({x, y, w, h});
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

GaussianBlur::GaussianBlur() = default;

GaussianBlur::~GaussianBlur()
{
    ReleaseBuffers();
}

void GaussianBlur::ReleaseBuffers()
{
    for (auto* buffer : {&mFirstPass, &mSecondPass}) {
        if (*buffer != nullptr)
            (*buffer)->release();
        buffer->reset();
    }
}

void GaussianBlur::EnsureBuffer(std::unique_ptr<juce::OpenGLFrameBuffer>& buffer,
                                DeclarativeUI::OndrelContext& context, float width, float height)
{
    // An existing buffer is kept whatever its size, so Apply has to release the old ones before
    // asking for another size.
    if (buffer != nullptr)
        return;
    buffer = std::make_unique<juce::OpenGLFrameBuffer>();
    juce::OpenGLContext* gl = context.GetOpenGLContext();
    if (gl == nullptr)
        gl = juce::OpenGLContext::getCurrentContext();
    if (gl != nullptr)
        buffer->initialise(*gl, static_cast<int>(width), static_cast<int>(height));
    ++mCreations;
}

void GaussianBlur::VerticalPass(DeclarativeUI::OndrelContext& context, float width, float height)
{
    // With this projection the quad from 0,0 to width,height fills the whole target.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    context.UseShader(kVerticalShader);
    // Sigma is scaled here and again in the horizontal pass, so both axes blur alike: sigma 2 at
    // scale 1.5 becomes 3.
    SetPassUniforms(context, "height", height, mSigma * context.GetScale(), mGlowMultiplier);
    DrawTextureQuad(mFirstPass->getTextureID(), 0.0f, 0.0f, width, height);
    context.UseShader(kDefaultShader);
}

void GaussianBlur::Apply(DeclarativeUI::OndrelContext* context, const juce::Rectangle<float>& bounds,
                         const std::function<void()>& draw)
{
    if (context == nullptr)
        return;
    const float w = bounds.getWidth(), h = bounds.getHeight();
    // Only the size counts: an area that merely moved still fits its buffers. On the first call
    // the last size is 0 by 0 and there is nothing to release.
    if (w != mLastBounds.getWidth() || h != mLastBounds.getHeight())
        ReleaseBuffers();

    EnsureBuffer(mFirstPass, *context, w, h);
    RenderToFrameBuffer(mFirstPass.get(), draw, juce::Colours::transparentBlack);

    EnsureBuffer(mSecondPass, *context, w, h);
    // Two pointers' worth of capture: the callback fits std::function's own storage, so a pass allocates nothing.
    const struct {
        DeclarativeUI::OndrelContext* context;
        float w, h;
    } pass{context, w, h};
    // The callback refers to the local pass object, so it has to run before this function returns.
    RenderToFrameBuffer(
        mSecondPass.get(), [this, &pass] { VerticalPass(*pass.context, pass.w, pass.h); },
        juce::Colours::transparentBlack);

    context->UseShader(kHorizontalShader);
    SetPassUniforms(*context, "width", w, mSigma * context->GetScale(), mGlowMultiplier);
    DrawTextureQuad(mSecondPass->getTextureID(), bounds.getX(), bounds.getY(), w, h);
    context->UseShader(kDefaultShader);
    mLastBounds = bounds;
}

} // namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility
