/*
 * Supplies the names of one pack list to the shared filter machinery and turns its selection into
 * a condition on the preset query. A caller builds a names query here and passes it back to
 * UpdateItems, which reads the product ids with that same query before the base fills the items.
 * Tile images are then looked up in the map that this left behind. The store controller found in
 * Init supplies the instrument id and tells whether the store is open.
 */
#include "SoundStore/PurchasablePacksController.h"

#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "SoundStore/SoundStoreController.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

void PurchasablePacksController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    // A pack list keeps its query's order (newest first, search rank before).
    SmartFilledControllerSettings unsorted = settings;
    unsorted.sort = false;
    SmartFilledController::Init(unsorted, owner);
    // Under a browser of another kind the cast yields null: the names query then uses instrument 0
    // and the selection clause treats the store as not shown.
    mStoreController = dynamic_cast<SoundStoreController*>(owner);
}

SqlStatement PurchasablePacksController::BuildMatchingNamesQuery(const SqlStatement& /*joins*/,
                                                                 const SqlStatement& where, const std::string& alias,
                                                                 const SqlStatement& extraColumns,
                                                                 const std::string& prefix) const
{
    StorePackQueries::PackNamesQuery query;
    query.alias = alias;
    query.extraColumns = extraColumns;
    query.where = where;
    query.prefix = prefix;
    query.instrumentId = mStoreController != nullptr ? mStoreController->GetInstrumentId() : 0;
    query.mode = mListMode;
    query.orderPrefix = mOrderPrefix;
    return StorePackQueries::BuildPackNamesQuery(query);
}

void PurchasablePacksController::UpdateItems(const SqlStatement& query, bool pruneSelection)
{
    // Emptied first, so without an owner no pack keeps an image path from the previous query.
    mProductIdByName.clear();
    if (PresetBrowserController* owner = GetOwner()) {
        StorePackQueries::PackProductIds ids = StorePackQueries::ReadPackProductIds(owner->GetModel().GetDatabase(), query);
        mProductIdByName = std::move(ids.productIdByName);
        // An empty folder in the result leaves the last known one in place.
        if (!ids.iconsFolder.empty())
            mStoreIconsFolder = std::move(ids.iconsFolder);
    }
    // The ids are in place before the base handles the items, so an image path asked for during
    // this call already finds its pack.
    SmartFilledController::UpdateItems(query, pruneSelection);
}

std::string PurchasablePacksController::GetItemImagePath(const std::string& name)
{
    const auto found = mProductIdByName.find(name);
    if (found == mProductIdByName.end())
        return {};
    // Product 42 gives "42.png" in the icons folder.
    return (std::filesystem::path(mStoreIconsFolder) / (std::to_string(found->second) + ".png")).string();
}

void PurchasablePacksController::SetCurrentIndex(int index)
{
    SmartFilledController::SetCurrentIndex(index);
    // The base brings the item into view in the first list only.
    if (index < 0)
        return;
    for (size_t view = 1; view < mViews.size(); ++view)
        mViews[view]->ScrollToItem(static_cast<size_t>(index));
}

SqlStatement PurchasablePacksController::FilterCategoryCondition(const std::string& separator,
                                                                 std::string& joins) const
{
    PresetBrowserController* owner = GetOwner();
    if (owner == nullptr)
        return {};
    // An open store without a bound page counts as not shown.
    const bool storeShown =
        mStoreController != nullptr && mStoreController->GetSoundStore() != nullptr && mStoreController->IsStoreOpen();
    return StorePackQueries::BuildPackSelectionClause(owner->GetModel().GetDatabase(), GetSelectedNames(),
                                                      owner->GetInstrumentId(), storeShown, separator, joins);
}

} // namespace Ondrel::JuceOndrelLib
