/*
 * Connects the genre filter to the subgenre filter of the same store: clearing, refreshing and
 * single selection are passed on, and the filter condition joins both selections. The link runs
 * through the store controller, so with another kind of owner the genre part works alone.
 */
#include "SoundStore/FilterGenresController.h"

#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StorePackQueries.h"

namespace Ondrel::JuceOndrelLib {

SqlStatement FilterGenresController::BuildMatchingNamesQuery(const SqlStatement& /*joins*/, const SqlStatement& where,
                                                             const std::string& alias,
                                                             const SqlStatement& extraColumns,
                                                             const std::string& prefix) const
{
    // The joins go unused; the pack query is built from the search's condition alone.
    return SqlStatement(prefix) + StorePackQueries::BuildGenreNamesQuery(alias, extraColumns, where);
}

void FilterGenresController::SortItems(std::vector<std::string>& /*items*/) const {}

void FilterGenresController::ClearSelection(bool notify)
{
    SmartFilledController::ClearSelection(notify);
    if (SoundStoreController* store = GetStoreController())
        store->GetSubgenresController().ClearSelection(notify);
}

void FilterGenresController::RefreshViews()
{
    // Genres first, since the subgenres shown depend on the genre selection.
    SmartFilledController::RefreshViews();
    if (SoundStoreController* store = GetStoreController())
        store->GetSubgenresController().RefreshViews();
}

void FilterGenresController::OnSingleSelection()
{
    if (SoundStoreController* store = GetStoreController())
        store->GetSubgenresController().ClearSelection(false);
}

SqlStatement FilterGenresController::FilterCategoryCondition(const std::string& separator,
                                                             std::string& /*joins*/) const
{
    // Without an owner there is no database to build the clause with, and the condition stays
    // empty.
    PresetBrowserController* owner = GetOwner();
    if (owner == nullptr)
        return {};
    SoundStoreController* store = GetStoreController();
    const std::vector<std::string> subgenres =
        store != nullptr ? store->GetSubgenresController().GetSelectedNames() : std::vector<std::string>();
    return StorePackQueries::BuildGenreSelectionClause(owner->GetModel().GetDatabase(), GetSelectedNames(),
                                                       subgenres, separator);
}

} // namespace Ondrel::JuceOndrelLib
