/*
 * Resolves image references to files, loads them and keeps the results by key. InitImageFolders
 * and SetImageRootPath fill mConstants, from which ReplacePlaceholders builds actual paths, so
 * they belong before the first lookup. GetImageFullPath turns a reference into a key that still
 * contains its placeholders; GetImage serves that key from mImages or loads it through ReloadImage
 * and LoadImageFromFile. Because keys stay unexpanded, the same key can lead to another file after
 * a change of "__SIZE__".
 */
#include "OndrelImageManager.h"

#include "BoundedImageDecoder.h"
#include "log/CLog.h"
#include "ImagePaths.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "stlutils/utils.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSizePlaceholder = "__SIZE__";
constexpr const char* kSharedPlaceholder = "__SHARED__";

void LogGui(int level, const std::string& text)
{
    CLog::GetInstance()->LogArgs("gui", level, text);
}

std::string CurrentFolder()
{
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Searches name in the resource folders; outFolder gets the folder text the
// search found it in ("" for an absolute name).
bool FindInResources(const std::string& name, std::string& outFolder, bool warnIfMissing)
{
    std::string found;
    if (!Resources::GetInstance()->FindFile(name, found, warnIfMissing))
        return false;
    // Relies on the found path ending in name: "/res/gui/knob.png" found for "knob.png" leaves
    // "/res/gui/", with its separator.
    outFolder = found.substr(0, found.size() - name.size());
    return true;
}

} // namespace

OndrelImageManager::OndrelImageManager() = default;
OndrelImageManager::~OndrelImageManager() = default;

std::string OndrelImageManager::ReplacePlaceholders(const std::string& text) const
{
    return stlutils::replace_constants(text, mConstants);
}

void OndrelImageManager::AddLoadTime(std::chrono::steady_clock::time_point start)
{
    const auto elapsed = std::chrono::steady_clock::now() - start;
    mLoadTimeMicroseconds += static_cast<int32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000);
}

void OndrelImageManager::InitImageFolders()
{
    Resources& resources = *Resources::GetInstance();
    // ".." is appended directly, so the folder text has to end with a separator.
    const std::string resourcesFolder = resources.GetResourcesFolder();
    const std::string candidates[] = {
        resourcesFolder + ".." + "/" + "Shared",
        resources.GetProgramDataFolder() + "/" + "Ondrel" + "/" + "Shared",
    };
    std::string shared;
    for (const std::string& candidate : candidates) {
        if (ImagePaths::Exists(candidate)) {
            shared = candidate;
            break;
        }
    }
    // When neither candidate exists, the folder beside the resources is named anyway:
    // "/opt/app/Resources/" gives "/opt/app/Shared". The placeholder therefore always gets a
    // value.
    if (shared.empty()) {
        const std::string trimmed = PathUtils::RemoveTrailingSeparators(resourcesFolder);
        const size_t slash = trimmed.rfind('/');
        shared = (slash == std::string::npos ? std::string() : trimmed.substr(0, slash)) + "/" + "Shared";
    }
    if (shared == mSharedFolder)
        return;
    mSharedFolder = shared;
    // Affects later lookups only; images already stored are not reloaded here.
    mConstants[kSharedPlaceholder] = shared;
}

void OndrelImageManager::SetImageRootPath(const std::string& value)
{
    // Set before the comparison, so that the placeholder is defined even if the value equals the
    // initial root path, and before the loops below, which expand the keys with it.
    mConstants[kSizePlaceholder] = value;
    if (value == mImageRootPath)
        return;
    mImageRootPath = value;
    for (auto& [key, entry] : mImages) {
        if (!entry.image.isValid())
            continue; // a size read from a header stays as it is
        // A failed reload leaves a null image of 0 x 0; the next change of size skips it, but
        // GetImage tries it again.
        entry.image = LoadImageFromFile(ReplacePlaceholders(key));
        entry.width = entry.image.getWidth();
        entry.height = entry.image.getHeight();
    }
    for (auto& [key, strip] : mStrips) {
        strip.path = ReplacePlaceholders(key);
        strip.frames.clear();
    }
    // Comes last, when the entries above have let go of their old images; the cache frees only
    // those nobody else holds.
    juce::ImageCache::releaseUnusedImages();
}

