// Reading a host's state stream: the bare archive, archives behind foreign
// bytes, several archives, the VST 2 wrapper chunk, and damaged streams.
#include "ControllerTestSupport.h"
#include "HostStateStreams.h"

#include "Preset/archive/PresetArchive.h"
#include "VST3/state/HostStateReader.h"
#include "VST3/state/VstChunkReader.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using Ondrel::PresetArchive;
using Ondrel::PresetData;
using Ondrel::WrapperLib::HostStateReader;
using Ondrel::WrapperLib::VstChunkReader;

namespace {

// Name and value are what tell one archive from another here; the bank is the same in both.
std::string Archive(const std::string& name, float value)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Bank";
    record.parameters["Cutoff"] = value;
    return PresetArchive::Write(record);
}

const std::string kA = Archive("A", 0.25f);
const std::string kB = Archive("B", 0.75f);

// The caller takes over the one reference that new gives, hence the false in the IPtr constructors
// below, which adopts it without adding another. The seek back is needed because writing leaves
// the position at the end, where a reader would find no bytes.
Steinberg::MemoryStream* StreamOf(const std::string& bytes)
{
    auto* stream = new Steinberg::MemoryStream;
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

// An empty name also means that the target must come back untouched; a null log means that no
// message is checked.
struct StreamCase {
    const char* what;
    std::string bytes;
    HostStateReader::Result result;
    const char* name; // the record read; "" when nothing is
    const char* log = nullptr;
};

} // namespace

