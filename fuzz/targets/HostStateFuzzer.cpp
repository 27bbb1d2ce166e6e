// The host state reader on any stream, bare and inside a VST 2 wrapper chunk.
#include "FuzzSupport.h"
#include "Preset/archive/PresetArchive.h"
#include "VST3/state/HostStateReader.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

void ReadStream(const std::string& bytes)
{
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream, false);
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    Ondrel::PresetData record;
    Ondrel::WrapperLib::HostStateReader::Read(stream, record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The bytes as the host hands them (they may hold a chunk of their own)...
    ReadStream(bytes);
    // ...and as the data block of a well-formed wrapper chunk.
    std::string bank = "FBCh" + BigEndian(1) + BigEndian(0x4F727658) + BigEndian(1) + BigEndian(1) +
                       std::string(128, '\0') + BigEndian(static_cast<uint32_t>(bytes.size())) + bytes;
    ReadStream("VstW" + BigEndian(8) + BigEndian(1) + BigEndian(0) + "CcnK" +
               BigEndian(static_cast<uint32_t>(bank.size())) + bank);
    return 0;
}
