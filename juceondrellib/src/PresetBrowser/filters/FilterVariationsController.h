#pragma once

#include "SmartFilledController.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// The instruments (variations, shown by their display names); the excluded
// instruments are never listed, and "Multi" alone stands for the presets of
// the preset-library host that use two parts.
class FilterVariationsController : public SmartFilledController {
public:
    static constexpr const char* kMultiItem = "Multi";

    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const override;
    // The image of the instrument an alias names.
    std::string GetItemImagePath(const std::string& name) override;
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const override;
};

} // namespace Ondrel::JuceOndrelLib
