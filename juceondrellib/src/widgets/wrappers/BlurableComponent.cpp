/*
 * Replaces the component's children by a blurred picture of them while it slides. StartBlur
 * requests the picture, UpdateSnapshots takes it and hides the children, and the OpenGL pass
 * uploads it once and draws it through a blur shader. StepBlur sets the axis and strength for the
 * following frames, and EndBlur brings the children and the mouse handling back. The calls share
 * mChanged, which they set when the blur's state changes.
 */
#include "widgets/wrappers/BlurableComponent.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {
// Blur strength per pixel of the slide's extent and unit of progress change.
constexpr float kBlurPerProgress = 0.04f;
} // namespace

std::unique_ptr<BlurableComponent> BlurableComponent::Create(const std::string& name)
{
    return std::unique_ptr<BlurableComponent>(new BlurableComponent(name));
}

BlurableComponent::BlurableComponent(const std::string& name) : SmartComponent(name)
{
    mUsesOpenGL = true;
}

BlurableComponent::~BlurableComponent()
{
    // The texture can only be freed with its context current; a detached context freed it already.
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        mSnapshotTexture.release();
    mBlurSnapshot = {};
}

void BlurableComponent::SetChildrenVisible(bool visible)
{
    for (const SmartChildEntry& entry : GetSmartChildren())
        entry.child->setVisible(visible);
}

void BlurableComponent::UpdateSnapshots()
{
    if (mBlurSnapshotRequested) {
        // The picture has to be taken before the children are hidden, or they would be absent from
        // it.
        mBlurSnapshot = RenderToImage();
        mBlurSnapshotRequested = false;
        SetChildrenVisible(false);
    }
    SmartComponent::UpdateSnapshots();
}

void BlurableComponent::RenderOpenGLWithinParentContext()
{
    DeclarativeUI::OndrelContext* context = GetContext();
    // Nothing is drawn until the picture has been taken and StepBlur has chosen an axis.
    if (mBlurSnapshotRequested || context == nullptr || mBlurMode == None)
        return;
    if (!mTextureLoaded) {
        if (mBlurSnapshot.isValid())
            mSnapshotTexture.loadImage(mBlurSnapshot);
        // Set even when the picture was not valid, so the upload is tried once per StartBlur and
        // later frames reuse the texture.
        mTextureLoaded = true;
    }
    const float W = static_cast<float>(getWidth());
    const float H = static_cast<float>(getHeight());
    context->UseShader(mBlurMode == AlongX ? "common/BlurX" : "common/BlurY");
    if (juce::OpenGLShaderProgram* program = context->GetCurrentShaderProgram()) {
        if (mBlurMode == AlongX)
            program->setUniform("width", W);
        else
            program->setUniform("height", H);
        program->setUniform("texture0", static_cast<GLint>(0));
        program->setUniform("blurSize", mBlurSize + 1.0f);
        program->setUniform("bloom", 1.0f);
    }
    glOrtho(0.0, W, 0.0, H, -1.0, 1.0);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    mSnapshotTexture.bind();
    OpenGLGraphicalUtility::TexturedQuad({0.0f, 0.0f, W, H});
    mSnapshotTexture.unbind();
    glDisable(GL_TEXTURE_2D);
    context->UseShader("common/Default");
}

void BlurableComponent::OnOpenGLDetached()
{
    mSnapshotTexture.release();
    SmartComponent::OnOpenGLDetached();
}

bool BlurableComponent::AnyChildUsesOpenGL() const
{
    // The constructor sets this component's own OpenGL flag, so that flag counts only when there
    // are no children; otherwise the children alone decide.
    if (GetSmartChildren().empty())
        return UsesOpenGL();
    for (const SmartChildEntry& entry : GetSmartChildren())
        if (entry.child->AnyChildUsesOpenGL())
            return true;
    return false;
}

void BlurableComponent::StartBlur()
{
    mTextureLoaded = false;
    bool children = true;
    // The click flags are saved before being switched off. EndBlur must come before the next
    // StartBlur, or the switched-off values would be saved as the ones to restore.
    getInterceptsMouseClicks(mSavedAcceptsClicks, children);
    mSavedChildClicks = children;
    setInterceptsMouseClicks(false, false);
    mBlurSnapshotRequested = true;
    mChanged = true;
}

void BlurableComponent::StepBlur(bool horizontal, float progressChange)
{
    const int mode = horizontal ? AlongX : AlongY;
    if (mode != mBlurMode) {
        mBlurMode = mode;
        mChanged = true;
    }
    const float extent = static_cast<float>(horizontal ? getWidth() : getHeight());
    // A width of 500 and a progress change of 0.05 give 500 * 0.04 * 0.05 = 1; the shader then
    // receives 2, because 1 is added when drawing.
    const float size = extent * kBlurPerProgress * std::abs(progressChange);
    if (size != mBlurSize) {
        mBlurSize = size;
        mChanged = true;
    }
}

void BlurableComponent::EndBlur()
{
    mChanged = false;
    setInterceptsMouseClicks(mSavedAcceptsClicks, mSavedChildClicks);
    SetChildrenVisible(true);
    // mChanged ends true only if StepBlur had chosen an axis; the mode must be tested before it is
    // reset.
    if (mBlurMode != None)
        mChanged = true;
    mBlurMode = None;
}

} // namespace Ondrel::JuceOndrelLib