std::string OndrelImageManager::ExpandImagePath(const std::string& reference)
{
    // The frame index is not part of the file name: "knobs.astr[3]" is looked up as "knobs.astr".
    const std::string path = ImagePaths::WithoutFrameIndex(ReplacePlaceholders(reference));
    if (ImagePaths::IsAbsolute(path))
        return path;
    std::string taken;
    std::error_code error;
    // A relative path is tried against the working directory first and only then in the resource
    // folders.
    if (std::filesystem::is_regular_file(path, error)) {
        taken = path;
    } else {
        std::string folder;
        if (!FindInResources(path, folder, false))
            return path;
        taken = folder + path;
    }
    if (!ImagePaths::IsAbsolute(taken))
        taken = CurrentFolder() + "/" + taken;
    return taken;
}

bool OndrelImageManager::GetImageFullPath(const std::string& reference, std::string& key, bool lookForFrames,
                                          bool warnIfMissing)
{
    const std::string name = ReplacePlaceholders(reference);
    std::string folder;
    std::string found;
    // A numbered series is recognised by its first frame: for "knob.png" the file "knob1.png" is
    // sought, and if it is absent the plain name is tried below.
    if (lookForFrames) {
        if (ImagePaths::Extension(name) == ".astr") {
            // A strip file is found under its own name only.
            if (FindInResources(name, folder, false))
                found = name;
        } else if (const std::string first = ImagePaths::NumberedFrame(name, 1);
                   FindInResources(first, folder, warnIfMissing)) {
            found = first;
        }
    }
    if (found.empty()) {
        const std::string plain = ImagePaths::WithoutFrameIndex(name);
        if (!FindInResources(plain, folder, warnIfMissing))
            return false;
        found = plain;
    }
    // An absolute name comes back with an empty folder, so the test needs both parts together.
    if (!ImagePaths::IsAbsolute(folder + found))
        folder = CurrentFolder() + "/" + folder;
    CheckCase(folder + found);
    // The reference goes in as written, not as found. "__SIZE__/knob.png" found as
    // "/res/200/knob.png" gets the key "/res/__SIZE__/knob.png", which SetImageRootPath can expand
    // again for another size.
    key = folder + reference;
    return true;
}

juce::Image OndrelImageManager::LoadBoundedImage(const juce::File& file)
{
    // Cached as the library's own file loader keys its entries.
    const juce::int64 key = file.hashCode64() + file.getLastModificationTime().toMilliseconds();
    // The modification time is part of the key, so a file changed on disk is decoded afresh.
    juce::Image image = juce::ImageCache::getFromHashCode(key);
    if (image.isValid())
        return image;
    std::string error;
    image = BoundedImageDecoder::DecodeFile(file, error);
    // Only a file that exists is reported as refused. Failures are not cached, so the next request
    // tries again.
    if (!image.isValid()) {
        // Drawn without it, like a missing image.
        if (file.existsAsFile())
            LogGui(CLog::kError, "[OndrelImageManager] Image refused " + file.getFullPathName().toStdString() + " : " +
                                     error);
        return {};
    }
    juce::ImageCache::addImageToCache(image, key);
    return image;
}

