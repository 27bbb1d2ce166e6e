// The component tree rendered through OpenGL inside clip and viewport
// rectangles, the context hand-down, and rendering a component into an image.
#include "SmartComponent.h"

#include "ComponentTexture.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/views/ViewComp.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

using namespace juce::gl;

namespace {

void EnableBlending()
{
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // Colour blends by the source alpha, while alpha adds up as coverage: 0.5 drawn over 0.5 gives
    // 0.5 * (1 - 0.5) + 0.5 = 0.75. RenderToImage reads this alpha back, so it has to be right for
    // the layers composed there.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
}

// Reads the bottom-left width x height pixels of the current frame buffer
// (through the context's pixel buffer when it is large enough) and draws them
// upright into g at (0, 0), stretched to the logical size.
void DrawFrameBufferUpright(OndrelContext& context, juce::Graphics& g, int width, int height,
                            int logicalWidth, int logicalHeight)
{
    // A juce::Image shares its pixels when copied, so the read below writes into the context's
    // buffer itself. A buffer too small in either direction is passed over for a temporary image.
    juce::Image target = context.GetPixelBuffer();
    if (!target.isValid() || target.getWidth() < width || target.getHeight() < height)
        target = juce::Image(juce::Image::ARGB, width, height, true);
    {
        // The inner scope ends the write access before the image is drawn.
        juce::Image::BitmapData pixels(target, 0, 0, width, height, juce::Image::BitmapData::writeOnly);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // The row length is given in pixels, not bytes: a stride of 4096 bytes at 4 bytes a pixel
        // gives 1024. Without it, rows read into a buffer wider than the area would land at the
        // wrong offsets. It goes back to 0 afterwards so that later reads are not affected.
        glPixelStorei(GL_PACK_ROW_LENGTH, pixels.lineStride / pixels.pixelStride);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    }
    // OpenGL rows run bottom up.
    const juce::AffineTransform flip = juce::AffineTransform::verticalFlip(static_cast<float>(height))
                                           .scaled(static_cast<float>(logicalWidth) / width,
                                                   static_cast<float>(logicalHeight) / height);
    // The clipped image leaves out the unused rest of a larger buffer. The transform takes y to
    // height - y and then scales: for 100 pixel rows shown 50 high, y = 0 goes to 100 and then to
    // 50, the bottom edge.
    g.drawImageTransformed(target.getClippedImage({0, 0, width, height}), flip, false);
}

} // namespace

