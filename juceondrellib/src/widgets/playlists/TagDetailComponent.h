#pragma once

#include "widgets/buttons/Button.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

// One tag of the tag list: its name as text, its colour icon (a circle for
// the current tag, a small square otherwise) and, in edit mode, the switch
// that shows whether the tag is listed in the menu. The list sets the
// display fields at each layout. Message thread only.
class TagDetailComponent : public Button {
public:
    static constexpr juce::uint32 kHiddenSwitchColour = 0xFFC4C4C4u;

    explicit TagDetailComponent(const std::string& name) : Button(name, 1) {}

    void PaintContent(juce::Graphics& g) override;

    std::string mTagName;
    std::string mDisplayName;
    std::string mColour;
    bool mShowInMenu = false;
    float mSwitchMargin = 0.0f;
    bool mIsCurrent = false;
    int mIconX = 0;
    bool mEditMode = false;
    juce::Colour mSwitchColour{0u};
};

} // namespace Ondrel::JuceOndrelLib
