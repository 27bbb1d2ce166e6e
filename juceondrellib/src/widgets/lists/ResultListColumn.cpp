/*
 * Turns the columns' width ratios into pixel positions, left to right, starting after the left
 * padding.
 */
#include "widgets/lists/ResultListColumn.h"

namespace Ondrel::JuceOndrelLib {

int ResultListPadding(int width, float paddingRatio)
{
    return static_cast<int>(static_cast<float>(width) * paddingRatio);
}

void LayOutResultListColumns(std::vector<ResultListColumn>& columns, int width, float paddingRatio)
{
    const int pad = ResultListPadding(width, paddingRatio);
    const float usable = static_cast<float>(width - 2 * pad);
    int x = pad;
    for (ResultListColumn& column : columns) {
        // At width 400 and padding 0.025, pad is 10 and usable 380; a 0.5 column spans 190 and the
        // next starts at 200.
        const int w = static_cast<int>(column.widthRatio * usable);
        const int indent = static_cast<int>(column.textIndentRatio * usable);
        column.x = x;
        column.width = w;
        column.textX = x + indent;
        column.textWidth = w - indent;
        x += w;
    }
}

} // namespace Ondrel::JuceOndrelLib
