#pragma once

// Generated preset folders for the population's tests and benchmarks:
// root/<instrument>/Factory/<bank>/<name>, each file holding its own name
// and bank as a factory preset does. The archive text is written directly (a
// checked write of 10,000 files would be slow).
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/archive/PresetArchive.h"
#include "Preset/data/PresetData.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace PresetFolderFill {

// A user preset of the plug-in's instrument in the bank, without a name yet.
inline Ondrel::PresetData UserRecord(const std::string& bank)
{
    Ondrel::PresetData record;
    record.id.bank = bank;
    record.id.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    record.id.type = "Bass";
    record.id.subtype = "Sub";
    record.id.soundDesigner = "Designer";
    record.parameters = {{"CUTOFF", 0.5F}};
    return record;
}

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
        for (int preset = 0; preset < presetsPerBank; ++preset) {
            record.id.name = "Preset " + std::to_string(preset);
            std::ofstream(folder + "/" + record.id.name, std::ios::binary) << Ondrel::PresetArchive::Write(record);
        }
    }
}

} // namespace PresetFolderFill
