#pragma once

#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class VelocityCurvePopupItem;

// What one opening of the velocity-curve profile menu shares with its entries.
struct ProfileMenuContext {
    juce::PopupMenu menu;
    std::string userFolder; // relative to the resources
    std::vector<std::unique_ptr<VelocityCurvePopupItem>> entries; // entry id - 1 = index
    bool mDeleteRequested = false;
    juce::Font font;
    juce::Colour hoverColour;
    juce::Colour textColour;
    juce::Colour browserTextColour;
    int entryHeight = 0;

    ProfileMenuContext();
    ~ProfileMenuContext();
};

// One profile of the menu, named after it: the name, and for a user profile a
// delete glyph whose press (beyond 93 % of the width) asks for the removal of
// its file. The current profile is drawn on the lightened hover colour.
class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent {
public:
    static constexpr const char* kDeleteGlyph = "\xee\xa4\x85"; // U+E905 of the icon font
    static constexpr double kDeleteZone = 0.93;

    VelocityCurvePopupItem(const std::string& name, ProfileMenuContext& context, bool isUserProfile, bool isSelected);

    void mouseDown(const juce::MouseEvent& e) override;
    void PaintContent(juce::Graphics& g) override;

    // Each channel c becomes trunc(255 - (255 - c) x 0.8333333), alpha kept.
    static juce::Colour Lightened(juce::Colour colour);

    bool IsUserProfile() const { return mIsUserProfile; }
    bool IsSelected() const { return mIsSelected; }
    // Set by tests and tools; the menu tells it otherwise.
    bool mForcedHighlight = false;

private:
    bool IsHighlighted() const;

    juce::Font mIconFont;
    bool mIsUserProfile;
    bool mIsSelected;
    juce::Colour mSelectedTextColour;
    ProfileMenuContext* mMenuContext;
};

} // namespace Ondrel::JuceOndrelLib
