/*
 * Fetches a single frame from a strip file without reading the others. ReadFrame checks the magic
 * and the frame count, looks the frame's offset up in the table, limits the byte range by the
 * following offset, and passes just that range to BoundedImageDecoder. The file is opened anew for
 * each call, and no state is kept between calls.
 */
#include "ImageStripFile.h"

#include "BoundedImageDecoder.h"
#include "log/CLog.h"
#include "files/BoundedFileInput.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

void LogFailure(const std::string& path, const std::string& reason)
{
    CLog::GetInstance()->LogArgs("gui", CLog::kError, "Failed to read image strip file '", path, "': ", reason);
}

bool ReadUInt32(juce::InputStream& stream, juce::uint32& value)
{
    char bytes[4];
    if (stream.read(bytes, 4) != 4)
        return false;
    // The bytes 2C 01 00 00 give 300 on any machine.
    value = juce::ByteOrder::littleEndianInt(bytes);
    return true;
}

} // namespace

juce::Image ImageStripFile::ReadFrame(const std::string& path, unsigned index)
{
    // A strip holds at most a few hundred frames, each within the decoder's bound.
    constexpr std::uintmax_t kMaxStripFileBytes = std::uintmax_t{1} << 30;
    BoundedFileInput stream(path, kMaxStripFileBytes);
    if (!stream.openedOk()) {
        LogFailure(path, stream.Reason());
        return {};
    }
    char magic[4];
    if (stream.read(magic, 4) != 4) {
        LogFailure(path, "truncated header");
        return {};
    }
    if (std::memcmp(magic, "ASTR", 4) != 0)
        return {};
    juce::uint32 unused = 0;
    juce::uint32 count = 0;
    if (!ReadUInt32(stream, unused) || !ReadUInt32(stream, count)) {
        LogFailure(path, "truncated header");
        return {};
    }
    // Index 0 wraps to 4294967295, so the single comparison below refuses it as well as indexes
    // past the end.
    const juce::uint32 frame = index - 1u;
    if (frame >= count) {
        CLog::GetInstance()->LogArgs("gui", CLog::kError, "Trying to read bad strip index ", frame, " in file '", path,
                                     "' containing ", count, " images.");
        return {};
    }
    // Index 3 is frame 2, with its entry at 20 + 4 * 2 = 28. The jump also passes over the frame
    // width and height, which are not needed here.
    const juce::int64 entry = kHeaderSize + 4 * static_cast<juce::int64>(frame);
    if (stream.getPosition() != entry)
        stream.setPosition(entry);
    juce::uint32 offset = 0;
    if (!ReadUInt32(stream, offset)) {
        LogFailure(path, "truncated header");
        offset = 0; // where no decoder recognises the data
    }
    // The frame ends where the next one starts (or with the file): only its
    // own bytes are read.
    juce::uint32 next = 0;
    // The next offset follows directly in the table, so no seek is needed. The last frame, or a
    // next offset that does not lie behind this one, takes the file's end instead.
    const bool hasNext = frame + 1 < count && ReadUInt32(stream, next) && next > offset;
    const juce::int64 end = hasNext ? static_cast<juce::int64>(next) : stream.getTotalLength();
    if (stream.getPosition() != offset && !stream.setPosition(offset))
        return {};
    // An offset past the end gives length 0, not a negative one, which would mean reading
    // everything. The one byte above the limit lets the decoder refuse an oversized frame rather
    // than receive it cut short.
    const juce::int64 length = std::min<juce::int64>(std::max<juce::int64>(end - offset, 0),
                                                     BoundedImageDecoder::kMaxFileBytes + 1);
    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock(bytes, static_cast<ssize_t>(length));
    std::string error;
    juce::Image image = BoundedImageDecoder::Decode(bytes.getData(), bytes.getSize(), error);
    if (!image.isValid())
        LogFailure(path, "frame " + std::to_string(index) + " refused: " + error);
    return image;
}

} // namespace Ondrel::JuceOndrelLib