// Composes the image in layers: the view's OpenGL background, the JUCE snapshot, then the OpenGL
// drawing of the tree. Where OpenGL is not in use or its context cannot be activated, the software
// snapshot is the whole result. A component without a display or with an empty size gives a null
// image.
juce::Image SmartComponent::RenderToImage()
{
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(localPointToGlobal(juce::Point<int>()));
    if (display == nullptr || getWidth() <= 0 || getHeight() <= 0)
        return {};
    const float scale = static_cast<float>(display->scale);
    // Without the render pass, the textured components paint themselves into the snapshot.
    const auto softwareSnapshot = [this, scale] {
        const ComponentTexture::SoftwareSnapshotScope software;
        return createComponentSnapshot(getLocalBounds(), true, scale).convertedToFormat(juce::Image::ARGB);
    };

    OndrelContext* context = GetContext();
    juce::OpenGLContext* gl = context ? context->GetOpenGLContext() : nullptr;
    const bool withOpenGL = gl != nullptr && context->GetOwnerView() != nullptr && context->NeedsOpenGL() &&
                            AnyChildUsesOpenGL();
    if (!withOpenGL)
        return softwareSnapshot();
    // This snapshot leaves the textures to the OpenGL pass below.
    const juce::Image snapshot = createComponentSnapshot(getLocalBounds(), true, scale);
    // Only a context made active here is deactivated at the end; a caller already inside its own
    // OpenGL work still needs it current.
    const bool wasActive = juce::OpenGLContext::getCurrentContext() == gl;
    if (!wasActive && !gl->makeActive())
        return softwareSnapshot();
    juce::Image image(juce::Image::ARGB, snapshot.getWidth(), snapshot.getHeight(), true);
    juce::Graphics g(image);
    SmartComponent& owner = *context->GetOwnerView();
    const juce::Rectangle<int> area = owner.getLocalArea(this, getLocalBounds());
    const int ownerHeight = owner.getHeight();
    // Rows counted from the bottom, as OpenGL counts them.
    context->PushClipRegion(juce::Rectangle<int>(0, 0, getWidth(), getHeight()).toFloat());
    context->ApplyClipAndViewport();
    const int pixelWidth = context->GetViewportStack().back().getWidth();
    const int pixelHeight = context->GetViewportStack().back().getHeight();

    // Renders one layer into the cleared frame buffer and draws it over the image.
    const auto clearAndDraw = [&](auto&& render) {
        // Cleared to transparent, so that a layer drawn over the image covers just what it
        // painted.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_DEPTH_BUFFER_BIT);
        glClear(GL_COLOR_BUFFER_BIT);
        render();
        juce::Graphics::ScopedSaveState state(g);
        // The frame buffer is drawn at logical size and scaled up to the image's pixels: at scale
        // 2, a 100 x 50 component fills 200 x 100. The snapshot is already in pixels and is drawn
        // outside this transform.
        g.addTransform(juce::AffineTransform::scale(scale));
        DrawFrameBufferUpright(*context, g, pixelWidth, pixelHeight, getWidth(), getHeight());
    };
    // The view's OpenGL background lies under everything.
    if (auto* view = dynamic_cast<ViewComp*>(this); view == &owner && view->mOpenGLBackground != nullptr)
        clearAndDraw([view] { view->RenderOpenGLBackgroundForImage(); });
    g.drawImageAt(snapshot, 0, 0);
    // The vertical origin moves the component to the bottom of the owner, where the pixels are
    // read. With an owner 600 high and a component 200 high it is 400: a child at y 10, 30 high,
    // then lands at 600 - 410 - 30 = 160 from the bottom, just as within the component alone.
    clearAndDraw([this, ownerHeight] { RenderOpenGLRecursive(0, std::max(ownerHeight - getHeight(), 0)); });
    juce::ignoreUnused(area);
    context->PopClipRegion();
    if (!wasActive)
        juce::OpenGLContext::deactivateCurrentContext();
    return image;
}

