// The soft knob's attributes: parsers, the attribute map, the XML reading and the slots.
#include "widgets/sliders/views/SoftKnob.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/FontOrDefault.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <climits>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using Node = rapidxml::xml_node<char>;
// Marks a colour that has not been set. Tests compare the full ARGB value and not the alpha, so
// 0x00000000 counts as a given colour although it is just as transparent.
constexpr juce::uint32 kUnset = 0x00FFFFFFu;

// The readings of one node with its style, in the knob's kinds.
class Reader {
public:
    // Keeps only pointers and a reference, so it must not outlive the reading of the node. The
    // methods look at the node together with its style and leave the choice of fallback to the
    // caller.
    Reader(const Node* node, const Node* style, DeclarativeUI::SShared& shared)
        : mNode(node), mStyle(style), mShared(shared)
    {
    }
    float Float(const char* name, float current) const
    {
        return XMLUtils::GetAttribute<float>(name, mNode, mStyle, mShared.mNumericConstants, current, FLT_MAX);
    }
    int Int(const char* name, int current) const
    {
        return XMLUtils::GetAttribute<int>(name, mNode, mStyle, mShared.mNumericConstants, current, INT_MAX);
    }
    bool Bool(const char* name, bool absent) const
    {
        // Callers choose what absence means: passing the member keeps its present value, passing
        // false resets it on each reading.
        return XMLUtils::GetOptionalBoolAttribute(name, mNode, mStyle, mShared.mNumericConstants).value_or(absent);
    }
    // Only when present.
    bool Colour(const char* name, juce::Colour& member) const
    {
        // An absent attribute leaves member untouched and gives false, which lets callers tell
        // absence from a given colour and apply their own fallback.
        const auto colour = AColour::GetOptionalColourAttribute(name, mNode, mStyle, mShared);
        if (colour)
            member = *colour;
        return colour.has_value();
    }
    std::string Text(const char* name, const std::string& absent) const
    {
        return XMLUtils::GetAttributeString(mShared, name, mNode, mStyle, absent);
    }
    bool Has(const char* name) const { return XMLUtils::GetAttribute(name, mNode, mStyle) != nullptr; }

private:
    const Node* mNode;
    const Node* mStyle;
    DeclarativeUI::SShared& mShared;
};

// The ten settings of one centre outline; prefix is "center-outline", "center-outer-outline" or "center-extra-outline".
void ReadOutline(const Reader& read, const std::string& prefix, SoftKnob::CenterOutline& outline, bool gradientDefault,
                 bool hoverFromColour)
{
    const auto name = [&prefix](const char* suffix) { return prefix + suffix; };
    // The bare prefix is the attribute name of the width, so center-outline sets the width and
    // center-outline-contrast the contrast. Numbers and colours keep their present values when
    // absent, whereas the two flags go back to their defaults.
    outline.width = read.Float(prefix.c_str(), outline.width);
    outline.contrast = read.Float(name("-contrast").c_str(), outline.contrast);
    outline.gradient = read.Bool(name("-gradient").c_str(), gradientDefault);
    outline.followValue = read.Bool(name("-gradient-follow-value").c_str(), false);
    outline.gradientSize = read.Float(name("-gradient-size").c_str(), outline.gradientSize);
    outline.gradientAngle = read.Float(name("-gradient-angle").c_str(), outline.gradientAngle);
    read.Colour(name("-gradient-start-color").c_str(), outline.startColour);
    read.Colour(name("-gradient-end-color").c_str(), outline.endColour);
    read.Colour(name("-color").c_str(), outline.colour);
    // Runs after the plain colour has been read, so the hover colour can copy the new value. With
    // hoverFromColour false, an absent hover colour leaves the member as it was.
    if (!read.Colour(name("-hover-color").c_str(), outline.hoverColour) && hoverFromColour)
        outline.hoverColour = outline.colour;
}

