#pragma once

#include "SmartFilledController.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The preset types: listed in the catalogue's type order; its condition
// carries the subtypes' condition too, so that a type with a selected
// subtype is narrowed to that subtype.
class FilterTypesController : public SmartFilledController {
public:
    // The order the browser lists types in: the catalogue's instrument type
    // order, or for an effect the effect table's (which has no order of its own).
    static const std::vector<std::string>& TypeOrder();

    // Keeps the names of the type order, in that order, whatever the sort setting.
    void SortItems(std::vector<std::string>& items) const override;
    // The subtype lists follow the types.
    void RefreshViews() override;
    // A new type by a plain click: the subtype selection starts again.
    void OnSingleSelection() override;
    // (type_v2=<key> OR ... OR subtype_v2=<key>), a type with a selected
    // subtype left to that subtype.
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const override;
    // The first selected type in set order; empty when none.
    std::string GetFirstSelectedType() const;
};

} // namespace Ondrel::JuceOndrelLib
