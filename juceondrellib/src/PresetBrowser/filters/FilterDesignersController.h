#pragma once

#include "SmartFilledController.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The sound designers: the most credited first; those credited with fewer
// than kMinimumPresets presets in the whole database are left out.
class FilterDesignersController : public SmartFilledController {
public:
    static constexpr int32_t kMinimumPresets = 15;

    // Counts every designer's presets first.
    void UpdateItems(const SqlStatement& query, bool pruneSelection) override;
    // The counted designers with enough presets, most credited first, then
    // the listed names the count does not know, in list order.
    void SortItems(std::vector<std::string>& items) const override;

private:
    std::vector<std::pair<std::string, int32_t>> mPresetCounts;
};

} // namespace Ondrel::JuceOndrelLib
