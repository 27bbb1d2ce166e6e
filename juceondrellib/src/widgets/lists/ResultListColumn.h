#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
namespace DeclarativeUI {
class SmartComponent;
}

// One column of a result list and of its header. The owner fills the first
// part; LayOutResultListColumns computes the geometry.
struct ResultListColumn {
    Button* sortButton = nullptr;                  // not owned; may be absent
    Button* choiceButton = nullptr;                // not owned; may be absent
    DeclarativeUI::SmartComponent* label = nullptr; // not owned; may be absent
    bool ascending = true;
    unsigned selectedOption = 0;
    std::string text;
    std::vector<std::string> options;
    float widthRatio = 0.0f;  // share of the usable width
    float textIndentRatio = 0.0f; // where the text starts, as a share of the usable width
    int justification = 0;    // juce::Justification flags
    int width = 0;
    int x = 0;
    int textX = 0;
    int textWidth = 0;
};

// Places the columns side by side over width, less a padding of
// trunc(width × paddingRatio) on both sides.
void LayOutResultListColumns(std::vector<ResultListColumn>& columns, int width, float paddingRatio);

// trunc(width × paddingRatio).
int ResultListPadding(int width, float paddingRatio);

} // namespace Ondrel::JuceOndrelLib