// The ten map entries of one outline, in the given order of their suffixes.
void AddOutlineEntries(AttributesMap& map, SoftKnob::CenterOutline SoftKnob::*member, const std::string& prefix,
                       std::initializer_list<const char*> order)
{
    using O = SoftKnob::CenterOutline;
    // The member pointer picks the outline and the field pointer the setting in it, so the same
    // accessors serve all three outlines. Both are captured by value because the accessors stay in
    // the map after this function has returned. Writing an equal value asks for no repaint.
    const auto floatEntry = [&](const std::string& name, float O::*field, float fallback) {
        map.DefAccessors(
            name, [member, field](const SoftKnob& k) { return (k.*member).*field; },
            [member, field](SoftKnob& k, float value) {
                if ((k.*member).*field != value) {
                    (k.*member).*field = value;
                    k.RepaintWholePaintingArea();
                }
            },
            fallback);
    };
    const auto boolEntry = [&](const std::string& name, bool O::*field, bool fallback) {
        map.DefAccessors(
            name, [member, field](const SoftKnob& k) { return (k.*member).*field; },
            [member, field](SoftKnob& k, bool value) {
                if ((k.*member).*field != value) {
                    (k.*member).*field = value;
                    k.RepaintWholePaintingArea();
                }
            },
            fallback);
    };
    const auto colourEntry = [&](const std::string& name, juce::Colour O::*field) {
        map.DefAccessors(
            name, [member, field](const SoftKnob& k) { return (k.*member).*field; },
            [member, field](SoftKnob& k, juce::Colour value) {
                if ((k.*member).*field != value) {
                    (k.*member).*field = value;
                    k.RepaintWholePaintingArea();
                }
            },
            juce::Colour(kUnset));
    };
    // Has to agree with the gradientDefault that SetSpecificAttributes passes to ReadOutline: true
    // for center-outline, false for the other two.
    const bool gradientDefault = prefix == "center-outline";
    // The copy into a std::string makes the tests below compare text rather than pointers. A
    // suffix that none of them knows ends up as the hover colour, so a new setting needs its own
    // branch before the last else.
    for (const std::string suffix : order) {
        const std::string name = prefix + suffix;
        if (suffix.empty())
            floatEntry(name, &O::width, 0.0f);
        else if (suffix == "-contrast")
            floatEntry(name, &O::contrast, 0.1f);
        else if (suffix == "-gradient")
            boolEntry(name, &O::gradient, gradientDefault);
        else if (suffix == "-gradient-follow-value")
            boolEntry(name, &O::followValue, false);
        else if (suffix == "-gradient-size")
            floatEntry(name, &O::gradientSize, 1.0f);
        else if (suffix == "-gradient-angle")
            floatEntry(name, &O::gradientAngle, 0.0f);
        else if (suffix == "-gradient-start-color")
            colourEntry(name, &O::startColour);
        else if (suffix == "-gradient-end-color")
            colourEntry(name, &O::endColour);
        else if (suffix == "-color")
            colourEntry(name, &O::colour);
        else
            colourEntry(name, &O::hoverColour);
    }
}

} // namespace

juce::Font SoftKnob::LookUpFont(const std::string& name)
{
    return GetFontOrDefault(name);
}

// Accepts three exact, case-sensitive texts and throws for everything else, the empty text
// included. The context opens the message, so the reader can tell which element was wrong. Serves
// center-shadow-position and center-position alike.
SoftKnob::CenterShadowPosition SoftKnob::ParseCenterShadowPosition(const std::string& text, const std::string& context)
{
    if (text == "under-everything")
        return CenterShadowPosition::UnderEverything;
    if (text == "over-outlines")
        return CenterShadowPosition::OverOutlines;
    if (text == "over-outlines-ring")
        return CenterShadowPosition::OverOutlinesRing;
    throw CException(context + ": unknown center-shadow-position : '" + text + "'", __FILE__, __LINE__);
}

