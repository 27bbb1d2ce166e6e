/*
 * Fills a preset database through the model alone, so that every run gets the same rows without
 * any preset file being written. Populate first adds the reference rows (instruments, packs,
 * types, subtypes, designers, artists, characteristics), then loads their keys into lookup tables,
 * then inserts the presets with those keys. The small naming functions are shared by both halves,
 * so a name looked up is spelled as it was added. Every value of a preset is worked out from its
 * number, which lets a benchmark predict what a query finds.
 */
#pragma once

// A preset database of 10,000 presets of the plug-in's instrument (40 banks, 10
// types, four characteristics each, 50 designers) for the browser benchmarks.
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace OrvexBench::BrowserDatabaseContent {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

inline constexpr int kPresets = 10000;
inline constexpr int kBanks = 40;
// Must not exceed the length of the taxonomy's type order: TypeName reads it with at(), which
// throws beyond the end.
inline constexpr int kTypes = 10;
inline constexpr int kDesigners = 50;
inline constexpr int kValuesPerCharacteristic = 6;
inline const std::vector<std::string> kCharacteristicTypes = {"Mood", "Timbre", "Genre", "Style"};

inline std::string Characteristic(const std::string& type, int value)
{
    return type + " " + std::to_string(value);
}

// The first types of the type filter's order: the type list keeps only those.
inline std::string TypeName(int type)
{
    return Ondrel::PresetTaxonomy::InstrumentTypeOrder().at(static_cast<size_t>(type));
}

inline std::string DesignerName(int designer)
{
    return "Designer " + std::to_string(designer);
}

inline std::string PresetPath(int number)
{
    // Preset 1234 lies in Bank 34 (1234 % 40). The bank must be worked out as in Populate, or path
    // and pack would disagree.
    return "/presets/Orvex V3/User/Bank " + std::to_string(number % kBanks) + "/Preset " + std::to_string(number);
}

// A population: reference rows, then presets in transactions of 33 with
// their characteristic links.
inline void Populate(PresetBrowserModel& model)
{
    Database& database = model.GetDatabase();
    database.BeginTransaction();
    model.AddInstruments({Ondrel::InstrumentCatalogue::kOwnInstrumentId});
    std::set<std::pair<std::string, bool>> packs;
    std::set<std::string> types;
    std::set<std::pair<std::string, std::string>> subtypes;
    for (int bank = 0; bank < kBanks; ++bank)
        packs.insert({"Bank " + std::to_string(bank), bank % 2 == 0});
    for (int type = 0; type < kTypes; ++type) {
        types.insert(TypeName(type));
        subtypes.insert({"Subtype " + std::to_string(type), TypeName(type)});
    }
    model.AddPacks(packs);
    model.AddTypesV2(types);
    model.AddSubtypesV2(subtypes);
    std::set<std::string> designers;
    for (int designer = 0; designer < kDesigners; ++designer)
        designers.insert(DesignerName(designer));
    model.AddSoundDesigners(designers);
    std::set<std::string> artists{"Artist"};
    model.AddArtists(artists);
    PresetBrowserModel::CharacteristicSets characteristics;
    for (const std::string& type : kCharacteristicTypes)
        for (int value = 0; value < kValuesPerCharacteristic; ++value)
            characteristics[type].insert(Characteristic(type, value));
    model.AddCharacteristics(characteristics);

    // Loaded only after all reference rows are in; at() below throws for a name the tables lack.
    PresetBrowserModel::LookupTables tables;
    model.LoadLookupTables(tables);
    const int variation = model.GetOrAddVariation(0, Ondrel::InstrumentCatalogue::kOwnInstrumentId, false);
    for (int number = 0; number < kPresets; ++number) {
        const int bank = number % kBanks;
        // Dividing by kBanks first keeps type and bank independent: the type changes once per
        // round of 40 banks, so 400 numbers cover each pair once and each pair gets 25 presets.
        // Preset 1234 has bank 34 and type 30 % 10 = 0.
        const int type = (number / kBanks) % kTypes;
        PresetBrowserModel::PresetRow row;
        row.name = "Preset " + std::to_string(number);
        row.path = PresetPath(number);
        row.secondsSaved = 1700000000 + number;
        row.instrument = Ondrel::InstrumentCatalogue::kOwnInstrumentId;
        row.pack = tables.packs.at({"Bank " + std::to_string(bank), bank % 2 == 0});
        row.typeV2 = tables.typesV2.at(TypeName(type));
        // The key holds the type's database key and not its name, so typeV2 has to be set first.
        row.subtypeV2 = tables.subtypesV2.at({"Subtype " + std::to_string(type), row.typeV2});
        row.soundDesigner = tables.soundDesigners.at(DesignerName(number % kDesigners));
        row.artist = number % 2 == 0 ? tables.artists.at("Artist") : 0;
        row.variation = variation;
        // 7 and 1000 share no factor, so each track number from 0 to 999 occurs in ten comments;
        // preset 1234 gets 638.
        row.comment = "a sound for track " + std::to_string(number * 7 % 1000);
        row.favorite = number % 10 == 0;
        row.version = "3.0";
        const int key = model.InsertPresetRow(row, {}, {});
        PresetBrowserModel::PresetCharacteristics links;
        // The divisors 1, 8, 15 and 22 make the four characteristics change at different rates.
        // Preset 100 gets Mood 4, Timbre 0, Genre 0 and Style 4.
        for (size_t k = 0; k < kCharacteristicTypes.size(); ++k)
            links[kCharacteristicTypes[k]] = {
                Characteristic(kCharacteristicTypes[k], (number / (1 + static_cast<int>(k) * 7)) % kValuesPerCharacteristic)};
        model.LinkPresetToCharacteristics(links, std::to_string(key), tables.characteristics);
        // The first transaction also holds the reference rows. 303 full groups cover 9,999
        // presets, so the last one is written by the commit after the loop.
        if ((number + 1) % 33 == 0)
            database.CommitAndBeginTransaction();
    }
    database.CommitTransaction();
}

} // namespace OrvexBench::BrowserDatabaseContent
