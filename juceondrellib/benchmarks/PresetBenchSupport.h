#pragma once

#include "Preset/data/PresetData.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Ondrel::Bench {

// About the size of this instrument's preset: its ~270 float parameters, its
// data parameters and the macro mapping entries.
inline PresetData InstrumentSizedRecord(const std::string& name)
{
    PresetData record;
    record.id.name = name;
    record.id.bank = "Bench";
    record.id.instrumentId = 5;
    record.id.type = "Pad";
    record.id.subtype = "Evolving Pad";
    record.id.tags = {"Warm", "Dark"};
    for (int i = 0; i < 270; ++i)
        record.parameters["AMOUNT_PARAMETER_" + std::to_string(i)] = static_cast<float>(i % 97) / 97.0F;
    record.textParameters["__STATE__RESERVED__MIDICONFIG"] = std::string(2048, 'm');
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 36; ++k)
            record.textParameters["Macro" + std::to_string(j) + "_Mapped" + std::to_string(k)] = std::string(4, '\x01');
    return record;
}

// One folder per process: several checkouts may run the benchmarks at once.
inline std::string BenchFolder(const char* name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string();
}

} // namespace Ondrel::Bench
