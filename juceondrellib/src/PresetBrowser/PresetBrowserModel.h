#pragma once

#include "Database.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel {
class PresetDataId;
}

namespace Ondrel::JuceOndrelLib {

// The preset database model: owns the Database and holds every statement of
// the schema, the status rows and the preset records.
class PresetBrowserModel {
public:
    using Metadata = std::map<std::string, std::string>;
    using PresetCharacteristics = std::map<std::string, std::vector<std::string>>;
    using CharacteristicSets = std::map<std::string, std::set<std::string>>;
    // (characteristic name, type name) -> key; 0 counts as missing.
    using CharacteristicLookup = std::map<std::pair<std::string, std::string>, int>;

    // The columns of a new Preset_Id row.
    struct PresetRow {
        std::string name;
        std::string path;
        int64_t secondsSaved = 0;
        int type = 0; // the legacy type key
        int typeV2 = 0;
        int subtypeV2 = 0;
        uint32_t instrument = 0;
        uint32_t instrumentPart1 = 0;
        uint32_t instrumentPart2 = 0;
        int soundDesigner = 0;
        int artist = 0;
        int pack = 0;
        int variation = 0;
        int variationPart1 = 0;
        int variationPart2 = 0;
        std::string comment;
        int mode = 0;
        bool favorite = false;
        bool hide = false;
        std::string version;
        std::string versionPart1;
        std::string versionPart2;
    };

    // An update of a Preset_Id row: an empty text leaves its column unchanged.
    struct PresetRowUpdate {
        int64_t secondsSaved = 0;
        std::string soundDesigner;
        std::string artist;
        bool setFavorite = false;
        bool favorite = false;
        bool setComment = false;
        std::string comment;
        std::string typeV2;
        std::string subtypeV2;
        std::string pack;
        std::string variation;
        std::string name;
        std::string path;
        std::string mode;
        // Always written.
        uint32_t instrument = 0;
        uint32_t instrumentPart1 = 0;
        uint32_t instrumentPart2 = 0;
        int variationPart1 = 0;
        int variationPart2 = 0;
        bool hide = false;
        std::string version;
        std::string versionPart1;
        std::string versionPart2;
        bool updateMetadata = false;
        Metadata metadata;
    };

    static constexpr int kBusyTimeoutMs = 1000;

    explicit PresetBrowserModel(const std::string& databasePath, int busyTimeoutMs = kBusyTimeoutMs);
    ~PresetBrowserModel();
    PresetBrowserModel(const PresetBrowserModel&) = delete;
    PresetBrowserModel& operator=(const PresetBrowserModel&) = delete;

    Database& GetDatabase() { return mDatabase; }

    // Schema and status rows.
    void CreateTables();
    void EnsureSchema();
    int SetStatus(const std::string& name, const std::string& value);
    int GetStatus(const std::string& name, std::string& value, uint64_t& timestamp);
    // Deletes the rows of `table` whose `column` ("key_id" when empty) no longer
    // occurs in `sourceColumn` of `sourceTable`. Every argument is a program
    // constant (names and a fixed condition), never outside text.
    int DeleteOrphans(const std::string& table, const std::string& sourceColumn, const std::string& sourceTable,
                      const std::string& condition, const std::string& column);

    // Preset records.
    int AddOrUpdatePreset(const PresetDataId& preset, const std::string& path, int64_t secondsSaved);
    int InsertPresetRow(const PresetRow& row, const std::vector<int32_t>& productIds, const Metadata& metadata);
    void UpdatePresetRow(const std::string& key, const PresetRowUpdate& update);
    void DeletePreset(const std::string& key, bool ownTransaction);

    // Reference rows, one at a time: the key, 0 for an empty name.
    int GetOrAddPack(const std::string& name, bool factory);
    int GetOrAddSoundDesigner(const std::string& name);
    int GetOrAddArtist(const std::string& name);
    int GetOrAddTypeV2(const std::string& name);
    int GetOrAddSubtypeV2(const std::string& subtype, const std::string& type);
    int GetOrAddVariation(int index, uint32_t instrumentId, bool add);
    void AddInstrument(uint32_t id);
    // Key texts, empty for an empty name or a name without a row.
    std::string GetTypeV2Key(const std::string& name);
    std::string GetCharacteristicTypeKey(const std::string& name);

    // Reference rows in bulk, one statement per table.
    void AddPacks(const std::set<std::pair<std::string, bool>>& packs);
    void AddSoundDesigners(const std::set<std::string>& names);
    // Removes the empty name from `names` first.
    void AddArtists(std::set<std::string>& names);
    void AddTypesV2(const std::set<std::string>& names);
    void AddTypes(const std::set<std::string>& names);
    // (subtype, type) pairs; a pair whose type has no row is left out.
    void AddSubtypesV2(const std::set<std::pair<std::string, std::string>>& subtypes);
    void AddInstruments(const std::set<uint32_t>& ids);
    void AddCharacteristics(const CharacteristicSets& characteristics);
    void AddPresetCharacteristics(const PresetCharacteristics& characteristics);

    // Rows hanging off a preset.
    void LinkPresetToCharacteristics(const PresetCharacteristics& characteristics, const std::string& presetKey,
                                     CharacteristicLookup& lookup);
    void SetPresetProductIds(const std::string& key, const std::vector<int32_t>& productIds);
    void SetPresetMetadata(const std::string& key, const Metadata& metadata);

private:
    uint64_t countTables();
    int getOrAddNamed(const char* table, const std::string& name);
    void addNames(const char* table, const std::set<std::string>& names);
    template <typename Values>
    void addCharacteristicRows(const std::map<std::string, Values>& characteristics);
    std::string readText(const std::string& sql, const SqlValues& values);
    int readKey(const std::string& sql, const SqlValues& values);

    Database mDatabase;
};

} // namespace Ondrel::JuceOndrelLib
