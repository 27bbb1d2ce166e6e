#pragma once

#include "SoundStore/FilterStoreController.h"

namespace Ondrel::JuceOndrelLib {

// The store's genre filter: the genres of the packs the search finds, in the
// database's order. Its selection, together with the subgenre filter's,
// narrows the pack lists; a genre with a selected subgenre of its own is
// narrowed to that subgenre.
class FilterGenresController : public FilterStoreController {
public:
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    // The genres keep the database's order.
    void SortItems(std::vector<std::string>& items) const override;
    // The subgenre selection goes with the genre selection.
    void ClearSelection(bool notify) override;
    // The subgenre lists follow the genre lists.
    void RefreshViews() override;
    // A genre picked alone drops the subgenres of the previous one.
    void OnSingleSelection() override;
    // One parenthesised list of alternatives over the genres and subgenres.
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const override;
};

} // namespace Ondrel::JuceOndrelLib
