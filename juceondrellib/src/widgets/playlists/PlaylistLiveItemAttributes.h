#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

namespace Ondrel::JuceOndrelLib {

class Button;
namespace DeclarativeUI {
class SShared;
}

// The row style of the live playlist's song and preset columns: colours of
// the toggled and untoggled rows, the hover overlay, the row height and the
// text inset (both before scaling).
class PlaylistLiveItemAttributes {
public:
    static constexpr int kDefaultItemHeight = 60;

    // The six attributes from the node, else from its "predefined-style";
    // a missing one keeps its value. Errors throw Ondrel::CException.
    void Read(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // Styles one row at the drawing scale.
    void ApplyTo(Button& row, float scale) const;
    int RowHeight(float scale) const { return static_cast<int>(scale * static_cast<float>(mItemHeight)); }
    // The text height of a row of that height.
    static float FontHeight(int rowHeight);

    juce::Colour mTextColourActive{0u};
    juce::Colour mTextColourInactive{0u};
    juce::Colour mBackgroundColourActive{0u};
    juce::Colour mHoverColour{0u};
    int mItemHeight = kDefaultItemHeight;
    int mTextXPos = 0;
};

} // namespace Ondrel::JuceOndrelLib