// Follows the same rules for the two ring shadows. SetSpecificAttributes supplies "all" for an
// absent attribute, so only a given text can fail there.
SoftKnob::RingShadowPosition SoftKnob::ParseRingShadowPosition(const std::string& text, const std::string& context)
{
    if (text == "all")
        return RingShadowPosition::All;
    if (text == "foreground")
        return RingShadowPosition::Foreground;
    if (text == "background")
        return RingShadowPosition::Background;
    throw CException(context + ": unknown ring shadow position : '" + text + "'", __FILE__, __LINE__);
}

// One set colour out of the three is enough. The result is stored rather than worked out on
// demand; the map's setters for these colours and SetSpecificAttributes refresh it. A centre
// colour of 0x00000000 still gives a centre, since only kUnset counts as missing.
void SoftKnob::UpdateHasCenter()
{
    mHasCenter = mCenterColour.getARGB() != kUnset || mCenterHoverColour.getARGB() != kUnset ||
                 mCenterValueColour.getARGB() != kUnset;
}

const AttributesMap& SoftKnob::GetAttributesMap() const
{
    // Created once for the class, on top of the slider's map. The defaults here are declared
    // separately from the fallbacks in SetSpecificAttributes, so changing one does not change the
    // other.
    static const AttributesMap map = [this] {
        AttributesMap m("softknob", ISlider::GetAttributesMap());
        const juce::Colour unset(kUnset);
        m.DefReadWrite("angle", &SoftKnob::mAngle, 2.6703539f);
        m.DefReadWrite("radius", &SoftKnob::mRadius, 1.0f);
        m.DefReadWrite("ring-thickness", &SoftKnob::mRingThickness, 0.4f);
        m.DefReadWrite("ring-rounded-corners", &SoftKnob::mRingRoundedCorners, false);
        m.DefReadWrite("ring-discrete", &SoftKnob::mRingDiscrete, false);
        m.DefReadWrite("ring-discrete-nb-values", &SoftKnob::mDiscreteCount, 0);
        m.DefReadWrite("ring-discrete-values-radius", &SoftKnob::mDiscreteDotSize, 10.0);
        m.DefReadWrite("ring-outline-thickness", &SoftKnob::mRingOutlineThickness, 0.0f);
        m.DefReadWrite("ring-outline-3D", &SoftKnob::mRingOutline3D, false);
        m.DefReadWrite("ring-outline-color", &SoftKnob::mRingOutlineColour, juce::Colour(0xFF808080u));
        m.DefReadWrite("inner-ring-thickness", &SoftKnob::mInnerRingThickness, 0.133f);
        m.DefReadWrite("show-span-outline", &SoftKnob::mSpanOutline, false);
        m.DefReadWrite("span-glow", &SoftKnob::mSpanGlow, 0.0f);
        m.DefReadWrite("span-hover-glow", &SoftKnob::mSpanHoverGlow, 0.0f);
        m.DefReadWrite("value-marker-width", &SoftKnob::mValueMarkerWidth, 0.03f);
        m.DefReadWrite("value-marker-rounded", &SoftKnob::mValueMarkerRounded, false);
        m.DefReadWrite("bipolar", &SoftKnob::mBipolar, false);
        m.DefReadWrite("center-size", &SoftKnob::mCenterSize, 0.0f);
        // The three colours that decide the centre: the flag follows, no repaint.
        const auto centreColour = [&m, unset](const char* name, juce::Colour SoftKnob::*member) {
            // A plain read-write entry would change the colour and leave mHasCenter stale.
            m.DefAccessors(
                name, [member](const SoftKnob& k) { return k.*member; },
                [member](SoftKnob& k, juce::Colour value) {
                    k.*member = value;
                    k.UpdateHasCenter();
                },
                unset);
        };
        centreColour("center-color", &SoftKnob::mCenterColour);
        centreColour("center-hover-color", &SoftKnob::mCenterHoverColour);
        centreColour("center-value-color", &SoftKnob::mCenterValueColour);
        m.DefReadWrite("center-value-min-color", &SoftKnob::mCenterValueMinColour, unset);
        m.DefReadWrite("center-gradient", &SoftKnob::mCenterGradientOn, false);
        m.DefReadWrite("center-value-max-color", &SoftKnob::mCenterValueMaxColour, unset);
        m.DefReadWrite("center-value-thickness", &SoftKnob::mCenterValueThickness, 0.2f);
        m.DefReadWrite("center-value-width", &SoftKnob::mCenterValueWidth, 0.6f);
        m.DefReadWrite("center-value-start", &SoftKnob::mCenterValueStart, 0.0f);
        m.DefReadWrite("center-value-display-as-icon", &SoftKnob::mDisplayAsIcon, false);
        m.DefReadWrite("center-value-icon-text", &SoftKnob::mIconText, std::string());
        m.DefReadWrite("center-value-icon-color", &SoftKnob::mIconColour, unset);
        m.DefReadWrite("center-value-icon-position", &SoftKnob::mIconPosition, 1.0f);
        m.DefReadWrite("center-text-display", &SoftKnob::mTextDisplay, false);
        m.DefReadWrite("center-text-display-value", &SoftKnob::mTextDisplayValue, false);
        m.DefReadWrite("center-text-value-unit-display", &SoftKnob::mTextValueUnitDisplay, false);
        m.DefReadWrite("center-text-value-display-mapping", &SoftKnob::mTextValueDisplayMapping, true);
        m.DefReadWrite("center-text-auto-rotate", &SoftKnob::mTextAutoRotate, false);
        m.DefReadWrite("center-text", &SoftKnob::mCenterText, std::string());
        m.DefReadWrite("center-text-size", &SoftKnob::mTextSize, 20.0f);
        m.DefReadWrite("center-text-color", &SoftKnob::mTextColour, juce::Colour(0xFFFFFFFFu));
        m.DefReadWrite("rounded-center-value", &SoftKnob::mRoundedCenterValue, false);
        m.DefReadWrite("center-shadow", &SoftKnob::mCenterShadow, false);
        m.DefReadWrite("center-hover-shadow", &SoftKnob::mCenterHoverShadow, false);
        // Lets the map turn text into the enum with the same errors as the XML reading. The two
        // defaults below match the fallback texts used there, under-everything and
        // over-outlines-ring.
        const auto parseCentre = [](const std::string& text, const std::string& context) {
            return ParseCenterShadowPosition(text, context);
        };
        m.DefReadWrite("center-shadow-position", &SoftKnob::mCenterShadowPosition,
                       CenterShadowPosition::UnderEverything, parseCentre);
        m.DefReadWrite("center-position", &SoftKnob::mCenterPosition, CenterShadowPosition::OverOutlinesRing,
                       parseCentre);
        // Both order lists in this method hold the same ten suffixes; they differ in where the two
        // plain colours stand, at the end here and directly after the width below.
        AddOutlineEntries(m, &SoftKnob::mOutline, "center-outline",
                          {"", "-contrast", "-gradient", "-gradient-follow-value", "-gradient-size",
                           "-gradient-angle", "-gradient-start-color", "-gradient-end-color", "-color",
                           "-hover-color"});
        for (const auto& [member, prefix] : {std::pair{&SoftKnob::mOuterOutline, "center-outer-outline"},
                                             std::pair{&SoftKnob::mExtraOutline, "center-extra-outline"}})
            AddOutlineEntries(m, member, prefix,
                              {"", "-color", "-hover-color", "-contrast", "-gradient", "-gradient-follow-value",
                               "-gradient-size", "-gradient-angle", "-gradient-start-color",
                               "-gradient-end-color"});
        m.DefReadWrite("border-hover-color", &SoftKnob::mBorderHoverColour, unset);
        m.DefReadWrite("hover-color-on-ring", &SoftKnob::mHoverColourOnRing, true);
        m.DefReadWrite("max-angle-color", &SoftKnob::mMaxAngleColour, unset);
        m.DefReadWrite("bipolar-side-opacity", &SoftKnob::mBipolarSideOpacity, 1.0f);
        m.DefReadWrite("shadow-color", &SoftKnob::mShadowColour, juce::Colour(0x90000000u));
        m.DefReadWrite("shadow-offset-x-factor", &SoftKnob::mShadowOffsetX, 4.0f);
        m.DefReadWrite("shadow-offset-y-factor", &SoftKnob::mShadowOffsetY, 4.0f);
        m.DefReadWrite("shadow-hover-color", &SoftKnob::mShadowHoverColour, juce::Colour(0x90000000u));
        const auto parseRing = [](const std::string& text, const std::string& context) {
            return ParseRingShadowPosition(text, context);
        };
        m.DefReadWrite("ring-inner-shadow-position", &SoftKnob::mRingInnerShadowPosition, RingShadowPosition::All,
                       parseRing);
        m.DefReadWrite("ring-drop-shadow-position", &SoftKnob::mRingDropShadowPosition, RingShadowPosition::All,
                       parseRing);
        // Writes go through RingGradientForWriting so that a changed gradient setting gets
        // repainted; reads use RingGradient.
        Gradient::AddAttributesToMap<SoftKnob>(m, &SoftKnob::RingGradientForWriting, &SoftKnob::RingGradient,
                                               "ring-");
        return m;
    }();
    return map;
}

