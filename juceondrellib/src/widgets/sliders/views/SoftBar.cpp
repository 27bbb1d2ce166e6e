// The soft bar's attributes (XML, attribute map, slots) and its hover zones.
#include "widgets/sliders/views/SoftBar.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;

// An inner size from XML: a width in pixels, or a margin (stored negative), not both.
void ReadInnerSize(const Node* node, const Node* style, const DeclarativeUI::SShared& shared, const char* sizeName,
                   const char* marginName, const std::string& widgetName, float& member)
{
    // Zero stands for "absent" in both reads, so an explicit 0 neither conflicts with the other
    // attribute nor changes the member. A margin of 20 is stored as -20, because the widget's size
    // is needed to turn it into a width; ToFraction does that later.
    const int size = XMLUtils::GetAttribute<int>(sizeName, node, style, shared.mNumericConstants, 0, INT_MAX);
    const int margin = XMLUtils::GetAttribute<int>(marginName, node, style, shared.mNumericConstants, 0, INT_MAX);
    if (size != 0 && margin != 0)
        throw CException(std::string("Can't have both ") + sizeName + " and " + marginName + " for slider " +
                             widgetName,
                         __FILE__, __LINE__);
    if (size != 0)
        member = static_cast<float>(size);
    else if (margin != 0)
        member = -static_cast<float>(margin);
}

// A pixel width (or a negative margin) as a fraction of the widget's size; fractions stay.
float ToFraction(float value, float size)
{
    // With a size of 200, a width of 50 becomes 0.25, and a margin of -20 becomes 180 pixels and
    // then 0.9. The margin is the total of both sides, as the inner rectangle is centred. Values
    // from 0 to 1 count as fractions already, so 1 means the full size and not one pixel.
    const float converted = value < 0.0f ? value + size : value;
    if (value < 0.0f || converted > 1.0f)
        return converted > 1.0f && size > 0.0f ? converted / size : converted;
    return value;
}

} // namespace

// Serves both shadow positions, from the XML and from the attribute map; the context is put in
// front of the error text.
SoftBar::ShadowPosition SoftBar::ParseShadowPosition(const std::string& text, const std::string& context)
{
    if (text == "all")
        return ShadowPosition::All;
    if (text == "foreground")
        return ShadowPosition::Foreground;
    if (text == "background")
        return ShadowPosition::Background;
    throw CException(context + ": unknown shadow position : '" + text + "'", __FILE__, __LINE__);
}

const AttributesMap& SoftBar::GetAttributesMap() const
{
    // Built once, on the first call, and shared by all instances, which works because the entries
    // hold member pointers and not addresses inside one slider.
    static const AttributesMap map = [this] {
        AttributesMap m("softbar", ISlider::GetAttributesMap());
        const auto parsePosition = [](const std::string& text, const std::string& context) {
            return ParseShadowPosition(text, context);
        };
        m.DefReadWrite("inner-width", &SoftBar::mInnerWidth, 1.0f);
        m.DefReadWrite("inner-height", &SoftBar::mInnerHeight, 1.0f);
        m.DefReadWrite("bipolar", &SoftBar::mBipolar, false);
        m.DefReadWrite("bipolar-equal-thickness", &SoftBar::mBipolarEqualThickness, false);
        m.DefReadWrite("bar-hover-color", &SoftBar::mBarHoverColour, juce::Colour(kNoColour));
        m.DefReadWrite("center-color", &SoftBar::mCenterColour, juce::Colour(kNoColour));
        m.DefReadWrite("inner-center", &SoftBar::mInnerCenter, false);
        m.DefReadWrite("center-thickness", &SoftBar::mCenterThickness, 1.0f);
        m.DefReadWrite("full-position", &SoftBar::mFullPosition, true);
        m.DefReadWrite("span-thickness", &SoftBar::mSpanThickness, 1.0f);
        m.DefReadWrite("border-hover-color", &SoftBar::mBorderHoverColour, juce::Colour(kNoColour));
        m.DefReadWrite("hover-behavior", &SoftBar::mHoverBehavior, 0);
        m.DefReadWrite("reverse-bar-drawing", &SoftBar::mReverseBarDrawing, false);
        m.DefReadWrite("bar-inner-shadow-position", &SoftBar::mInnerShadowPosition, ShadowPosition::All,
                       parsePosition);
        m.DefReadWrite("bar-drop-shadow-position", &SoftBar::mDropShadowPosition, ShadowPosition::All,
                       parsePosition);
        ShadowEffect::AddAttributesToMapImpl(m, &SoftBar::mDropShadow, "bar-");
        ShadowEffect::AddAttributesToMapImpl(m, &SoftBar::mInnerShadow, "bar-");
        return m;
    }();
    return map;
}

