#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace juce {
class OpenGLTexture;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// "glanimatedimage": shows the image handed to it (an animation's frames, one
// after the other) as an OpenGL texture stretched over the component. Frames
// uploaded since the last flush stay cached and are not uploaded again.
class GLAnimatedImage : public DeclarativeUI::SmartComponent {
public:
    explicit GLAnimatedImage(const std::string& name);
    ~GLAnimatedImage() override;

    static std::unique_ptr<GLAnimatedImage> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared);

    void PaintContent(juce::Graphics&) override {}
    void RenderOpenGLWithinParentContext() override;
    void OnOpenGLDetached() override;
    void LayoutChildren() override;
    // The animation's frames: each one empties the cache at the next pass.
    void SetImage(const juce::Image& image) override { SetImage(image, 1); }
    // With flush not 0 the cache is emptied at the next pass. The caller repaints.
    void SetImage(const juce::Image& image, int flush);

    std::size_t GetTextureCount() const { return mTextures.size(); }
    int GetTextureUploads() const { return mTextureUploads; }

private:
    // A cached frame keeps its image, so that its pixel data (the key) cannot be
    // freed and reused by another image while the texture is cached.
    struct CachedFrame {
        juce::Image image;
        std::unique_ptr<juce::OpenGLTexture> texture;
    };
    void DeleteTextures();

    // SetImage writes under the lock; the render pass copies them out.
    std::mutex mImageLock;
    juce::Image mImage;
    bool mFlushTextures = false;

    std::unordered_map<const juce::ImagePixelData*, CachedFrame> mTextures;
    int mTextureUploads = 0;
};

} // namespace Ondrel::JuceOndrelLib
