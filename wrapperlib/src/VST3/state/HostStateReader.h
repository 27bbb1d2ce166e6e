#pragma once

#include "Preset/data/PresetData.h"

#include "pluginterfaces/base/ibstream.h"

#include <string>

namespace Ondrel::WrapperLib {

// Parses the byte stream a host hands back into one preset record. Accepted:
// the bare archive, an archive behind foreign bytes, and a VST 2 wrapper chunk
// holding the archive. The target record changes only when the whole archive
// was read.
class HostStateReader {
public:
    enum Result { kRead = 0, kFailed = 1, kEmpty = 2 };

    static constexpr char kArchiveHeader[] = "22 serialization::archive";
    static constexpr size_t kArchiveHeaderSize = sizeof(kArchiveHeader) - 1;
    // A longer stream is refused before any of it is read: the archive reader
    // refuses more anyway (a real state is a few tens of kilobytes).
    static constexpr Steinberg::int64 kMaxStateBytes = Steinberg::int64{8} << 20;

    // Bytes from the current position to the end; the position is kept. -1
    // when the stream cannot tell.
    static Steinberg::int64 RemainingBytes(Steinberg::IBStream& stream);

    // Null stream or no byte at all: kEmpty. A stream beyond kMaxStateBytes: kFailed.
    static Result Read(Steinberg::IBStream* stream, PresetData& target);

    // Whether the bytes from the current position begin with the archive
    // header; the position is kept.
    static bool StartsWithArchiveHeader(Steinberg::IBStream& stream);
    // Moves to the archive behind foreign bytes: the only header found, the
    // second one when there are several, the current position when none.
    static void SeekToArchive(Steinberg::IBStream& stream);
    // Reads one archive from the current position; trailing bytes are ignored.
    // Throws the archive reader's exceptions.
    static PresetData ReadArchive(Steinberg::IBStream& stream);

private:
    // Everything from the current position to the end; a short read is logged.
    static std::string ReadToEnd(Steinberg::IBStream& stream);
    static Result ReadAt(Steinberg::IBStream& stream, Steinberg::int64 start, PresetData& target);
};

} // namespace Ondrel::WrapperLib
