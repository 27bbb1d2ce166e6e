/*
 * Writes one fixed table of labels, widths and indents into a caller's column list, so that the
 * callers share the same layout.
 */
#include "widgets/soundstore/StoreColumns.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace Ondrel::JuceOndrelLib {

namespace {

struct StoreColumn {
    const char* label;
    float width;
    float indent;
};

// The widths are fractions of one: 0.28 + 3 * 0.24 = 1.0.
constexpr std::array<StoreColumn, kStoreColumnCount> kColumns{{
    {"Name", 0.28f, 0.005f},
    {"Designer", 0.24f, 0.0f},
    {"Instrument", 0.24f, 0.0f},
    {"Type", 0.24f, 0.0f},
}};

} // namespace

void ApplyStoreColumns(std::vector<ResultListColumn>& columns)
{
    // The shorter of table and list ends the loop, so further entries keep their values.
    for (std::size_t i = 0; i < kColumns.size() && i < columns.size(); ++i) {
        ResultListColumn& column = columns[i];
        column.options = {kColumns[i].label};
        column.selectedOption = 0;
        column.text = kColumns[i].label;
        column.widthRatio = kColumns[i].width;
        column.textIndentRatio = kColumns[i].indent;
        column.justification = juce::Justification::centredLeft;
    }
}

} // namespace Ondrel::JuceOndrelLib
