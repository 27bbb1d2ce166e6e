// The component's image table: keys to resolved paths, served by the image manager.
#include "SmartComponent.h"

#include "images/OndrelImageManager.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr const char* kNoImage = "NO_IMAGE";

const juce::Image& EmptyImage()
{
    static const juce::Image empty;
    return empty;
}

// Images handed out by reference: kept per thread until the next call, since
// the manager returns them by value (the pixel data is shared, not copied).
const juce::Image& Keep(juce::Image image)
{
    thread_local juce::Image kept;
    kept = std::move(image);
    return kept;
}

} // namespace

bool SmartComponent::SetImagePath(const std::string& key, const std::string& path, int flags)
{
    if (path.empty())
        return false;
    if (path == kNoImage) {
        mImagePaths[key] = path;
        return true;
    }
    std::string resolved;
    // Bit 0 of the flags: the reference may name a strip frame.
    if (!OndrelImageManager::GetInstance()->GetImageFullPath(path, resolved, (flags & 1) != 0, true))
        return false;
    mImagePaths[key] = resolved;
    return true;
}

void SmartComponent::EraseImage(const std::string& key)
{
    if (mImagePaths.erase(key) != 0)
        repaint();
}

bool SmartComponent::LoadImageForKey(const std::string& key, const std::string& path)
{
    if (path.empty())
        return false;
    // Resolved as a strip: its file is read again and its frames cut anew, so a strip
    // changed since (an animation's new path, a reloaded skin) shows its own frames.
    std::string resolved;
    if (!OndrelImageManager::GetInstance()->GetImageFullPath(path, resolved, true, true))
        return false;
    OndrelImageManager::GetInstance()->ReloadImageStrip(resolved);
    mImagePaths[key] = resolved;
    return true;
}

const juce::Image& SmartComponent::GetImage(const std::string& key) const
{
    const auto found = mImagePaths.find(key);
    if (found == mImagePaths.end() || found->second == kNoImage)
        return EmptyImage();
    return Keep(OndrelImageManager::GetInstance()->GetImage(found->second));
}

const juce::Image& SmartComponent::GetImageFromStrip(const std::string& key, int index) const
{
    const auto found = mImagePaths.find(key);
    if (found == mImagePaths.end() || found->second == kNoImage || index < 0)
        return EmptyImage();
    return Keep(OndrelImageManager::GetInstance()->GetImageFromStrip(found->second, static_cast<unsigned>(index)));
}

bool SmartComponent::GetImageSize(const std::string& key, int& w, int& h) const
{
    const auto found = mImagePaths.find(key);
    if (found == mImagePaths.end() || found->second == kNoImage)
        return false;
    OndrelImageManager& manager = *OndrelImageManager::GetInstance();
    const auto cached = manager.Images().find(found->second);
    if (cached != manager.Images().end() && cached->second.width > 0 && cached->second.height > 0) {
        w = cached->second.width;
        h = cached->second.height;
        return true;
    }
    const auto size = OndrelImageManager::ReadImageSize(found->second);
    if (!size)
        return false;
    manager.RecordImageSize(found->second, size->width, size->height);
    w = size->width;
    h = size->height;
    return true;
}

bool SmartComponent::GetStripFrameSize(const std::string& key, int index, int& w, int& h) const
{
    const auto found = mImagePaths.find(key);
    if (found == mImagePaths.end() || found->second == kNoImage)
        return false;
    return OndrelImageManager::GetInstance()->GetStripImageSize(found->second, index, w, h);
}

std::string SmartComponent::GetDefaultImagePath() const
{
    const auto found = mImagePaths.find("bg-image");
    return found == mImagePaths.end() ? std::string() : found->second;
}

std::string SmartComponent::GetImagePathForKey(std::string_view key) const
{
    const auto found = mImagePaths.find(std::string(key));
    return found == mImagePaths.end() ? std::string() : found->second;
}

bool SmartComponent::SetSizeFromImage(const std::string& key)
{
    int w = 0;
    int h = 0;
    if (!GetImageSize(key, w, h))
        return false;
    setBounds(getX(), getY(), getWidth() > 0 ? getWidth() : w, getHeight() > 0 ? getHeight() : h);
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