TEST(HostStateReader, StreamFormsAndTheRecordTheyGive)
{
    // Keeps the first half of A and puts text in place of the rest. With B behind it the read
    // still fails: a damaged archive at the start is not skipped in favour of the next.
    const std::string damagedA = kA.substr(0, kA.size() / 2) + "x y z";
    // Position decides which archive counts. At the very start the first is read, so A then B
    // gives A; behind foreign bytes the second is read if there is one, so junk, A, B, A gives B,
    // neither the first nor the last. A wrapper chunk is read through to the archive in its data,
    // and a stated data size larger than the data fails instead of giving what is there.
    const std::vector<StreamCase> cases = {
        {"bare archive", kA, HostStateReader::kRead, "A"},
        {"archive at the start, another behind it", kA + kB, HostStateReader::kRead, "A"},
        {"foreign bytes, then one archive", "junk bytes " + kA, HostStateReader::kRead, "A"},
        {"foreign bytes, then two archives", "junk" + kA + kB, HostStateReader::kRead, "B"},
        {"foreign bytes, then three archives", "junk" + kA + kB + kA, HostStateReader::kRead, "B"},
        {"no archive header", "not a state at all", HostStateReader::kFailed, "", "No VST3 State found in IBstream"},
        {"one byte", "x", HostStateReader::kFailed, ""},
        {"no bytes", "", HostStateReader::kEmpty, "", "Size null"},
        {"damaged archive at the start", damagedA + kB, HostStateReader::kFailed, ""},
        {"foreign bytes, then a damaged archive", "junk" + damagedA, HostStateReader::kFailed, ""},
        {"header only", HostStateReader::kArchiveHeader, HostStateReader::kFailed, ""},
        {"wrapper chunk", WrapperChunk(kB), HostStateReader::kRead, "B"},
        {"wrapper chunk, junk in its data", WrapperChunk("junk"), HostStateReader::kFailed, ""},
        {"wrapper chunk of programs", WrapperChunk(kA, "FxBk"), HostStateReader::kFailed, ""},
        {"wrapper chunk, empty data", WrapperChunk(""), HostStateReader::kFailed, ""},
        {"wrapper chunk, data size past the end", WrapperChunk(kA, "FBCh", 1), HostStateReader::kFailed, ""},
        {"wrapper chunk, huge data size", WrapperChunk(kA, "FBCh", 0x7FFF0000), HostStateReader::kFailed, ""},
        {"wrapper chunk cut short", WrapperChunk(kA).substr(0, 170), HostStateReader::kFailed, ""},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so that a message from an earlier stream cannot satisfy this one's
        // check.
        ControllerLogRecorder log;
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("preset", CLog::kDebug);
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("state", CLog::kDebug);
        Steinberg::IPtr<Steinberg::MemoryStream> stream(StreamOf(c.bytes), false);
        PresetData target;
        // A marker that a failed or empty read must leave in place.
        target.id.name = "untouched";
        EXPECT_EQ(HostStateReader::Read(stream, target), c.result);
        EXPECT_EQ(target.id.name, *c.name != '\0' ? c.name : "untouched");
        // The value shows that the parameters came from B too, not just its name.
        if (std::string(c.name) == "B") {
            EXPECT_FLOAT_EQ(target.parameters.at("Cutoff"), 0.75f);
        }
        if (c.log != nullptr) {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }
}

TEST(HostStateReader, NullStreamIsEmptyAndReadingStartsAtTheCurrentPosition)
{
    ControllerLogRecorder log;
    CSingleton<CLog>::GetInstance()->SetCategoryLevel("state", CLog::kDebug);
    PresetData target;
    EXPECT_EQ(HostStateReader::Read(nullptr, target), HostStateReader::kEmpty);
    EXPECT_TRUE(log.Contains("Empty component state"));

    // The host's own bytes before the position are not part of the state.
    Steinberg::IPtr<Steinberg::MemoryStream> stream(StreamOf(kA + kB), false);
    // Puts the position on B's first byte. A read that rewound would find A at the start and
    // return that instead.
    stream->seek(static_cast<Steinberg::int64>(kA.size()), Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_EQ(HostStateReader::Read(stream, target), HostStateReader::kRead);
    EXPECT_EQ(target.id.name, "B");
}

TEST(HostStateReader, HeaderTestKeepsThePosition)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream(StreamOf("ab" + kA), false);
    // Foreign bytes stand at position 0, so the answer is no; two bytes on, the same stream gives
    // yes.
    EXPECT_FALSE(HostStateReader::StartsWithArchiveHeader(*stream));
    stream->seek(2, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_TRUE(HostStateReader::StartsWithArchiveHeader(*stream));
    Steinberg::int64 position = 0;
    stream->tell(&position);
    // The test has to look at the bytes and still leave the position on them, or a read that
    // follows would start behind the header.
    EXPECT_EQ(position, 2);
    // Fewer bytes than the header holds.
    Steinberg::IPtr<Steinberg::MemoryStream> shortStream(StreamOf("22 serialization::archiv"), false);
    EXPECT_FALSE(HostStateReader::StartsWithArchiveHeader(*shortStream));
}

TEST(VstChunkReader, RecognisesOnlyTheWrapperAndItsBank)
{
    // None of the three is a full wrapper: a bare archive, the tag with nothing behind it, and a
    // header whose eight bytes lead to CcnX where CcnK is needed.
    for (const std::string& bytes : {kA, std::string("VstW"), std::string("VstW") + BigEndian(8) + "12345678CcnX"}) {
        Steinberg::IPtr<Steinberg::MemoryStream> stream(StreamOf(bytes), false);
        EXPECT_FALSE(VstChunkReader::Read(*stream).has_value()) << bytes;
    }
    // A header size beyond the stream is not skipped into nowhere.
    Steinberg::IPtr<Steinberg::MemoryStream> huge(StreamOf("VstW" + BigEndian(0x7FFFFFFF) + "CcnK"), false);
    // CcnK stands right behind the size field, yet must not be taken for the bank: by the stated
    // size it would have to lie 0x7FFFFFFF bytes further on.
    EXPECT_FALSE(VstChunkReader::Read(*huge).has_value());

    Steinberg::IPtr<Steinberg::MemoryStream> chunk(StreamOf(WrapperChunk("payload")), false);
    const auto data = VstChunkReader::Read(*chunk);
    ASSERT_TRUE(data.has_value());
    // Just the data inside the bank comes back, without the headers around it.
    EXPECT_EQ(*data, "payload");
}