// The order of the steps matters: several settings fall back to ones read just before, such as the
// hover radius to the radius, and the checks need the values already read. A failed check throws
// at once and leaves what was read so far in the members, so the knob is then only partly set up.
void SoftKnob::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const Reader read(node, style, shared);
    // The length is passed because rapidxml strings need not end in a zero.
    const std::string tag(node->name(), node->name_size());
    const auto fail = [&tag](const std::string& what) { throw CException(tag + ": " + what, __FILE__, __LINE__); };

    mAngle = read.Float("angle", mAngle);
    // The fallback is the angle read on the line before: with angle 2.5 and no left-angle, both
    // members become 2.5.
    mLeftAngle = read.Float("left-angle", mAngle);
    mRadius = read.Float("radius", mRadius);
    mHoverRadius = read.Float("hover-radius", mRadius);
    mRingThickness = read.Float("ring-thickness", mRingThickness);
    mRingGradient.ReadXmlAttributes(node, style, shared, getName().toStdString(), "ring-");

    mRingGradientFit = read.Bool("ring-gradient-fit", mRingGradientFit);
    mRingRoundedCorners = read.Bool("ring-rounded-corners", false);
    mRingDiscrete = read.Bool("ring-discrete", false);
    mDiscreteCount = read.Int("ring-discrete-nb-values", mDiscreteCount);
    mDiscreteDotSize = read.Float("ring-discrete-values-radius", mDiscreteDotSize);
    mRingOutlineThickness = read.Float("ring-outline-thickness", mRingOutlineThickness);
    mRingOutline3D = read.Bool("ring-outline-3D", false);
    read.Colour("ring-outline-color", mRingOutlineColour);
    read.Colour("ring-hover-color", mRingHoverColour);
    // Taken before the sizes are completed below, so a ring thickness of 0 is copied as 0 and the
    // hover pair is completed on its own.
    mHoverRingThickness = read.Float("hover-ring-thickness", mRingThickness);
    mInnerRingThickness = read.Float("inner-ring-thickness", mInnerRingThickness);
    mBipolar = read.Bool("bipolar", false);
    mReverseRingDrawing = read.Bool("reverse-ring-drawing", mReverseRingDrawing);
    if (mBipolar && mReverseRingDrawing)
        fail("bipolar and reverse-ring-drawing can't be used at the same time.");

    mSpanOutline = read.Bool("show-span-outline", false);
    mSpanGlow = read.Float("span-glow", 0.0f);
    mSpanHoverGlow = read.Float("span-hover-glow", mSpanGlow);
    mValueMarkerWidth = read.Float("value-marker-width", mValueMarkerWidth);
    mValueMarkerRounded = read.Bool("value-marker-rounded", mValueMarkerRounded);

    mSpanMin = read.Float("background-value-span-min", mSpanMin);
    if (mSpanMin < 0.0f || mSpanMin >= 1.0f)
        fail("value of background-value-span-min should be in [0;1[");
    mSpanMax = read.Float("background-value-span-max", mSpanMax);
    if (mSpanMax <= 0.0f || mSpanMax > 1.0f)
        fail("value of background-value-span-max should be in ]0;1]");
    // Reached with each end inside its own range, which is not enough: 0.2 and 0.8 pass, while 0.6
    // and 0.4, or two equal values, are refused in the else branch. A NaN also ends there, since
    // the range tests above and this comparison are all false for it.
    if (mSpanMax > mSpanMin) {
        // The 3D outline accepts the full span only, so even 0 to 0.99 throws.
        if (mRingOutline3D && (mSpanMin != 0.0f || mSpanMax != 1.0f))
            fail("ring-outline-3D needs the whole background span (background-value-span-min 0 and "
                 "background-value-span-max 1)");
    } else {
        fail("value of background-value-span-min should be strictly less than value of background-value-span-max");
    }

    read.Colour("center-color", mCenterColour);
    mCenterGradientOn = read.Bool("center-gradient", false);
    mCenterGradient.ReadXmlAttributes(node, style, shared, getName().toStdString(), "center-");
    read.Colour("center-hover-color", mCenterHoverColour);
    // The test is on the value and not on the attribute: a hover colour already in the member
    // survives a reading without the attribute, and the centre colour is copied only while none is
    // set. The copy has to follow the reading of center-color. If both are missing, both stay
    // unset.
    if (mCenterHoverColour.getARGB() == kUnset)
        mCenterHoverColour = mCenterColour;

    read.Colour("center-value-color", mCenterValueColour);
    // Here the absence of the attribute alone decides, so an older minimum or maximum colour is
    // overwritten. With only center-value-color given, all three members end up equal.
    if (!read.Colour("center-value-min-color", mCenterValueMinColour))
        mCenterValueMinColour = mCenterValueColour;
    if (!read.Colour("center-value-max-color", mCenterValueMaxColour))
        mCenterValueMaxColour = mCenterValueColour;
    mCenterValueThickness = read.Float("center-value-thickness", mCenterValueThickness);
    mCenterValueWidth = read.Float("center-value-width", mCenterValueWidth);
    mCenterValueStart = read.Float("center-value-start", mCenterValueStart);

    mTextDisplay = read.Bool("center-text-display", mTextDisplay);
    mTextDisplayValue = read.Bool("center-text-display-value", mTextDisplayValue);
    mTextValueUnitDisplay = read.Bool("center-text-value-unit-display", mTextValueUnitDisplay);
    mTextValueDisplayMapping = read.Bool("center-text-value-display-mapping", mTextValueDisplayMapping);
    mTextAutoRotate = read.Bool("center-text-auto-rotate", mTextAutoRotate);
    mTextSize = read.Float("center-text-size", mTextSize);
    read.Colour("center-text-color", mTextColour);
    // Text and icon both use kIconFont by default; center-text-font changes the text's font only.
    mTextFont = LookUpFont(read.Text("center-text-font", kIconFont));
    // Falls back to the empty text, so a reading without the attribute clears an earlier text.
    mCenterText = read.Text("center-text", {});

    mDisplayAsIcon = read.Bool("center-value-display-as-icon", false);
    read.Colour("center-value-icon-color", mIconColour);
    mIconFont = LookUpFont(kIconFont);
    mIconText = read.Text("center-value-icon-text", "\xEE\xA4\x93");
    mIconSize = read.Float("center-value-icon-size", mIconSize);
    mIconPosition = read.Float("center-value-icon-position", mIconPosition);
    mHitTestRadius = read.Float("hittest-radius", mHitTestRadius);
    mRoundedCenterValue = read.Bool("rounded-center-value", mRoundedCenterValue);

    // 0 stands for a size that was not given, here and in the loop below, so an explicit 0 is
    // treated the same way. The hover size starts from the normal one before either is completed.
    mCenterSize = read.Float("center-size", 0.0f);
    mHoverCenterSize = read.Float("hover-center-size", mCenterSize);
    // Needs the three centre colours in their final state, so it follows their reading and
    // fallbacks.
    UpdateHasCenter();
    // Ring and centre fill 0.94 of the radius unless both are given.
    for (const auto& [thickness, size] :
         {std::pair{&mRingThickness, &mCenterSize}, std::pair{&mHoverRingThickness, &mHoverCenterSize}}) {
        // The normal and the hover pair are completed separately. Thickness 0.3 without a size
        // gives size 0.64; size 0.5 with thickness 0 gives thickness 0.44; with both at 0 they
        // become 0.4 and 0.54. If both are non-zero nothing changes, whatever their sum. A hover
        // thickness of 0.2 with no sizes given gets a hover size of 0.74.
        if (*size == 0.0f) {
            if (*thickness == 0.0f)
                *thickness = 0.4f;
            *size = 0.94f - *thickness;
        } else if (*thickness == 0.0f) {
            *thickness = 0.94f - *size;
        }
    }

    // Only this outline has its gradient on by default and lets its hover colour follow its plain
    // colour; for the other two an absent hover colour changes nothing.
    ReadOutline(read, "center-outline", mOutline, true, true);
    ReadOutline(read, "center-outer-outline", mOuterOutline, false, false);
    ReadOutline(read, "center-extra-outline", mExtraOutline, false, false);

    mCenterShadow = read.Bool("center-shadow", false);
    mCenterHoverShadow = read.Bool("center-hover-shadow", mCenterShadow);
    // The fallback texts are valid ones, so an absent attribute does not throw while a misspelled
    // one does.
    mCenterShadowPosition = ParseCenterShadowPosition(read.Text("center-shadow-position", "under-everything"), tag);
    mCenterPosition = ParseCenterShadowPosition(read.Text("center-position", "over-outlines-ring"), tag);
    read.Colour("shadow-color", mShadowColour);
    mShadowOffsetX = read.Float("shadow-offset-x-factor", mShadowOffsetX);
    mShadowOffsetY = read.Float("shadow-offset-y-factor", mShadowOffsetY);
    mCenterShadowSize = read.Float("center-shadow-size", mCenterShadowSize);
    // Follows the reading of shadow-color, so that without a colour of its own the hover shadow
    // takes the current normal one.
    if (!read.Colour("shadow-hover-color", mShadowHoverColour))
        mShadowHoverColour = mShadowColour;
    read.Colour("border-hover-color", mBorderHoverColour);
    mHoverColourOnRing = read.Bool("hover-color-on-ring", mHoverColourOnRing);
    read.Colour("max-angle-color", mMaxAngleColour);
    mBipolarSideOpacity = read.Float("bipolar-side-opacity", mBipolarSideOpacity);

    // The texture and its alpha are read only when noise is on; otherwise the noise members are
    // left as they are.
    if (read.Bool("center-noise", false)) {
        mCenterNoise = true;
        const auto* texture = XMLUtils::GetAttribute("center-noise-texture", node, style);
        // A missing texture has to throw here, because the next statement dereferences the
        // pointer.
        XMLUtils::ThrowIfAttributeMissing(texture, __FILE__, __LINE__, "center-noise-texture", {});
        // Constants in the path are replaced before it is stored; the explicit length again covers
        // text without a closing zero.
        SetImagePath("center-noise-texture",
                     shared.ReplaceConstants(std::string(texture->value(), texture->value_size())));
        mCenterNoiseAlpha = read.Float("center-noise-alpha", 1.0f);
    }
    mFeaturesInterceptCenter = read.Bool("features-intercept-center", false);
    mRingInnerShadowPosition = ParseRingShadowPosition(read.Text("ring-inner-shadow-position", "all"), tag);
    mRingDropShadowPosition = ParseRingShadowPosition(read.Text("ring-drop-shadow-position", "all"), tag);
    // The prefix keeps the attributes of the three shadows apart.
    mRingInnerShadow.ReadFromXml("ring-inner-", node, style, shared);
    mRingDropShadow.ReadFromXml("ring-drop-", node, style, shared);
    mCenterValueDropShadow.ReadFromXml("center-value-drop-", node, style, shared);
}