void SoftBar::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const std::string name = getName().toStdString();
    // From here until UpdateAfterChildrenLoading the two inner sizes may hold pixels or negative
    // margins, so nothing should compute geometry from them in between.
    ReadInnerSize(node, style, shared, "inner-width", "margin-width", name, mInnerWidth);
    ReadInnerSize(node, style, shared, "inner-height", "margin-height", name, mInnerHeight);

    // The member's present value is the fallback, so a missing attribute keeps the default from
    // the class. The booleans below work differently: a missing one is set to the value given in
    // the call.
    const auto readFloat = [&](const char* attribute, float& member) {
        member = XMLUtils::GetAttribute<float>(attribute, node, style, constants, member, FLT_MAX);
    };
    readFloat("marker-size", mMarkerSize);
    readFloat("main-param-handle-size", mMainParamHandleSize);
    readFloat("span-thickness", mSpanThickness);
    readFloat("span-gap", mSpanGap);
    const auto readBool = [&](const char* attribute, bool absent) {
        return XMLUtils::GetOptionalBoolAttribute(attribute, node, style, constants).value_or(absent);
    };
    mBipolar = readBool("bipolar", false);
    mBipolarEqualThickness = readBool("bipolar-equal-thickness", false);
    mFullPosition = readBool("full-position", true);
    mInnerCenter = readBool("inner-center", false);
    readFloat("center-thickness", mCenterThickness);
    for (const auto& [attribute, member] : {std::pair{"bar-hover-color", &mBarHoverColour},
                                            std::pair{"center-color", &mCenterColour},
                                            std::pair{"border-hover-color", &mBorderHoverColour}}) {
        // Without the attribute the member is left alone, so it stays at the "not set" colour and
        // painting falls back to the normal one.
        if (const auto colour = AColour::GetOptionalColourAttribute(attribute, node, style, shared))
            *member = *colour;
    }
    mHoverBehavior = XMLUtils::GetAttribute<int>("hover-behavior", node, style, constants, 0, INT_MAX);
    mReverseBarDrawing = readBool("reverse-bar-drawing", false);
    // The length is passed along because rapidxml names need not end in a zero. Errors about
    // shadow positions thus name the XML element, while those about inner sizes name the widget.
    const std::string tag(node->name(), node->name_size());
    mInnerShadowPosition =
        ParseShadowPosition(XMLUtils::GetAttributeString(shared, "bar-inner-shadow-position", node, style, "all"), tag);
    mDropShadowPosition =
        ParseShadowPosition(XMLUtils::GetAttributeString(shared, "bar-drop-shadow-position", node, style, "all"), tag);
    mInnerShadow.ReadFromXml("bar-inner-", node, style, shared);
    mDropShadow.ReadFromXml("bar-drop-", node, style, shared);
    // Kept as a plain pointer for SetForegroundGradientColour, which parses colour stops long
    // after loading; the shared object has to live as long as that slot can be called.
    mShared = &shared;
}

// Runs after the base step, with the widget's size at hand. From then on the inner sizes are
// fractions and follow later resizes by themselves; a second run leaves values from 0 to 1 as they
// are.
void SoftBar::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    mInnerWidth = ToFraction(mInnerWidth, static_cast<float>(getWidth()));
    mInnerHeight = ToFraction(mInnerHeight, static_cast<float>(getHeight()));
}

// Registers a slot when its name is asked for and returns true; names not listed here are passed
// on, and the result of that call is returned.
bool SoftBar::RegisterSlotImpl(const std::string& name)
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_string;
    using TextSlot = std::function<void(const std::string&)>;
    // Makes the handler for a colour slot from a member pointer. Text that doesn't parse stores
    // the "not set" colour, so such a text clears the colour instead of keeping the old one.
    const auto colourSlot = [this](juce::Colour SoftBar::*member) {
        return TextSlot([this, member](const std::string& text) {
            this->*member = ColourFromSlotText(text);
            RepaintWholePaintingArea();
        });
    };
    if (name == "ShowSpanOutline") {
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int on) {
                         mSpanOutline = on != 0;
                         RepaintWholePaintingArea();
                     }));
    } else if (name == "SetBorderHoverColor") {
        RegisterSlot(name, e_void_string, colourSlot(&SoftBar::mBorderHoverColour));
    } else if (name == "SetCenterColor") {
        RegisterSlot(name, e_void_string, colourSlot(&SoftBar::mCenterColour));
    } else if (name == "SetForegroundGradientColor") {
        RegisterSlot(name, e_void_string,
                     TextSlot([this](const std::string& text) { SetForegroundGradientColour(text); }));
    } else {
        return DeclarativeUI::SmartComponent::RegisterSlotImpl(name);
    }
    return true;
}

