#pragma once

#include "PresetBrowser/database/connection/SqlStatement.h"

#include <string>

// The named pieces from which the browser composes its statements. Each is a
// constant text; a "?" stands where a composing operation binds a value (the
// featured join ends with the instrument id's placeholder, and so do the
// joins that end with it). Aliases: pi Preset_Id, t Types_V2, st Subtypes_V2,
// i Instruments, p Packs, v/v1/v2 Variations, sd Sound_Designers, a Artists,
// f Featured, pt Preset_Tags_V2, tags Tags_V2, c Characteristics,
// ct Characteristics_Types, pc Preset_Characteristics, metadata Preset_Metadata.
namespace Ondrel::JuceOndrelLib::PresetSql {

extern const std::string PresetListColumns;
extern const std::string SelectDistinctPresets;
extern const std::string SelectPresets;
extern const std::string SelectVariationParts;
extern const std::string FromPresetId;
extern const std::string JoinTypes;
extern const std::string JoinSubtypes;
extern const std::string JoinInstruments;
extern const std::string JoinPacks;
extern const std::string JoinVariations;
extern const std::string JoinSoundDesigners;
extern const std::string JoinArtists;
extern const std::string JoinFeatured;    // ends with the instrument id's "?"
extern const std::string JoinTags;
extern const std::string PresetListJoins; // ends with the instrument id's "?"
extern const std::string SelectCharacteristics;
extern const std::string JoinCharacteristicPresets;
extern const std::string SelectPresetCharacteristics; // ends with the preset key's "?"
extern const std::string SelectPackName;              // ends with the pack key's "?"
extern const std::string PresetDetailsSelect;
extern const std::string PresetDetailsFrom;
extern const std::string PresetDetailsJoins;
extern const std::string SelectPresetDetails;
extern const std::string CountPresets; // ends with the instrument id's "?"
extern const std::string JoinMetadata;
extern const std::string JoinPresetCharacteristics;
extern const std::string VisibleInBrowser;
// A preset joined to its bank with the preset found first: by its name, not by walking the bank.
extern const std::string PresetOfBank;

// The preset name in `column` (e.g. "pi.name") is exactly `name` (case counts). Found through the
// index of the names in lower case: a bare "name = ?" reads every row.
SqlStatement NameIs(const std::string& column, const std::string& name);

// Column positions in a row of SelectDistinctPresets (the rank column follows
// them when a search adds it).
enum PresetListColumn : int {
    kColumnKeyId = 0,
    kColumnName = 1,
    kColumnTypeName = 2,
    kColumnPackName = 3,
    kColumnKey = 4,
    kColumnPath = 5,
    kColumnSoundDesigner = 6,
    kColumnPackName2 = 7,
    kColumnSubtypeName = 8,
    kColumnInstrumentName = 9,
    kColumnId = 10,
    kColumnInstrumentKey = 11,
    kColumnFavorite = 12,
    kColumnFactory = 13,
    kColumnMode = 14,
    kColumnFeaturedIdx = 15,
    kColumnVariationIdx = 16,
    kColumnInstrumentPart1 = 17,
    kColumnInstrumentPart2 = 18,
    kColumnVariationIdxPart1 = 19,
    kColumnVariationIdxPart2 = 20,
    kColumnVersion = 21,
    kColumnVersionPart1 = 22,
    kColumnVersionPart2 = 23,
    kColumnHostFactory = 24,
    kColumnArtistName = 25,
    kColumnSearchFound = 26,
};

} // namespace Ondrel::JuceOndrelLib::PresetSql