juce::Image OndrelImageManager::LoadImageFromFile(const std::string& path)
{
    LogGui(CLog::kInfo, "[OndrelImageManager] Load image from file " + path);
    const std::string full = ExpandImagePath(path);
    if (full.empty())
        return {};
    const auto start = std::chrono::steady_clock::now();
    // The empty test must come first, since back() needs at least one character. A path without a
    // closing bracket is a plain bitmap.
    if (path.empty() || path.back() != ']') {
        juce::Image image = LoadBoundedImage(ImagePaths::ToFile(full));
        AddLoadTime(start);
        return image;
    }
    const size_t open = path.rfind('[');
    if (open == std::string::npos) {
        LogGui(CLog::kError, "[OndrelImageManager] Cannot load specific image from strip file defined as \"" + path +
                                 "\" : missing [ ");
        return {};
    }
    try {
        // stoi stops at the first character that is no digit, so "3]" gives 3; an empty or
        // non-numeric index throws and is logged below.
        const int index = std::stoi(path.substr(open + 1));
        juce::Image frame = GetImageFromStrip(path.substr(0, open), static_cast<unsigned>(index));
        AddLoadTime(start);
        return frame;
    } catch (const std::exception&) {
        LogGui(CLog::kError, "[OndrelImageManager] Cannot load specific image from strip file defined as " + path);
        return {};
    }
}

void OndrelImageManager::ReloadImage(const std::string& key)
{
    if (key.empty())
        return;
    const std::string text = ReplacePlaceholders(key);
    juce::Image image = LoadImageFromFile(text);
    try {
        // The entry is created even when loading failed, then with a null image and size 0 x 0.
        ImageEntry& entry = mImages[key];
        // The size must be read before the move, which leaves image null.
        entry.width = image.getWidth();
        entry.height = image.getHeight();
        entry.image = std::move(image);
    } catch (const std::exception&) {
        OLOG("gui", CLog::kError, "image was not found : ", text, "(", key, ")");
    }
}

juce::Image OndrelImageManager::GetImage(const std::string& key)
{
    auto found = mImages.find(key);
    // An entry made by RecordImageSize has no image yet and is loaded here on first use. The
    // search is repeated afterwards because the insertion may have invalidated the iterator.
    if (found == mImages.end() || !found->second.image.isValid()) {
        ReloadImage(key);
        found = mImages.find(key);
    }
    return found == mImages.end() ? juce::Image() : found->second.image;
}

void OndrelImageManager::RecordImageSize(const std::string& key, int width, int height)
{
    mImages.try_emplace(key, ImageEntry{juce::Image(), width, height});
}

juce::Drawable* OndrelImageManager::GetDrawable(const std::string& reference)
{
    // A stored null counts as an answer too, so an SVG that could not be parsed is not read again.
    if (const auto stored = mDrawables.find(reference); stored != mDrawables.end())
        return stored->second.get();
    try {
        const std::string full = ExpandImagePath(reference);
        if (full.empty())
            return nullptr;
        // The clearing methods below leave mDrawables alone, so pointers handed out earlier
        // survive them.
        std::unique_ptr<juce::Drawable>& slot = mDrawables[reference];
        slot = juce::Drawable::createFromSVGFile(ImagePaths::ToFile(full));
        return slot.get();
    } catch (const std::exception&) {
        OLOG("gui", CLog::kError, "drawable image was not found : ", reference);
        return nullptr;
    }
}

void OndrelImageManager::ForgetImage(const std::string& path)
{
    const std::string name = PathUtils::GetFileName(path);
    // The folder is ignored: "/a/knob.png" also drops the entry of "/b/knob.png".
    std::erase_if(mImages, [&](const auto& item) { return PathUtils::GetFileName(item.first) == name; });
}

void OndrelImageManager::ClearImageCaches()
{
    // The maps are emptied first; images they still held would count as used and stay in the
    // cache.
    mImages.clear();
    mStrips.clear();
    juce::ImageCache::releaseUnusedImages();
}

// Placeholder values, the root path and the drawables are kept, so lookups work on without a new
// setup.
void OndrelImageManager::Clear()
{
    mLoadTimeMicroseconds = 0;
    mImages.clear();
    mStrips.clear();
    CaseChecker::Clear();
}

} // namespace Ondrel::JuceOndrelLib
