#pragma once

#include "SoundStore/FilterStoreController.h"

namespace Ondrel::JuceOndrelLib {

// The store's subgenre filter. Its lists show the subgenres of the selected
// genres and of the genres of the selected subgenres, so a selected subgenre
// stays listed when its genre is not selected.
class FilterSubgenresController : public FilterStoreController {
public:
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    void RefreshViews() override;
    // What the lists show (RefreshViews); empty without a store controller.
    std::vector<std::string> GetShownSubgenres() const;
};

} // namespace Ondrel::JuceOndrelLib
