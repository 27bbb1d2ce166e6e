/*
 * Draws the current image as a texture, uploading it only when its pixel data is not in the cache.
 * Setters and layout leave the image and a flush request under the lock; the render pass takes
 * both out and does the GL work after releasing it.
 */
#include "widgets/displays/GLAnimatedImage.h"

#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

GLAnimatedImage::GLAnimatedImage(const std::string& name) : SmartComponent(name)
{
    mUsesOpenGL = true;
    mTextures.max_load_factor(1.0f);
}

// The textures' GL objects go only while their context is active (JUCE's rule).
GLAnimatedImage::~GLAnimatedImage() = default;

std::unique_ptr<GLAnimatedImage> GLAnimatedImage::Create(const rapidxml::xml_node<char>*, const std::string& name,
                                                         DeclarativeUI::SShared&)
{
    return std::make_unique<GLAnimatedImage>(name);
}

void GLAnimatedImage::SetImage(const juce::Image& image, int flush)
{
    const std::lock_guard<std::mutex> lock(mImageLock);
    // A request is only ever raised here, so a later call with flush 0 does not cancel one still
    // pending.
    if (flush != 0)
        mFlushTextures = true;
    mImage = image;
}

void GLAnimatedImage::LayoutChildren()
{
    // A new size asks for fresh textures.
    const std::lock_guard<std::mutex> lock(mImageLock);
    mFlushTextures = true;
}

void GLAnimatedImage::OnOpenGLDetached()
{
    DeleteTextures();
}

void GLAnimatedImage::DeleteTextures()
{
    // Deleting a texture acts on the current GL context, so this belongs in the render pass or the
    // detach callback.
    for (auto& [pixels, frame] : mTextures)
        frame.texture->release();
    mTextures.clear();
}

void GLAnimatedImage::RenderOpenGLWithinParentContext()
{
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    juce::Image image;
    bool flush = false;
    {
        const std::lock_guard<std::mutex> lock(mImageLock);
        // Returning before the flag is read keeps a pending flush for the first valid image.
        if (!mImage.isValid())
            return;
        image = mImage;
        flush = mFlushTextures;
        mFlushTextures = false;
    }
    if (flush)
        DeleteTextures();
    const juce::ImagePixelData* pixels = image.getPixelData();
    // The key is the address of the pixel data, not its content: pixels changed in place need a
    // flush to show.
    auto found = mTextures.find(pixels);
    if (found == mTextures.end()) {
        CachedFrame frame{image, std::make_unique<juce::OpenGLTexture>()};
        frame.texture->loadImage(image);
        ++mTextureUploads;
        found = mTextures.emplace(pixels, std::move(frame)).first;
    }
    // White leaves texture colours unchanged under modulation, whatever colour was set before.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    OpenGLGraphicalUtility::DrawTexture(found->second.texture->getTextureID(), getWidth(), getHeight(), false, false);
}

} // namespace Ondrel::JuceOndrelLib
