#pragma once

#include "threads/CSingleton.h"
#include "files/CaseChecker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Ondrel::JuceOndrelLib {

// The process-wide store of the GUI's bitmaps, image-strip frames and SVG
// drawables. Widgets hand it image references from GUI XML (file names with
// the placeholders "__SIZE__" and "__SHARED__", possibly a frame index in
// brackets); it resolves them against the resource folders, loads each once,
// keeps it under its key and reloads in place when the GUI changes
// resolution. The placeholder values are process-wide: every editor of the
// process shares one "__SIZE__". Message thread only.
class OndrelImageManager : public CSingleton<OndrelImageManager>, public CaseChecker {
public:
    // A loaded bitmap, or only a size read from a file header (null image).
    struct ImageEntry {
        juce::Image image;
        int width = 0;
        int height = 0;
    };
    // A registered strip: its resolved path and the frames loaded so far (1-based).
    struct StripEntry {
        std::string path;
        std::map<int, juce::Image> frames;
    };
    struct ImageSize {
        int width = 0;
        int height = 0;
    };

    OndrelImageManager();
    ~OndrelImageManager() override;

    // Sets "__SHARED__" to the first shared folder that exists.
    void InitImageFolders();
    // Sets "__SIZE__"; a new value reloads every stored image and drops the strips' frames.
    void SetImageRootPath(const std::string& value);

    // The file a reference names, or the reference (placeholders replaced) when none is found.
    std::string ExpandImagePath(const std::string& reference);
    // Finds the file of a reference in the resource folders; key = the folder
    // followed by the reference as written. key is untouched when false.
    bool GetImageFullPath(const std::string& reference, std::string& key, bool lookForFrames, bool warnIfMissing);
    // One bitmap, or one strip frame for a path ending in "[index]"; the null image on failure.
    juce::Image LoadImageFromFile(const std::string& path);
    // A bitmap file through the bounded decoder and the image cache; the null
    // image (logged) for a file that is refused.
    static juce::Image LoadBoundedImage(const juce::File& file);
    void ReloadImage(const std::string& key);
    // What components do: the stored image of a key, (re)loaded when it has none.
    juce::Image GetImage(const std::string& key);
    // Records a size read from a file header without loading the image (an existing entry stays).
    void RecordImageSize(const std::string& key, int width, int height);
    // The SVG drawable of a reference (kept by the manager); null when it cannot be had.
    juce::Drawable* GetDrawable(const std::string& reference);
    // Drops the images whose key has the same last path element as path.
    void ForgetImage(const std::string& path);
    void ClearImageCaches();
    void Clear() override;

    // Image strips.
    void ReloadImageStrip(const std::string& key);
    // Frame index (1-based) of a strip; the null image when it cannot be had.
    // Returned by value: a frame held by a caller survives ClearImageCaches.
    juce::Image GetImageFromStrip(const std::string& key, unsigned index);
    bool GetStripImageSize(const std::string& key, int index, int& width, int& height);
    // The strip file beside an image path ("x.png" gives "x.astr"), placeholders replaced.
    std::string GetStripFilePath(const std::string& path) const;
    // Width and height from the first bytes of a PNG, GIF, JPEG or strip file.
    static std::optional<ImageSize> ReadImageSize(const std::string& path);

    std::string ReplacePlaceholders(const std::string& text) const;
    int32_t LoadTimeMicroseconds() const { return mLoadTimeMicroseconds; }
    const std::string& ImageRootPath() const { return mImageRootPath; }
    const std::string& SharedFolder() const { return mSharedFolder; }
    const std::map<std::string, std::string>& Constants() const { return mConstants; }
    const std::unordered_map<std::string, ImageEntry>& Images() const { return mImages; }
    const std::unordered_map<std::string, StripEntry>& Strips() const { return mStrips; }

private:
    void AddLoadTime(std::chrono::steady_clock::time_point start);
    juce::Image LoadStripFileFrame(const std::string& stripFile, unsigned index);

    int32_t mLoadTimeMicroseconds = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::unordered_map<std::string, ImageEntry> mImages;
    std::unordered_map<std::string, StripEntry> mStrips;
    std::string mImageRootPath;
    std::string mSharedFolder;
    std::map<std::string, std::string> mConstants;
};

} // namespace Ondrel::JuceOndrelLib
