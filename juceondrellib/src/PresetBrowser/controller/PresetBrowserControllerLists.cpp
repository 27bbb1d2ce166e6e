// The characteristics the filter views and menus offer, grouped by their
// characteristic type: those carried by presets of this plug-in's kind, and
// the standard names of the kind that no preset carries yet.
#include "PresetBrowserController.h"

#include "Catalogue/CharacteristicsTable.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/database/queries/PresetSqlFragments.h"

#include <algorithm>
#include <initializer_list>

namespace Ondrel::JuceOndrelLib {
namespace {

// Appends each row's characteristic to its type's list; rows with a NULL
// column are passed over.
int AppendCharacteristicRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    if (columnCount < 2 || texts[0] == nullptr || texts[1] == nullptr)
        return 0;
    (*static_cast<PresetBrowserController::CharacteristicsByType*>(user))[texts[1]].emplace_back(texts[0]);
    return 0;
}

} // namespace

PresetBrowserController::CharacteristicsByType PresetBrowserController::GetCharacteristicsByType()
{
    const CharacteristicsTable::Table& standard =
        mIsEffect ? CharacteristicsTable::Effects() : CharacteristicsTable::Instruments();
    if (mPresetManager != nullptr && mPresetManager->IsSoundDesignMode())
        return CharacteristicsByType(standard.begin(), standard.end());

    // The effect ids are catalogue numbers, never outside text.
    std::string effects;
    for (const std::string& id : InstrumentCatalogue::GetEffectIds())
        effects += (effects.empty() ? "" : ",") + id;
    SqlStatement statement(PresetSql::SelectCharacteristics + PresetSql::JoinCharacteristicPresets + " WHERE i.key_id " +
                           (mIsEffect ? "" : " NOT") + " IN (" + effects + ")" + " ORDER BY c.name == ");
    statement.Bind(std::string(PresetTaxonomy::VintageFactoryBank));
    statement += " DESC, LOWER(c.name) ASC";
    CharacteristicsByType result;
    mModel.GetDatabase().execute(statement, AppendCharacteristicRow, &result);

    for (const auto& [type, names] : standard) {
        if (names.empty())
            continue;
        std::vector<std::string>& list = result[type];
        for (const std::string& name : names)
            if (std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
    }
    return result;
}

bool PresetBrowserController::HasActiveFilters() const
{
    return mTypesController.GetSelectedCount() >= 2 || HasActiveFiltersExceptTypes();
}

bool PresetBrowserController::HasActiveFiltersExceptTypes() const
{
    for (const SmartFilledController* category :
         std::initializer_list<const SmartFilledController*>{&mPacksController, &mSubtypesController,
                                                             &mCharacteristicsController, &mVariationsController,
                                                             &mDesignersController, &mArtistsController})
        if (category->GetSelectedCount() > 0)
            return true;
    return !mModel.Settings().searchText.empty();
}

std::vector<std::string> PresetBrowserController::GetCharacteristicNames()
{
    std::vector<std::string> names;
    for (const auto& [type, list] : GetCharacteristicsByType())
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

IPlaylistController* PresetBrowserController::GetPlaylistController() const
{
    return mPlaylistController.get();
}

} // namespace Ondrel::JuceOndrelLib
