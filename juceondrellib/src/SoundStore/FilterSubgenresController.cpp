/*
 * Lists the subgenres that belong to the current genre and subgenre selections. GetShownSubgenres
 * collects the genres concerned and asks the store for each one's subgenres; RefreshViews hands
 * the result to the views in place of the base class's refresh.
 */
#include "SoundStore/FilterSubgenresController.h"

#include "SoundStore/SoundStoreController.h"
#include "SoundStore/StorePackQueries.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

SqlStatement FilterSubgenresController::BuildMatchingNamesQuery(const SqlStatement& /*joins*/,
                                                                const SqlStatement& where, const std::string& alias,
                                                                const SqlStatement& extraColumns,
                                                                const std::string& prefix) const
{
    return SqlStatement(prefix) + StorePackQueries::BuildSubgenreNamesQuery(alias, extraColumns, where);
}

// With genre A selected and a selected subgenre of genre B, the list holds A's subgenres and then
// B's, so the selected subgenre stays visible although B is not selected.
std::vector<std::string> FilterSubgenresController::GetShownSubgenres() const
{
    SoundStoreController* store = GetStoreController();
    if (store == nullptr)
        return {};
    // The selected genres, then the genres of selected subgenres not among them.
    std::vector<std::string> genres = store->GetGenresController().GetSelectedNames();
    for (const std::string& subgenre : GetSelectedNames()) {
        const std::optional<std::string> genre = store->GetGenreOfSubgenre(subgenre);
        // A genre is added once, or its subgenres would be listed twice; a subgenre without a
        // known genre adds nothing.
        if (genre && std::find(genres.begin(), genres.end(), *genre) == genres.end())
            genres.push_back(*genre);
    }
    std::vector<std::string> shown;
    for (const std::string& genre : genres) {
        const std::vector<std::string> subgenres = store->GetSubgenresOfGenre(genre);
        shown.insert(shown.end(), subgenres.begin(), subgenres.end());
    }
    return shown;
}

void FilterSubgenresController::RefreshViews()
{
    if (GetStoreController() == nullptr)
        return;
    // The base class's RefreshViews is not called, so the refresh is counted here.
    CountViewRefresh();
    const std::vector<std::string> shown = GetShownSubgenres();
    ForEachView([&shown](SimpleFilledComponent& view) { view.SetItemNames(shown, false, true); });
}

} // namespace Ondrel::JuceOndrelLib
