// The cached-texture base: the texture installed while OpenGL is attached,
// drawn in the parent's pass between the two hooks.
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include "DeclarativeUI/views/OndrelContext.h"

#include <juce_opengl/juce_opengl.h>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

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
        // A hook may have left another matrix mode selected, so the projection stack is chosen
        // again; otherwise the pop would act on the wrong stack.
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
    }
    // A copy would pop the matrix a second time.
    ScopedIdentityProjection(const ScopedIdentityProjection&) = delete;
    ScopedIdentityProjection& operator=(const ScopedIdentityProjection&) = delete;
};

} // namespace

// --- CachedTexture -----------------------------------------------------------------------

OpenGLRenderedSmartComponent::CachedTexture::CachedTexture(OpenGLRenderedSmartComponent& owner)
    : ComponentTexture(owner), mPanel(owner)
{
}

bool OpenGLRenderedSmartComponent::CachedTexture::InitialiseFrameBuffer(juce::OpenGLFrameBuffer& frameBuffer,
                                                                       juce::OpenGLContext& context, int width,
                                                                       int height)
{
    // Forwards to the owner's virtual method, so a derived component can change how the buffer is
    // set up without its own texture class.
    return mPanel.InitialiseFrameBuffer(frameBuffer, context, width, height);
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
    // The JUCE component takes ownership here; mCachedTexture is only a typed view of the same
    // object and must never be deleted through.
    setCachedComponentImage(new CachedTexture(*this));
    mCachedTexture = dynamic_cast<CachedTexture*>(getCachedComponentImage());
}

void OpenGLRenderedSmartComponent::OnOpenGLDetached()
{
    // The frame buffer is released while the texture object still exists. Resetting the cached
    // image then destroys that object, so the pointer is cleared at once, and rendering and layout
    // treat null as detached.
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
    // A new layout can affect the whole picture, so all of the texture is marked for repainting.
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
        // The inner block restores the parent's projection before the texture is drawn, because
        // only the hooks work with the identity matrix.
        const ScopedIdentityProjection identity;
        RenderOpenGLBeforeTexture();
    }
    // Saves the blend state among other colour buffer settings, so changes made while updating or
    // drawing the texture do not leak into the parent's pass.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    DeclarativeUI::OndrelContext* drawing = GetContext();
    const float scale = drawing != nullptr ? drawing->GetPixelScale() : 1.0f;
    // Draw runs only after a successful Update in a current context. When either is lacking the
    // quad is left out, but the state is still popped and the second hook still runs.
    if (juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
        context != nullptr && mCachedTexture->Update(*context, scale))
        mCachedTexture->Draw(drawing);
    glPopAttrib();
    {
        const ScopedIdentityProjection identity;
        RenderOpenGLAfterTexture();
    }
}

} // namespace Ondrel::JuceOndrelLib
