// The preset archive reader on any bytes: a record is read whole or refused.
#include "FuzzSupport.h"
#include "Preset/archive/PresetArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Ondrel::PresetData record;
    std::string error;
    if (Ondrel::PresetArchive::TryRead(text, record, error)) {
        // What was read writes and reads back.
        std::string written = Ondrel::PresetArchive::Write(record);
        Ondrel::PresetData again;
        if (!Ondrel::PresetArchive::TryRead(written, again, error))
            __builtin_trap();
    }
    try {
        Ondrel::PresetArchive::ReadIdentity(text);
    } catch (const std::exception&) {
    }
    return 0;
}