// Draws the component, then its children, then the overlay colour. The origin is the component's
// position in the owner view, with y still running downwards; RenderChildOpenGL does the flipping.
void SmartComponent::RenderOpenGLRecursive(int originX, int originY)
{
    const SmartComponent* parent = GetSmartParent();
    mAncestorFrozen = parent != nullptr && parent->IsPaintedFromSnapshot();
    OndrelContext* context = GetContext();
    if (mAncestorFrozen || context == nullptr)
        return;
    if (mFrozenToSnapshot) {
        // A component whose painting lives in a texture shows its snapshot through it; its
        // children are in the snapshot.
        if (UsesOpenGL() && dynamic_cast<ComponentTexture*>(getCachedComponentImage()) != nullptr)
            RenderOpenGLWithinParentContext();
        return;
    }
    if (UsesOpenGL())
        RenderOpenGLWithinParentContext();
    // Without an owner view there is no height to flip against, so the children are walked with no
    // clip or transform set up.
    if (context->GetOwnerView() == nullptr) {
        for (juce::Component* child : getChildren())
            if (child->isVisible())
                if (auto* smart = dynamic_cast<SmartComponent*>(child))
                    smart->RenderOpenGLRecursive(originX + child->getX(), originY + child->getY());
        return;
    }
    for (juce::Component* child : getChildren())
        if (child->isVisible())
            if (auto* smart = dynamic_cast<SmartComponent*>(child))
                RenderChildOpenGL(*smart, originX, originY);
    // Drawn last so that it tints the children too. The clip and viewport are applied again
    // because the children may have changed them, and the projection is pushed and popped around
    // the component's own coordinates.
    if (mOpenGLOverlayColour.getAlpha() != 0) {
        context->ApplyClipAndViewport();
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0.0, getWidth(), 0.0, getHeight(), -1.0, 1.0);
        EnableBlending();
        glColor4f(mOpenGLOverlayColour.getFloatRed(), mOpenGLOverlayColour.getFloatGreen(),
                  mOpenGLOverlayColour.getFloatBlue(), mOpenGLOverlayColour.getFloatAlpha());
        glRectf(0.0f, 0.0f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
}

// Pushes the child's clip region and transform, renders its subtree and takes them off again. The
// context and its owner view must exist, as RenderOpenGLRecursive has checked.
void SmartComponent::RenderChildOpenGL(SmartComponent& child, int originX, int originY)
{
    OndrelContext& context = *GetContext();
    const int ownerHeight = context.GetOwnerView()->getHeight();
    juce::AffineTransform& transform = context.Transform();
    const juce::Rectangle<float> moved =
        child.getBounds().toFloat().transformedBy(transform) + juce::Point<float>(originX, originY);
    // Turns a distance from the top into one from the bottom: in an owner 100 high, a child at y
    // 20 with height 30 gets y 50.
    const juce::Rectangle<float> flipped = moved.withY(ownerHeight - moved.getY() - moved.getHeight());
    context.PushClipRegion(flipped);

    const juce::AffineTransform childTransform = child.getTransform();
    const bool transformed = !childTransform.isIdentity();
    bool pushedMatrix = false;
    if (transformed) {
        // Turns the child about its centre: move to the centre, rotate, move back by half the size
        // plus the child's own translation. The angle is negated because y runs upwards here.
        if (child.GetRotation() != 0.0f) {
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            pushedMatrix = true;
            const juce::Point<float> centre = flipped.getCentre();
            glTranslatef(centre.x, centre.y, 0.0f);
            glRotatef(-child.GetRotation(), 0.0f, 0.0f, 1.0f);
            glTranslatef(childTransform.getTranslationX() - flipped.getWidth() * 0.5f,
                         childTransform.getTranslationY() - flipped.getHeight() * 0.5f, 0.0f);
        }
        // Changed only after the child's own rectangle was worked out, so it acts on the
        // descendants.
        transform = transform.followedBy(childTransform);
    }
    const juce::Rectangle<int>& clip = context.GetClipStack().back();
    // An empty clip skips the drawing but not the clean-up below, which keeps the stacks balanced.
    if (clip.getWidth() > 0 && clip.getHeight() > 0) {
        if (child.UsesOpenGL()) {
            context.ApplyClipAndViewport();
            EnableBlending();
            // The child draws with the projection current and reset: its own glOrtho replaces
            // the last one instead of piling up on the model-view matrix from frame to frame.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
        }
        child.RenderOpenGLRecursive(originX + child.getX(), originY + child.getY());
    }
    if (pushedMatrix) {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    // Appending the inverse takes the child's transform off again, so the next sibling starts from
    // the parent's.
    if (transformed && std::abs(childTransform.getDeterminant()) > 1.0e-6f)
        transform = transform.followedBy(childTransform.inverted());
    context.PopClipRegion();
    // The child applied its own clip and viewport; the ones now on top of the stack are put back
    // in force.
    if (child.UsesOpenGL())
        context.ApplyClipAndViewport();
}

// Counts the component itself as well, and leaves out hidden children with all that lies below
// them.
bool SmartComponent::AnyChildUsesOpenGL() const
{
    if (UsesOpenGL())
        return true;
    for (const SmartChildEntry& entry : mSmartChildren)
        if (entry.child->isVisible() && entry.child->AnyChildUsesOpenGL())
            return true;
    return false;
}

void SmartComponent::TriggerOpenGLRepaint()
{
    OndrelContext* context = GetContext();
    if (context != nullptr && context->GetOpenGLContext() != nullptr && isShowing())
        context->GetOpenGLContext()->triggerRepaint();
}

// Passes the news down through direct smart children; a plain JUCE child ends the descent on its
// branch.
void SmartComponent::OnOpenGLAttached()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OnOpenGLAttached();
}

void SmartComponent::OnOpenGLDetached()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->OnOpenGLDetached();
}

// The context is set first, since the usage update reads it. Without a smart parent it becomes
// null and the update does nothing.
void SmartComponent::InheritContextFromParent()
{
    const SmartComponent* parent = GetSmartParent();
    SetContext(parent ? parent->GetContext() : nullptr);
    UpdateContextOpenGLUsage();
}

void SmartComponent::UpdateContextOpenGLUsage()
{
    // The flag is only ever raised here: one component that uses OpenGL keeps it set, whatever the
    // later ones report.
    if (OndrelContext* context = GetContext())
        context->SetNeedsOpenGL(context->NeedsOpenGL() || UsesOpenGL());
}

void SmartComponent::SetContext(OndrelContext* context)
{
    // Reaches the component's own drawables, not its children. The base call is qualified because
    // an unqualified one would enter this method again without end.
    mContext = context;
    ADrawable::SetContext(context);
    for (auto& drawable : mExtraDrawables)
        drawable->SetContext(context);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
