#pragma once

// Generated preset folders for the population's tests and benchmarks:
// root/<instrument>/Factory/<bank>/<name>. One file is written per bank (a
// checked write is slow), the others are copies; all read-only, so that
// reading gives each its own name from its file name without rewriting it.
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/PresetData.h"

#include <filesystem>
#include <string>

namespace PresetFolderFill {

inline void WriteBanks(const std::string& root, int banks, int presetsPerBank,
                       const std::string& instrument = "Orvex V3", const std::string& bankPrefix = "Bank ")
{
    Ondrel::PresetData record;
    record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    record.id.isFactory = true;
    record.id.type = "Bass";
    record.id.subtype = "Sub";
    record.id.soundDesigner = "Designer";
    record.id.characteristics = {{"Mood", {"Dark"}}};
    record.parameters = {{"CUTOFF", 0.25F}};
    for (int bank = 0; bank < banks; ++bank) {
        record.id.bank = bankPrefix + std::to_string(bank);
        const std::string folder = root + "/" + instrument + "/Factory/" + record.id.bank;
        std::filesystem::create_directories(folder);
        record.id.name = "Preset 0";
        const std::string first = folder + "/" + record.id.name;
        Ondrel::PresetData::WritePresetFile(first, record);
        for (int preset = 1; preset < presetsPerBank; ++preset) {
            const std::string copy = folder + "/Preset " + std::to_string(preset);
            std::filesystem::copy_file(first, copy);
            std::filesystem::permissions(copy, std::filesystem::perms::owner_read);
        }
        std::filesystem::permissions(first, std::filesystem::perms::owner_read);
    }
}

} // namespace PresetFolderFill
