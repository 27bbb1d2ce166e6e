/*
 * Lists the types in catalogue order and keeps the subtypes controller in step with them. A
 * refresh here also refreshes the subtype lists, and a single selection clears the subtype
 * selection. The filter condition joins both categories with OR, so a type must step aside once
 * one of its real subtypes is chosen.
 */
#include "FilterTypesController.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Catalogue/PresetTaxonomy.h"
#include "Catalogue/TypeSubtypeTable.h"
#include "FilterSubtypesController.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

std::vector<std::string> EffectTypeOrder()
{
    std::vector<std::string> order;
    for (const auto& entry : TypeSubtypeTable::Effects())
        order.push_back(entry.first);
    return order;
}

} // namespace

const std::vector<std::string>& FilterTypesController::TypeOrder()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::string> effects = EffectTypeOrder();
    return InstrumentCatalogue::OwnIsEffect() ? effects : PresetTaxonomy::InstrumentTypeOrder();
}

void FilterTypesController::SortItems(std::vector<std::string>& items) const
{
    std::vector<std::string> ordered;
    for (const std::string& type : TypeOrder())
        if (std::find(items.begin(), items.end(), type) != items.end())
            ordered.push_back(type);
    items = std::move(ordered);
}

void FilterTypesController::RefreshViews()
{
    SmartFilledController::RefreshViews();
    // Comes after the types' own refresh; the subtype lists are built from this controller's items
    // and selection.
    if (PresetBrowserController* owner = GetOwner())
        owner->GetSubtypesController().RefreshViews();
}

void FilterTypesController::OnSingleSelection()
{
    if (PresetBrowserController* owner = GetOwner()) {
        FilterSubtypesController& subtypes = owner->GetSubtypesController();
        subtypes.SetSelectedNames({}, false);
        subtypes.SetCurrentIndex(0);
    }
}

std::string FilterTypesController::GetFirstSelectedType() const
{
    return mSelection.empty() ? std::string() : *mSelection.begin();
}

SqlStatement FilterTypesController::FilterCategoryCondition(const std::string& separator, std::string& joins) const
{
    std::vector<std::string> types = GetSelectedNames();
    PresetBrowserController* owner = GetOwner();
    if (owner == nullptr)
        return BuildKeysCondition(separator, types);
    const FilterSubtypesController& subtypes = owner->GetSubtypesController();
    // A type whose first selected subtype is a real one gives way to it.
    const auto narrowed = [&subtypes](const std::string& type) {
        // The first selected subtype in list order decides. If it is "All", the type keeps its own
        // condition; if it is a real one, the type is dropped, since OR with the whole type would
        // let all its presets back in.
        for (const std::string& subtype : subtypes.GetSubtypesOfType(type))
            if (subtypes.IsSelected(subtype))
                return !(subtype == kAllItem && subtypes.HasAllItem());
        return false;
    };
    types.erase(std::remove_if(types.begin(), types.end(), narrowed), types.end());
    const SqlStatement typeCondition = BuildKeysCondition(separator, types);
    const SqlStatement subtypeCondition = subtypes.FilterCategoryCondition(" OR ", joins);
    if (typeCondition.Empty())
        return subtypeCondition;
    if (subtypeCondition.Empty())
        return typeCondition;
    // Both lists share one pair of parentheses.
    const std::string& left = typeCondition.Text();
    const std::string& right = subtypeCondition.Text();
    SqlValues values = typeCondition.Values();
    values.insert(values.end(), subtypeCondition.Values().begin(), subtypeCondition.Values().end());
    // Cuts the closing parenthesis of the left text and the opening one of the right: "(a=?)" and
    // "(b=?)" give "(a=? OR b=?)". Both texts must therefore be wrapped in parentheses, and the
    // values follow in the same left to right order.
    return SqlStatement(left.substr(0, left.size() - 1) + " OR " + right.substr(1), std::move(values));
}

} // namespace Ondrel::JuceOndrelLib
