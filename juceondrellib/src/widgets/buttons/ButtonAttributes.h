#pragma once

#include "xml/XmlForward.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// Transparent white: the "unset" value of every colour of the buttons.
inline const juce::Colour kUnsetColour{0x00FFFFFFu};

// Where a button's icon glyph goes and how big it is.
struct ButtonIconLayout {
    // Icon font height over the button width; 0 or less: not given (a pixel size until loading).
    float mIconFontRatio = 0.0f;
    // x and w as fractions of the width, y and h of the height (pixels until loading when given in XML).
    juce::Rectangle<float> mIconBounds;
    float mIconMarginBefore = -1.0f; // -1: not given
    float mIconMarginAfter = -1.0f;  // -1: not given
    float mTextMarginAfter = 0.0f;   // unscaled pixels
    bool mVerticalIcon = false;
    bool mTextBeforeIcon = false;
    bool mIconMarginsRelative = true; // false: the margins are still pixels
    bool mAutoIconLayout = true;      // false: the XML gave the box
    float mIconRotation = 0.0f;       // radians
    bool mAutoIconFontSize = true;
};

// The sliding knob a button may draw.
struct ButtonSwitch {
    bool mIsSwitch = false;
    float mSwitchWidth = 0.0f; // unscaled pixels
    float mSwitchHeight = 0.0f;
    juce::Colour mSwitchColour = kUnsetColour;
    juce::Colour mSwitchInactiveColour = kUnsetColour;
    bool mSwitchInactiveColourSet = false;
    unsigned mSwitchPosition = 4;       // side when off (left)
    unsigned mSwitchPositionActive = 8; // side when on (right)
    float mSwitchShadowRadius = 0.0f;   // 0: no shadow
    juce::Colour mSwitchShadowColour{0x80000000u};
    float mSwitchShadowX = 0.0f;
    float mSwitchShadowY = 0.0f;
    float mSwitchBorderThickness = 0.0f;
    juce::Colour mSwitchBorderColour = kUnsetColour;
};
using SwitchAttribute = ButtonSwitch;

// Whether one graphic effect is on while the button is off and while it is on.
struct ButtonFxState {
    uint8_t whenOff = 1;
    uint8_t whenOn = 1;
};

// The toggle part of a button node.
struct ButtonAttributes {
    std::string mImgOn, mImgHoverOn, mImgOff, mImgDisable, mImgHoverOff;
    uint8_t mToggleMode = 1; // 1 bistable, 0 monostable
    bool mTrigOnMouseDown = false;
    bool mRightClickOnly = false;
    bool mLeftClickOnly = false;
    juce::Colour mTextColourActive = kUnsetColour;
    juce::Colour mTextColourHover = kUnsetColour;
    juce::Colour mTextColourHoverActive = kUnsetColour;
    juce::Colour mBgColourActive = kUnsetColour;
    juce::Colour mBorderColourActive = kUnsetColour;
    juce::Colour mBorderColourHover = kUnsetColour;
    juce::Colour mBorderColourHoverActive = kUnsetColour;
    juce::Colour mHoverActiveColour = kUnsetColour;
    std::string mTextActive;
    std::string mIconTextActive;
    std::string mHoverText;
    bool mTextGlowActive = false;
    std::vector<ButtonFxState> mFxStates;
};

// The icon part of a button node.
struct IconAttribute {
    bool mIsIcon = true;
    std::string mIconText;
    std::string mIconFontName = "fontawesome-webfont.ttf";
    float mIconFontSize = 0.0f; // pixels; 0: not given
    ButtonIconLayout mLayout;
};

// Readers of a button node (attributes on the node, else on its
// "predefined-style"); configuration errors throw Ondrel::CException.
ButtonAttributes GetToggleAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
IconAttribute GetIconAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
// Fills rec from the "switch" attributes; rec keeps what the node leaves out.
void GetSwitchAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared, SwitchAttribute& rec);

} // namespace Ondrel::JuceOndrelLib
