#pragma once

#include "PresetBrowser/filters/PacksController.h"
#include "SoundStore/StorePackQueries.h"

#include <cstdint>
#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib {

class SoundStoreController;

// One pack list of the sound store (all packs, promotions or free packs):
// the names of its packs, newest first, and the product ids and icons folder
// its tiles read. Its selection narrows the store's preset list to the
// presets of the selected packs. Message thread only.
class PurchasablePacksController : public PacksController {
public:
    using ListMode = StorePackQueries::PackListMode;

    // Keeps the owner as store controller (null for another browser) and
    // keeps the query's order: the settings' sorting is switched off.
    void Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner) override;
    // The pack names of the list mode; `joins` is not used.
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    // Reads the product ids of every pack of the table first.
    void UpdateItems(const SqlStatement& query, bool pruneSelection) override;
    // The file "<product id>.png" of the icons folder; empty for an unknown pack.
    std::string GetItemImagePath(const std::string& name) override;
    // Every list brings the item into view, not only the first.
    void SetCurrentIndex(int index) override;
    // The selected packs' product ids as alternatives joined with `separator`
    // (their join appended to `joins`); "1=0" while the store is open and
    // nothing is selected.
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const override;

    void SetListMode(ListMode mode) { mListMode = mode; }
    ListMode GetListMode() const { return mListMode; }
    // Put before the date order (" search_found ASC" while the store searches).
    void SetOrderPrefix(std::string prefix) { mOrderPrefix = std::move(prefix); }
    const std::string& GetOrderPrefix() const { return mOrderPrefix; }
    SoundStoreController* GetStoreController() const { return mStoreController; }
    const std::map<std::string, int32_t>& GetProductIdByName() const { return mProductIdByName; }
    const std::string& GetStoreIconsFolder() const { return mStoreIconsFolder; }

private:
    SoundStoreController* mStoreController = nullptr;
    ListMode mListMode = ListMode::All;
    std::string mOrderPrefix;
    std::map<std::string, int32_t> mProductIdByName;
    std::string mStoreIconsFolder;
};

} // namespace Ondrel::JuceOndrelLib
