#pragma once

#include "xml/XmlForward.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/buttons/ButtonFeature.h"

namespace Ondrel::JuceOndrelLib {

class AttributesMap;
namespace DeclarativeUI {
class SShared;
}

// A second text, the icon, beside the button's own text: six looks ("icon-",
// "icon-hover-", "icon-disable-" and their "-active-" forms) inheriting from
// the button's text, coloured like the text of the same state
// ("icon-linked-text-colors"), and laid out with the text as one centred group
// on a side ("icon-auto-position", l by default; 0 lays nothing out) with a
// gap ("icon-auto-position-padding", 10 unscaled pixels).
class WithIcon : public ButtonFeature {
public:
    // The rectangles of the icon and of the text.
    struct Layout {
        juce::Rectangle<float> icon;
        juce::Rectangle<float> text;
    };
    // The group on the side within a W x H button; the measured rectangles
    // stay for a side that is none of t, b, l, r.
    static Layout ComputeLayout(ADrawable::Sides side, float width, float height,
                                const juce::Rectangle<float>& measuredIcon, const juce::Rectangle<float>& measuredText,
                                float gap);

    static void AddAttributesToMap(AttributesMap& map);
    // Errors throw Ondrel::CException.
    void SetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       DeclarativeUI::SShared& shared);
    // The colour link and the layout, before every paint.
    void BeforePaint();
    void PaintContent(juce::Graphics& g);

    // The icon look of the button's state: disabled before hovered, active ones while on.
    TextDrawable& GetCurrentIcon();
    // The text part of the button's current look.
    TextDrawable& GetCurrentText();

    TextDrawable& GetIcon() { return mIcon; }
    bool GetLinkedTextColors() const { return mLinkedTextColors; }
    ADrawable::Sides GetAutoPosition() const { return mAutoPosition; }
    float GetAutoPositionPadding() const { return mAutoPositionPadding; }

private:
    void LinkParents();
    void LayOut();

    bool mLinkedTextColors = true;
    ADrawable::Sides mAutoPosition = ADrawable::kLeft;
    float mAutoPositionPadding = 10.0f;
    TextDrawable mIcon;
    TextDrawable mIconHover;
    TextDrawable mIconDisable;
    TextDrawable mIconActive;
    TextDrawable mIconHoverActive;
    TextDrawable mIconDisableActive;
};

} // namespace Ondrel::JuceOndrelLib
