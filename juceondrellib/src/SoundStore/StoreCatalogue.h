#pragma once

#include "SoundStore/StoreRecords.h"
#include "SoundStore/StoreRowReaders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// The store's view of the store tables of the preset database for one
// instrument: the pack map, its look-ups and the catalogue queries. Every
// outside text reaches SQL as a bound value. Message thread only; no lock.
class StoreCatalogue {
public:
    StoreCatalogue(PresetBrowserModel& model, int32_t instrumentId);

    // Reads the instrument's packs into the map, with their local preset counts.
    void RebuildPackMap();
    bool IsUpdating() const { return mUpdating; }
    const PackMap& GetPacks() const { return mPacks; }

    // Look-ups of the map; during a rebuild and for an unknown pack they
    // answer empty, -1, false or an empty record and log why.
    std::string GetPackName(int32_t productId) const;
    int32_t GetPackProductId(const std::string& name) const;
    bool PackIsFree(int32_t productId) const;
    PresetPackShortInfo GetPresetPackShortInfo(const std::string& name) const;

    // The pack page's record of a pack of this instrument (a reset record when
    // there is none), with its preview preset names.
    PresetPackInfo ReadPackInfo(const std::string& name);
    // Distinct store packs of every instrument.
    uint64_t CountStorePacks();
    // The pack's first demo song URL, empty without one.
    std::string GetDemoSongUrl(int32_t productId);
    // Sets `is_new` of every pack.
    void SetAllPacksNewFlag(int isNew);
    // The comment of the preset at `path` (any form: it is looked up stored).
    std::string GetPresetComment(const std::string& path);
    std::optional<std::string> GetGenreOfSubgenre(const std::string& subgenre);
    std::vector<std::string> GetSubgenresOfGenre(const std::string& genre);

    // The most names a list query hands back.
    static constexpr size_t kMaxNames = 10000;

private:
    const PresetPackShortInfo* findByProductId(int32_t productId) const;
    bool refuseDuringUpdate(const char* what, const std::string& argument) const;

    PresetBrowserModel& mModel;
    int32_t mInstrumentId;
    PackMap mPacks;
    bool mUpdating = false;
};

} // namespace Ondrel::JuceOndrelLib
