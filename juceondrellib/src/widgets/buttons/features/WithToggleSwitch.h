#pragma once

#include "xml/XmlForward.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/effects/ShadowEffect.h"
#include "widgets/buttons/ButtonFeature.h"

namespace Ondrel::JuceOndrelLib {

class AttributesMap;
namespace DeclarativeUI {
class SShared;
}

// A knob painted over the button's body that sits at one side while the
// button is off ("switch-pos", left by default) and at another while it is on
// ("switch-active-pos", right), inset by the margin that centres it across;
// six looks ("switch-", "switch-hover-", "switch-disable-" and their
// "-active-" forms) and an optional drop shadow ("switch-drop-shadow...").
class WithToggleSwitch : public ButtonFeature {
public:
    WithToggleSwitch();

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       DeclarativeUI::SShared& shared);
    void LayoutChildren();
    void PaintContent(juce::Graphics& g);

    // Places the knob at the side within a W x H button (its size kept).
    static void PlaceKnob(ADrawable& knob, ADrawable::Sides side, float width, float height);
    // The look painted now: disabled before hovered, the active ones while on.
    ADrawable& GetCurrentKnob();

    ADrawable& GetSwitch() { return mSwitch; }
    ADrawable& GetSwitchActive() { return mSwitchActive; }
    ADrawable::Sides GetSwitchPos() const { return mSwitchPos; }
    ADrawable::Sides GetSwitchActivePos() const { return mSwitchActivePos; }
    const ShadowEffect& GetDropShadow() const { return mDropShadow; }

private:
    ADrawable mSwitch;
    ADrawable mSwitchHover;
    ADrawable mSwitchDisable;
    ADrawable mSwitchActive;
    ADrawable mSwitchHoverActive;
    ADrawable mSwitchDisableActive;
    ADrawable::Sides mSwitchPos = ADrawable::kLeft;
    ADrawable::Sides mSwitchActivePos = ADrawable::kRight;
    DropShadowEffect mDropShadow;
};

} // namespace Ondrel::JuceOndrelLib
