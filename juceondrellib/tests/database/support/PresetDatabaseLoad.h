#pragma once

// Preset loads shared by the two-instance test's writer program and the
// database benchmarks: the writes of a folder scan and of a single save.
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetDataId.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <string>

namespace PresetDatabaseLoad {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

inline Ondrel::PresetDataId MakePreset(const std::string& name, int number)
{
    Ondrel::PresetDataId preset;
    preset.name = name;
    preset.bank = "Bank " + std::to_string(number % 7);
    preset.instrumentId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    preset.soundDesigner = "Designer " + std::to_string(number % 5);
    preset.artist = "Artist " + std::to_string(number % 3);
    preset.type = "Type " + std::to_string(number % 4);
    preset.subtype = "Subtype " + std::to_string(number % 2);
    preset.comment = "comment of " + name;
    preset.instrumentVersion = "3.0";
    preset.storeProductIds = {number % 9};
    preset.metadata = {{"OriginalPresetName", name}};
    preset.characteristics = {{"Mood", {"Dark", "Warm"}}, {"Timbre", {"Bright"}}};
    return preset;
}

inline PresetBrowserModel::CharacteristicLookup LoadCharacteristics(PresetBrowserModel& model)
{
    return model.LoadCharacteristicKeys();
}

// The reference rows of a scan, in the order a population writes them.
inline void AddReferenceRows(PresetBrowserModel& model)
{
    model.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
    std::set<std::string> types, designers, artists;
    std::set<std::pair<std::string, std::string>> subtypes;
    std::set<std::pair<std::string, bool>> packs;
    for (int i = 0; i < 7; ++i) {
        const Ondrel::PresetDataId preset = MakePreset("", i);
        types.insert(preset.type);
        designers.insert(preset.soundDesigner);
        artists.insert(preset.artist);
        subtypes.insert({preset.subtype, preset.type});
        packs.insert({preset.bank, preset.isFactory});
    }
    model.AddTypesV2(types);
    model.AddSubtypesV2(subtypes);
    model.AddSoundDesigners(designers);
    model.AddArtists(artists);
    model.AddPacks(packs);
    model.AddCharacteristics({{"Mood", {"Dark", "Warm"}}, {"Timbre", {"Bright"}}});
}

// One preset row of a scan with its product ids, metadata and characteristic links.
inline int InsertScannedPreset(PresetBrowserModel& model, const std::string& path, int number,
                               PresetBrowserModel::CharacteristicLookup& lookup)
{
    const Ondrel::PresetDataId preset = MakePreset("Preset " + std::to_string(number), number);
    PresetBrowserModel::PresetRow row;
    row.name = preset.name;
    row.path = path;
    row.secondsSaved = 1700000000 + number;
    row.instrument = static_cast<uint32_t>(preset.instrumentId);
    row.typeV2 = 1 + number % 4;
    row.subtypeV2 = 1 + number % 2;
    row.soundDesigner = 1 + number % 5;
    row.artist = 1 + number % 3;
    row.pack = 1 + number % 7;
    row.variation = 1;
    row.comment = preset.comment;
    row.version = preset.instrumentVersion;
    const int key = model.InsertPresetRow(row, preset.storeProductIds, preset.metadata);
    model.LinkPresetToCharacteristics(preset.characteristics, std::to_string(key), lookup);
    return key;
}

// A folder scan in one transaction committed every `step` presets: it inserts while `goOn`, asked
// with the number inserted so far before each preset, says so; returns that number.
template <typename GoOn>
int InsertScanWhile(PresetBrowserModel& model, const std::string& folder, int first, int step, GoOn goOn)
{
    Database& database = model.GetDatabase();
    database.BeginTransaction();
    AddReferenceRows(model);
    PresetBrowserModel::CharacteristicLookup lookup = LoadCharacteristics(model);
    int inserted = 0;
    while (goOn(inserted)) {
        const int number = first + inserted;
        InsertScannedPreset(model, folder + "/Preset " + std::to_string(number) + ".preset", number, lookup);
        if (++inserted % step == 0)
            database.CommitAndBeginTransaction();
    }
    database.CommitTransaction();
    return inserted;
}

// A folder scan of `count` presets.
inline void InsertScan(PresetBrowserModel& model, const std::string& folder, int first, int count, int step)
{
    InsertScanWhile(model, folder, first, step, [count](int inserted) { return inserted < count; });
}

// A single save: the preset with its characteristic links in its own transaction.
inline int SaveOne(PresetBrowserModel& model, const std::string& path, int number)
{
    Database& database = model.GetDatabase();
    const bool began = database.BeginTransaction();
    const int key = model.AddOrUpdatePreset(MakePreset("Saved " + std::to_string(number), number), path, number);
    PresetBrowserModel::CharacteristicLookup lookup = LoadCharacteristics(model);
    model.LinkPresetToCharacteristics(MakePreset("", number).characteristics, std::to_string(key), lookup);
    if (began && !database.CommitTransaction())
        database.RollbackTransaction();
    return key;
}

} // namespace PresetDatabaseLoad