Gradient& SoftKnob::RingGradientForWriting()
{
    // The repaint is asked for before the caller has written anything, which works because JUCE
    // collects repaint requests and paints later. Each call costs a repaint even if the value
    // stays the same, so code that only reads should use RingGradient.
    RepaintWholePaintingArea();
    return mRingGradient;
}

// Registers a slot when it is asked for by name and returns true for the names handled here. Other
// names go to SmartComponent, whose answer is returned. The slots capture this, so they may be
// called only while the knob exists.
bool SoftKnob::RegisterSlotImpl(const std::string& name)
{
    using DeclarativeUI::e_void_int;
    using DeclarativeUI::e_void_string;
    using TextSlot = std::function<void(const std::string&)>;
    const auto colourSlot = [this](std::initializer_list<juce::Colour SoftKnob::*> members) {
        // The list is copied into a vector because an initializer_list refers to a temporary array
        // that is gone by the time the slot runs.
        return TextSlot([this, targets = std::vector<juce::Colour SoftKnob::*>(members)](const std::string& text) {
            // Read once before any member is written, so text that makes the parsing throw leaves
            // the targets as they were.
            const juce::Colour colour = ColourFromSlotText(text);
            // SetCenterValueColor passes three targets, so the minimum and maximum colours change
            // together with the main one and none of them keeps an older colour.
            for (auto member : targets)
                this->*member = colour;
            RepaintWholePaintingArea();
        });
    };
    if (name == "SetCenterText")
        RegisterSlot(name, e_void_string, TextSlot([this](const std::string& text) {
                         mCenterText = text;
                         RepaintWholePaintingArea();
                     }));
    else if (name == "ShowSpanOutline")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int on) {
                         // Any non-zero number, negative ones included, turns the outline on.
                         mSpanOutline = on != 0;
                         RepaintWholePaintingArea();
                     }));
    else if (name == "SetRingHoverColor")
        RegisterSlot(name, e_void_string, colourSlot({&SoftKnob::mRingHoverColour}));
    else if (name == "SetCenterTextColor")
        RegisterSlot(name, e_void_string, colourSlot({&SoftKnob::mTextColour}));
    else if (name == "SetBorderHoverColor")
        RegisterSlot(name, e_void_string, colourSlot({&SoftKnob::mBorderHoverColour}));
    else if (name == "SetCenterValueColor")
        RegisterSlot(name, e_void_string,
                     colourSlot({&SoftKnob::mCenterValueColour, &SoftKnob::mCenterValueMinColour,
                                 &SoftKnob::mCenterValueMaxColour}));
    else if (name == "SetCenterOuterOutlineColor")
        RegisterSlot(name, e_void_string, TextSlot([this](const std::string& text) {
                         // The colour sits inside the outline structure, which a pointer to a
                         // colour member of SoftKnob cannot reach, so this slot and the next are
                         // written out instead of using colourSlot.
                         mOuterOutline.colour = ColourFromSlotText(text);
                         RepaintWholePaintingArea();
                     }));
    else if (name == "SetCenterOuterOutlineHoverColor")
        RegisterSlot(name, e_void_string, TextSlot([this](const std::string& text) {
                         mOuterOutline.hoverColour = ColourFromSlotText(text);
                         RepaintWholePaintingArea();
                     }));
    else
        return DeclarativeUI::SmartComponent::RegisterSlotImpl(name);
    return true;
}

} // namespace Ondrel::JuceOndrelLib
