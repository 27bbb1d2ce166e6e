// The button from its GUI XML node: creation and the appliers of the readers' records.
#include "widgets/buttons/Button.h"

#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

// "is-icon" or "switch" as a boolean with constants; false when absent.
bool FlagAttribute(const char* name, const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    // The style is looked up as well, so a flag can come from the node or from its
    // "predefined-style".
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    return XMLUtils::GetOptionalBoolAttribute(name, node, style, shared.mNumericConstants).value_or(false);
}

// JUCE's limits of a font height.
float FontHeight(float height)
{
    return juce::jlimit(0.1f, 10000.0f, height);
}

} // namespace

std::unique_ptr<Button> Button::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                       DeclarativeUI::SShared& shared)
{
    // The toggle mode is a constructor argument, so the record is read before the button exists.
    // The icon part comes last, because SetIconAttributes lays its fixed hover fill and background
    // over what SetToggleAttributes has set.
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    auto button = std::make_unique<Button>(name, rec.mToggleMode);
    button->SetToggleAttributes(rec);
    button->ReadIconAndSwitch(node, shared, "icon-button");
    return button;
}

void Button::ReadIconAndSwitch(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                               std::string_view iconTag)
{
    // The tag is compared by its stored length, since a rapidxml name need not end in a null. Tag
    // or flag is enough: with the "icon-button" that Create passes, such a node needs no
    // "is-icon".
    if (std::string_view(node->name(), node->name_size()) == iconTag || FlagAttribute("is-icon", node, shared))
        SetIconAttributes(GetIconAttribute(node, shared));
    if (FlagAttribute("switch", node, shared)) {
        SwitchAttribute knob;
        GetSwitchAttribute(node, shared, knob);
        SetSwitchAttributes(knob);
    }
}

void Button::SetToggleAttributes(const ButtonAttributes& rec)
{
    const std::pair<const char*, const std::string*> images[] = {{"img-on", &rec.mImgOn},
                                                                 {"img-off", &rec.mImgOff},
                                                                 {"img-hover-on", &rec.mImgHoverOn},
                                                                 {"img-hover-off", &rec.mImgHoverOff},
                                                                 {"img-disable", &rec.mImgDisable}};
    // An empty path means that the image is not given and is skipped. A path that cannot be loaded
    // ends the creation with an exception.
    for (const auto& [key, path] : images)
        if (!path->empty() && !SetImagePath(key, *path))
            throw CException("Can't find image for button " + getName().toStdString(), "SetToggleAttributes",
                             __LINE__);
    // Comes after the loop, because the size is taken from the "img-on" image set there.
    SetSizeFromImage("img-on");

    mClickOnMouseDown = rec.mTrigOnMouseDown;
    mTextColoursSet = true;
    mTextColours[1] = rec.mTextColourActive;
    ApplyStateTextColour(mToggleState);
    ApplyHoverTextColour(mToggleState); // with the hover colours held before this call
    mTextColourHover = rec.mTextColourHover;
    mTextColourHoverActive = rec.mTextColourHoverActive;

    mBgColoursSet = true;
    mBgColourActive = rec.mBgColourActive;
    // A button that is off just stores the active background; one that is on has to show it now.
    if (mToggleState) {
        Background().SetColour(mBgColourActive);
        // mHoverActiveColour is assigned further down, so the value held before this call decides
        // here. When it is unset, the hover fill takes the active background.
        SetHoverFill(mHoverActiveColour != kUnsetColour ? mHoverActiveColour : mBgColourActive);
    }

    mBorderColoursSet = true;
    mBorderColourActive = rec.mBorderColourActive;
    // Runs with the new active border colour but with the hover border colours held before this
    // call.
    UpdateStateColours(mToggleState);
    mBorderColourHover = rec.mBorderColourHover;
    mBorderColourHoverActive = rec.mBorderColourHoverActive;

    mTextActive = rec.mTextActive;
    if (mToggleState)
        SetText(mTextActive);
    mIconTextActive = rec.mIconTextActive;
    mRightClickOnly = rec.mRightClickOnly;
    mLeftClickOnly = rec.mLeftClickOnly;
    mHoverActiveColour = rec.mHoverActiveColour;
    mTextGlowActive = rec.mTextGlowActive;
    Text().SetGlowOn(mToggleState);
    mHoverText = rec.mHoverText;
    mFxStates = rec.mFxStates;
}

void Button::SetIconAttributes(const IconAttribute& rec)
{
    mHasIcon = true;
    mIconText = rec.mIconText;
    mIconFontName = rec.mIconFontName;
    mIconLayout = rec.mLayout;
    // Must be set before SetIconFont, which reads this field as a font height: 18 gives a height
    // of 18.
    mIconLayout.mIconFontRatio = rec.mIconFontSize; // pixels until loading
    mIconLayout.mAutoIconFontSize = true;
    SetIconFont(mIconFontName);

    ApplyIconLook(false);
}

// With false, the icon look is written over whatever is set. With true, it fills in just the
// corner flags, hover colour and background that are missing, so values named by the common
// attributes survive, and the disable colour is left as it is.
void Button::ApplyIconLook(bool onlyUnset)
{
    if (!onlyUnset || GetCornerFlags() == 0)
        SetCornerFlags(kAllSides);
    if (!onlyUnset || !GetHoverDrawable().Background().GetOwnColour())
        SetHoverFill(juce::Colour(0x44FFFFFFu));
    if (!onlyUnset || !Background().GetOwnColour())
        Background().SetColour(juce::Colour(0xFF000000u));
    if (!onlyUnset)
        mDisableColour = juce::Colour(0x80FFFFFFu);
}

void Button::SetWidgetAttributes(const rapidxml::xml_node<char>*, const rapidxml::xml_node<char>*,
                                 DeclarativeUI::SShared&)
{
    // The common attributes are read after creation and unset what they do not name.
    if (mHasIcon)
        ApplyIconLook(true);
}

void Button::SetIconFont(const std::string& fontName)
{
    mIconFontName = fontName;
    juce::Font font;
    try {
        font = AFont::GetInstance()->GetFont(fontName);
    } catch (const CException& error) {
        // A missing font leaves the default one: the glyph shows as whatever it maps to.
        OLOG("gui", CLog::kError, error.what());
    }
    // A ratio of 0 or less stands for no size and takes the height of the text font. The result
    // then passes the limits of FontHeight, so 0.05 would become 0.1.
    const float ratio = mIconLayout.mIconFontRatio;
    font.setHeight(FontHeight(ratio > 0.0f ? ratio : Text().GetFont().getHeight()));
    mIconFont = font;
    UpdateIconLayout();
}

} // namespace Ondrel::JuceOndrelLib