// Parses into a local list first, so a failure is logged and leaves the old stops and the picture
// untouched.
void SoftBar::SetForegroundGradientColour(const std::string& text)
{
    std::vector<ColourStop> stops;
    try {
        stops = Gradient::ParseColourStops(text, mShared);
    } catch (const std::exception& error) {
        OLOG("gui", CLog::kError, "Error on parsing gradient color ", text, " : ", error.what());
        return;
    }
    // Only the stops are replaced; SetBarFill uses them only while the foreground's gradient is
    // switched on.
    Foreground().GetGradientForWriting().colourStops = std::move(stops);
    RepaintWholePaintingArea();
}

// --- mouse --------------------------------------------------------------------------------

bool SoftBar::InterceptMouseEvent(int /*kind*/, const juce::MouseEvent& /*e*/, ParamId& id)
{
    // Outside the bar zone the id is left as the caller passed it. UpdateHoverZone relies on this
    // when it asks with the zone set to None.
    if (mHoverZone == HoverZone::Bar)
        id = GetMainParamId();
    return false;
}

void SoftBar::mouseMove(const juce::MouseEvent& e)
{
    ISlider::mouseMove(e);
    Guarded("mouseMove", [&] { UpdateHoverZone(e); });
}

void SoftBar::mouseExit(const juce::MouseEvent& e)
{
    ISlider::mouseExit(e);
    // Set directly and not through SetHoverZone, so the repaint happens even when the zone was
    // None already.
    mHoverZone = HoverZone::None;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    RepaintWholePaintingArea();
}

// Finds which parameter the mouse would grab, makes it the current one and derives the zone from
// it. Without another parameter the inner rectangle decides; with one, the main handle, if it has
// a size, takes precedence over it.
void SoftBar::UpdateHoverZone(const juce::MouseEvent& e)
{
    const ParamId main = GetMainParamId();
    ParamId other = main;
    // Only the features may move the id: the bar's own zone is left out of the question.
    const HoverZone kept = mHoverZone;
    // With Bar left in place, InterceptMouseEvent would set the id back to the main parameter, and
    // a second parameter could not be found while the mouse comes from the bar.
    mHoverZone = HoverZone::None;
    InterceptMouseEvent(kMove, e, other);
    // Restored before SetHoverZone, which compares against the real old zone to decide whether
    // cursor and picture must change.
    mHoverZone = kept;

    const juce::Point<float> position = e.position;
    // Rounds the area outwards to whole pixels, with the right and bottom edges excluded: an area
    // from 10.4 to 89.6 accepts 10 up to, but not including, 90.
    const auto inside = [&position](const juce::Rectangle<float>& area) {
        const float left = std::floor(area.getX());
        const float top = std::floor(area.getY());
        return position.x >= left && position.y >= top && position.x < std::ceil(area.getRight()) &&
               position.y < std::ceil(area.getBottom());
    };
    HoverZone zone = HoverZone::None;
    if (other == main) {
        zone = inside(GetGeometry().inner) ? HoverZone::Bar : HoverZone::None;
        // The main parameter becomes current even when the mouse is outside the inner rectangle
        // and the zone is None.
        SetCurrentParamId(main);
    } else if (mMainParamHandleSize <= 0.0f) {
        zone = HoverZone::Secondary;
        SetCurrentParamId(other);
    } else {
        // The handle lies at the main parameter's value, with its size scaled like the drawing. On
        // it the main parameter wins, beside it the other one.
        const juce::Rectangle<float> handle =
            GetValueRect(GetDisplayValue(main), mMainParamHandleSize * GetScale());
        const bool onHandle = handle.contains(position);
        zone = onHandle ? HoverZone::Bar : HoverZone::Secondary;
        SetCurrentParamId(onHandle ? main : other);
    }
    SetHoverZone(zone);
}

void SoftBar::SetHoverZone(HoverZone zone)
{
    // Mouse moves inside one zone end here, without a repaint for each of them.
    if (zone == mHoverZone)
        return;
    mHoverZone = zone;
    // The resize cursor follows the drag direction and appears only over a second parameter; a
    // blocked mouse keeps the normal cursor.
    if (zone == HoverZone::Secondary && !IsMouseBlocked())
        setMouseCursor(IsHorizontal() ? juce::MouseCursor::LeftRightResizeCursor
                                      : juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);
    RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
