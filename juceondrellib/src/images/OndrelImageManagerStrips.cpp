// The strip half of the image manager: frames by index from ".astr" files or
// numbered image series, and image sizes read from file headers.
#include "OndrelImageManager.h"

#include "log/CLog.h"
#include "ImagePaths.h"
#include "ImageStripFile.h"
#include "files/PathUtils.h"
#include "files/BoundedFileStream.h"
#include "BoundedImageDecoder.h"

#include <array>
#include <climits>
#include <cstring>
#include <fstream>

namespace Ondrel::JuceOndrelLib {

// A path ending in ".astr" keeps its name; any other loses its extension and trailing separators
// first, so "knobs/dial.png" gives "knobs/dial.astr". A separator left in place would make ".astr"
// a nameless file inside the folder.
std::string OndrelImageManager::GetStripFilePath(const std::string& path) const
{
    if (ImagePaths::Extension(path) == ".astr")
        return ReplacePlaceholders(path);
    return ReplacePlaceholders(PathUtils::RemoveTrailingSeparators(ImagePaths::WithoutExtension(path)) + ".astr");
}

void OndrelImageManager::ReloadImageStrip(const std::string& key)
{
    // operator[] creates a missing entry, so this serves a new key as well as a reset.
    // GetImageFromStrip loads the dropped frames again on demand.
    StripEntry& entry = mStrips[key];
    entry.path = ReplacePlaceholders(key);
    entry.frames.clear();
}

juce::Image OndrelImageManager::LoadStripFileFrame(const std::string& stripFile, unsigned index)
{
    CLog::GetInstance()->LogArgs("gui", CLog::kInfo, "[OndrelImageManager] Load image from strip file ", stripFile);
    const std::string full = ExpandImagePath(stripFile);
    if (full.empty())
        return {};
    const auto start = std::chrono::steady_clock::now();
    // The key joins the expanded path and index - 1, so spellings that expand to the same file
    // share a frame; index 3 ends in ":2". Index 0 wraps to 4294967295 and still gets its own key.
    const juce::int64 cacheKey =
        (juce::String::fromUTF8(full.data(), static_cast<int>(full.size())) + ":" + juce::String(index - 1u))
            .hashCode64();
    juce::Image frame = juce::ImageCache::getFromHashCode(cacheKey);
    if (!frame.isValid()) {
        frame = ImageStripFile::ReadFrame(full, index);
        // JUCE's cache ignores an invalid image, so a failed read is not remembered and the next
        // call tries the file again.
        juce::ImageCache::addImageToCache(frame, cacheKey);
    }
    AddLoadTime(start);
    return frame;
}

// Looks in the entry's own frames first, then loads from a strip file or a numbered series. Only
// valid images are stored, so a missing frame is searched for and logged again on each request.
juce::Image OndrelImageManager::GetImageFromStrip(const std::string& key, unsigned index)
{
    auto found = mStrips.find(key);
    if (found == mStrips.end()) {
        ReloadImageStrip(key);
        found = mStrips.find(key);
    }
    StripEntry& entry = found->second;
    const int frameIndex = static_cast<int>(index);
    if (const auto frame = entry.frames.find(frameIndex); frame != entry.frames.end())
        return frame->second;

    const std::string extension = ImagePaths::Extension(entry.path);
    const std::string stripFile = GetStripFilePath(entry.path);
    std::string tried;
    juce::Image image;
    // An ".astr" path never falls back to numbered images, even when its file is missing; any
    // other path prefers an existing strip file. GetStripImageSize chooses the same way, and the
    // two must agree or sizes will not match the frames.
    if (extension == ".astr" || ImagePaths::Exists(stripFile)) {
        tried = stripFile;
        image = LoadStripFileFrame(stripFile, index);
    } else {
        tried = ImagePaths::NumberedFrame(entry.path, index);
        image = LoadImageFromFile(tried);
    }
    if (!image.isValid()) {
        OLOG("gui", CLog::kError, "image was not found : ", tried, "(", key, ")");
        return {};
    }
    entry.frames[frameIndex] = image;
    return image;
}

// On false, width and height keep the caller's values. The index matters only for a numbered
// series, since a strip file has one size in its header.
bool OndrelImageManager::GetStripImageSize(const std::string& key, int index, int& width, int& height)
{
    const std::string stripFile = GetStripFilePath(key);
    const std::optional<ImageSize> size =
        (ImagePaths::Extension(key) == ".astr" || ImagePaths::Exists(stripFile))
            ? ReadImageSize(stripFile)
            : ReadImageSize(ExpandImagePath(ImagePaths::NumberedFrame(key, index)));
    if (!size)
        return false;
    width = size->width;
    height = size->height;
    return true;
}

namespace {

using Header = std::array<unsigned char, 24>;

unsigned BigEndian16(const Header& b, size_t at)
{
    return (static_cast<unsigned>(b[at]) << 8) | b[at + 1];
}

juce::uint32 BigEndian32(const Header& b, size_t at)
{
    // The casts must come before the shifts: a byte promoted to int and shifted by 24 would reach
    // the sign bit from 0x80 on.
    return (static_cast<juce::uint32>(b[at]) << 24) | (static_cast<juce::uint32>(b[at + 1]) << 16) |
           (static_cast<juce::uint32>(b[at + 2]) << 8) | b[at + 3];
}

unsigned LittleEndian16(const Header& b, size_t at)
{
    return b[at] | (static_cast<unsigned>(b[at + 1]) << 8);
}

juce::uint32 LittleEndian32(const Header& b, size_t at)
{
    return b[at] | (static_cast<juce::uint32>(b[at + 1]) << 8) | (static_cast<juce::uint32>(b[at + 2]) << 16) |
           (static_cast<juce::uint32>(b[at + 3]) << 24);
}

bool IsFrameHeaderMarker(unsigned char marker)
{
    // 0xc4 (Huffman tables) and 0xcc (arithmetic coding conditioning) lie in the same range but
    // hold no image size, so the scan has to step over them.
    switch (marker) {
    case 0xc0: case 0xc1: case 0xc2: case 0xc3: case 0xc9: case 0xca: case 0xcb:
        return true;
    default:
        return false;
    }
}

// Walks the marker segments from the one at byte 2 until a frame header;
// buffer bytes 2-13 then hold its start.
bool ScanJpegToFrameHeader(std::istream& file, Header& buffer, std::streamoff fileSize)
{
    std::streamoff position = 2;
    while (!IsFrameHeaderMarker(buffer[3])) {
        const std::streamoff length = BigEndian16(buffer, 4);
        // The length counts its own two bytes but not the marker's two. A first segment of length
        // 16 therefore puts the next one at 2 + 16 + 2 = 20, and the 12 bytes read there need a
        // file of at least 32.
        if (position + length + 14 > fileSize)
            return false;
        position += length + 2;
        file.seekg(position);
        file.read(reinterpret_cast<char*>(buffer.data()) + 2, 12);
        if (file.gcount() < 12 || buffer[2] != 0xff)
            return false;
    }
    return true;
}

std::optional<OndrelImageManager::ImageSize> SizeOf(juce::uint32 width, juce::uint32 height)
{
    // Sizes beyond int come from broken or hostile files.
    if (width > INT_MAX || height > INT_MAX)
        return std::nullopt;
    return OndrelImageManager::ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

} // namespace

std::optional<OndrelImageManager::ImageSize> OndrelImageManager::ReadImageSize(const std::string& path)
{
    if (path.size() >= 4 && path.ends_with(".svg"))
        return std::nullopt;
    BoundedFileStream file(path, static_cast<std::uintmax_t>(BoundedImageDecoder::kMaxFileBytes));
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    file.seekg(0, std::ios::beg);
    // 24 bytes reach the end of a PNG's height field, the farthest of the fixed positions used
    // below; only JPEG needs further reads.
    if (fileSize < 24)
        return std::nullopt;
    Header buffer{};
    file.read(reinterpret_cast<char*>(buffer.data()), 24);
    if (file.gcount() < 24)
        return std::nullopt;

    if (buffer[0] == 0xff && buffer[1] == 0xd8 && buffer[2] == 0xff) {
        if (!ScanJpegToFrameHeader(file, buffer, fileSize))
            return std::nullopt;
        // After the marker come length (bytes 4-5), sample precision (6), height (7-8) and width
        // (9-10), so the height stands first in the file.
        return SizeOf(BigEndian16(buffer, 9), BigEndian16(buffer, 7));
    }
    if (std::memcmp(buffer.data(), "GIF", 3) == 0)
        return SizeOf(LittleEndian16(buffer, 6), LittleEndian16(buffer, 8));
    static const unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (std::memcmp(buffer.data(), kPngSignature, 8) == 0 && std::memcmp(buffer.data() + 12, "IHDR", 4) == 0)
        return SizeOf(BigEndian32(buffer, 16), BigEndian32(buffer, 20));
    if (std::memcmp(buffer.data(), "ASTR", 4) == 0)
        return SizeOf(LittleEndian32(buffer, 12), LittleEndian32(buffer, 16));
    return std::nullopt;
}

} // namespace Ondrel::JuceOndrelLib
