/*
 * Turns a host's stream into a preset record by trying three layouts in turn: a wrapper chunk, an
 * archive at the current position, and an archive behind other bytes. Read filters out empty and
 * oversized streams, then hands over to ReadAt, which seeks back to the same start before each
 * attempt because a failed one leaves the position moved. Parsing errors travel as exceptions up
 * to Read, which turns them into kFailed.
 */
#include "HostStateReader.h"

#include "Preset/archive/PresetArchive.h"
#include "VST3/controller/ControllerLog.h"
#include "VstChunkReader.h"

#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

const std::string kSourceName = TraceSource(__FILE__);

// The line is a parameter because __LINE__ has to be expanded at the caller; expanded here it
// would name this function every time.
void LogFailedCondition(int line)
{
    ControllerLog().LogArgs("state", CLog::kError, "Condition failed  => ", "false", "\n", "in file : ", kSourceName,
                            ":", line, "\n");
}

} // namespace

HostStateReader::Result HostStateReader::Read(Steinberg::IBStream* stream, PresetData& target)
{
    ControllerLog().LogArgs("state", CLog::kDebug, "In : ", kSourceName, ":", __LINE__, " [", "readState", "] ");
    if (stream == nullptr) {
        ControllerLog().LogArgs("state", CLog::kNotice, "Empty component state");
        return kEmpty;
    }
    Steinberg::int64 start = 0;
    stream->tell(&start);
    // Reading one byte tells a stream with no content (kEmpty) from one whose content is bad
    // (kFailed).
    char first = 0;
    Steinberg::int32 read = 0;
    if (stream->read(&first, 1, &read) != Steinberg::kResultOk || read != 1) {
        ControllerLog().LogArgs("state", CLog::kNotice, "Size null");
        return kEmpty;
    }
    // Undoes the one-byte probe; otherwise the size would come out one short and parsing would
    // start at the second byte.
    stream->seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    // The limit is inclusive: 8388608 bytes pass and 8388609 are refused. A negative size means
    // the stream could not report its length.
    const Steinberg::int64 size = RemainingBytes(*stream);
    if (size > kMaxStateBytes || size < 0) {
        ControllerLog().LogArgs("state", CLog::kError, "State refused: ", size, " bytes, more than the ",
                                kMaxStateBytes, " a state may hold");
        return kFailed;
    }
    // The catch takes every exception type, so neither a parse error nor a failed allocation
    // leaves this function.
    try {
        const Result result = ReadAt(*stream, start, target);
        // A record saved by an older version is brought up to date before it
        // is applied; one the upgrade cannot handle is applied as read.
        if (result == kRead)
            PresetData::TryPostLoadUpgrade(target);
        return result;
    } catch (...) {
        LogFailedCondition(__LINE__);
        return kFailed;
    }
}

HostStateReader::Result HostStateReader::ReadAt(Steinberg::IBStream& stream, Steinberg::int64 start, PresetData& target)
{
    stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    // The result has three outcomes. No value means this is not a wrapper and the other layouts
    // are tried; an empty value means a wrapper without usable data, which fails at once;
    // otherwise the data block is parsed as an archive.
    if (const auto chunk = VstChunkReader::Read(stream)) {
        if (chunk->empty())
            return kFailed;
        target = PresetArchive::Read(*chunk);
        return kRead;
    }
    stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    try {
        // The assignment runs only after ReadArchive has returned, so an exception leaves target
        // as it was.
        target = ReadArchive(stream);
        return kRead;
    } catch (const std::exception&) {
        // The failed attempt has read to the end, so the position must go back before the header
        // test. That test decides the outcome: with a header here the original exception is
        // rethrown, without one the search below goes on.
        stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
        // A damaged archive right at the start is refused whole: nothing of it
        // is applied.
        if (StartsWithArchiveHeader(stream))
            throw;
    }
    // When the search finds no header the position stays at the start, and the next call parses
    // the same bytes once more; its exception then reaches Read.
    SeekToArchive(stream);
    target = ReadArchive(stream);
    return kRead;
}

bool HostStateReader::StartsWithArchiveHeader(Steinberg::IBStream& stream)
{
    Steinberg::int64 start = 0;
    Steinberg::int64 end = 0;
    stream.tell(&start);
    stream.seek(0, Steinberg::IBStream::kIBSeekEnd, &end);
    stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    // The header is 25 characters long, so with 24 bytes left the answer is already no and nothing
    // is read.
    if (end - start < static_cast<Steinberg::int64>(kArchiveHeaderSize))
        return false;
    char bytes[kArchiveHeaderSize] = {};
    Steinberg::int32 read = 0;
    stream.read(bytes, static_cast<Steinberg::int32>(kArchiveHeaderSize), &read);
    stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    // The buffer has no terminating zero, so both sides are compared with an explicit length.
    return read == static_cast<Steinberg::int32>(kArchiveHeaderSize)
           && std::string_view(bytes, kArchiveHeaderSize) == std::string_view(kArchiveHeader, kArchiveHeaderSize);
}

void HostStateReader::SeekToArchive(Steinberg::IBStream& stream)
{
    Steinberg::int64 start = 0;
    stream.tell(&start);
    const std::string bytes = ReadToEnd(stream);
    std::vector<size_t> found;
    // Searching on from at + 1 finds every occurrence, in ascending order.
    for (size_t at = bytes.find(kArchiveHeader); at != std::string::npos; at = bytes.find(kArchiveHeader, at + 1))
        found.push_back(at);
    size_t offset = 0;
    if (found.size() == 1)
        offset = found[0];
    else if (found.size() >= 2)
        offset = found[1];
    else
        ControllerLog().LogArgs("preset", CLog::kError, "No VST3 State found in IBstream");
    // Offsets count from where the bytes were read, not from the beginning of the stream. With
    // start 10 and headers at offsets 40 and 200 the new position is 210; with only the one at 40
    // it is 50.
    stream.seek(start + static_cast<Steinberg::int64>(offset), Steinberg::IBStream::kIBSeekSet, nullptr);
}

PresetData HostStateReader::ReadArchive(Steinberg::IBStream& stream)
{
    return PresetArchive::Read(ReadToEnd(stream));
}

Steinberg::int64 HostStateReader::RemainingBytes(Steinberg::IBStream& stream)
{
    Steinberg::int64 start = 0;
    Steinberg::int64 end = 0;
    if (stream.tell(&start) != Steinberg::kResultOk
        || stream.seek(0, Steinberg::IBStream::kIBSeekEnd, &end) != Steinberg::kResultOk)
        return -1;
    stream.seek(start, Steinberg::IBStream::kIBSeekSet, nullptr);
    // A position at or past the end counts as nothing left, so a negative result is reserved for a
    // stream that cannot report its length.
    return end > start ? end - start : 0;
}

std::string HostStateReader::ReadToEnd(Steinberg::IBStream& stream)
{
    const Steinberg::int64 size = RemainingBytes(stream);
    // Checked before the allocation, and it also keeps the size within the int32 that read takes.
    if (size < 0 || size > kMaxStateBytes)
        throw std::length_error("state stream too large");
    // The string has its full length from the start, so after a short read the part not filled
    // stays zero bytes.
    std::string bytes(static_cast<size_t>(size), '\0');
    Steinberg::int32 read = 0;
    if (size > 0)
        stream.read(bytes.data(), static_cast<Steinberg::int32>(size), &read);
    if (read < size)
        ControllerLog().LogArgs("preset", CLog::kError, "error while reading in IBstream");
    return bytes;
}

} // namespace Ondrel::WrapperLib
