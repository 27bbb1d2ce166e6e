/*
 * Turns the main parameter's value into a line of text and paints it with focus corners, an arrow
 * glyph, value spans, markers and trails. Attributes are read first, then
 * UpdateAfterChildrenLoading fits the text rectangle and prepares the editor. From then on
 * UpdateViewFromModel rebuilds the text through BuildText when the position changes, and the paint
 * methods read the stored members. Typed entry shares mHasFocus, mEditorShown and the global press
 * listener with the code here, so painting and teardown depend on them.
 */
#include "widgets/sliders/views/TextSlider.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "mapping/ArithmeticExpression.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;

// The glyph of "display-arrows" in the instrument's icon font.
const char* const kDefaultArrowIcon = "\xEE\xA9\x8A"; // U+EA4A
// Used when the node and its style name no "arrows-font".
const char* const kDefaultArrowsFont = "Ondrel.ttf";
// More decimals than a float holds say nothing: the text stays short.
constexpr uint32_t kMaxPrintedDecimals = 40;

// The style may be absent, so callers must accept a null result: SetSpecificAttributes tests it
// before it takes "text-for-value" from it.
const rapidxml::xml_node<char>* StyleOf(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
}

} // namespace

// Sees presses on every other component while the slider listens globally.
// The slider's own events reach the slider directly, so they are left out
// here (a global listener that is the event's own component would get them twice).
class TextSlider::GlobalPressListener : public juce::MouseListener {
public:
    explicit GlobalPressListener(TextSlider& owner) : mOwner(owner) {}
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (e.eventComponent != &mOwner)
            mOwner.OtherComponentPressed(e);
    }

private:
    // A plain reference is enough because the slider owns this listener and unregisters it before
    // destroying it.
    TextSlider& mOwner;
};

// JUCE's listener list holds a listener once, so calling this on each press does not make
// OtherComponentPressed run twice.
void TextSlider::StartGlobalListening()
{
    juce::Desktop::getInstance().addGlobalMouseListener(mGlobalListener.get());
}

// Removing a listener that is not registered does nothing, so this may be called whether or not a
// press started the listening.
void TextSlider::StopGlobalListening()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(mGlobalListener.get());
}

TextSlider::TextSlider(const std::string& name, const ISliderAttribute& attribute,
                       DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
    : ISlider(name, attribute, generator, ids),
      mTextEditor(std::make_unique<juce::TextEditor>(juce::String())),
      mGlobalListener(std::make_unique<GlobalPressListener>(*this))
{
    // A text slider shows no value popup unless its node asks for one.
    mTooltipPopup = false;
    mTextEditor->addListener(this);
    // Added without being made visible: the editor stays hidden until ShowTextEditor(true).
    addChildComponent(*mTextEditor);
}

TextSlider::~TextSlider()
{
    // Must run before the members are destroyed, otherwise the desktop would keep a pointer to a
    // deleted listener and call it on the next press anywhere.
    StopGlobalListening();
    mTextEditor->removeListener(this);
}

// Built once, on the first call from whichever slider comes first, and shared by all later calls.
// The lambda may therefore put nothing into the map that belongs to one instance. The defaults
// repeat the member initialisers in the header, so a change to one needs the same change to the
// other.
const AttributesMap& TextSlider::GetAttributesMap() const
{
    static const AttributesMap map = [this] {
        AttributesMap built("textslider", ISlider::GetAttributesMap());
        built.DefReadWrite("display-mapping", &TextSlider::mDisplayMapping, true);
        built.DefReadWrite("display-unit", &TextSlider::mDisplayUnit, false);
        built.DefReadWrite("unit", &TextSlider::mUnit, std::string());
        built.DefReadWrite("precision-displayed", &TextSlider::mPrecisionDisplayed, uint32_t{3});
        built.DefReadWrite("adapt-precision", &TextSlider::mAdaptPrecision, false);
        built.DefReadWrite("span-height", &TextSlider::mSpanHeight, 0.2f);
        built.DefReadWrite("rounded-span", &TextSlider::mRoundedSpan, false);
        built.DefReadWrite("value-marker", &TextSlider::mValueMarker, false);
        return built;
    }();
    return map;
}

void TextSlider::SetSpecificAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style = StyleOf(node, shared);
    const auto& constants = shared.mNumericConstants;
    // Looks an attribute up in the node and its style and falls back on the given value. Passing
    // the member keeps what was set before, passing false resets it.
    const auto flag = [&](const char* name, bool current) {
        return XMLUtils::GetOptionalBoolAttribute(name, node, style, constants).value_or(current);
    };
    const std::string name = getName().toStdString();

    mDisplayMapping = flag("display-mapping", mDisplayMapping);
    // Unit and precision adaptation concern the mapped value, so with the mapping off their
    // attributes are not read and the members keep their values.
    if (mDisplayMapping) {
        mDisplayUnit = flag("display-unit", mDisplayUnit);
        // The presence of "display-unit" decides here, not its value: "unit" given without it is
        // ignored.
        if (XMLUtils::GetAttribute("display-unit", node, style) != nullptr)
            mUnit = XMLUtils::GetAttributeString(shared, "unit", node, style, mUnit);
        mAdaptPrecision = flag("adapt-precision", mAdaptPrecision);
    }
    mDisplayParamText = flag("display-param-text", mDisplayParamText);
    mDisplayTooltip = flag("display-tooltip", false);
    // Negative numbers are raised to 0 before the cast, since -1 as an unsigned number would
    // become 4294967295 decimals.
    mPrecisionDisplayed = static_cast<uint32_t>(
        std::max(0, XMLUtils::GetAttribute<int>("precision-displayed", node, style, constants, 3, INT32_MAX)));

    // Every "text-for-value" of the node, else of its style (rapidxml keeps repeated attributes).
    const rapidxml::xml_node<char>* holder =
        node->first_attribute("text-for-value") != nullptr || style == nullptr ? node : style;
    for (auto* a = holder->first_attribute("text-for-value"); a != nullptr; a = a->next_attribute("text-for-value")) {
        const std::string text(a->value(), a->value_size());
        const std::size_t separator = text.find(';');
        // Throwing here stops the reading of the attributes, so those below are not applied. An
        // empty text after the separator is accepted: "0.5;" shows nothing at 0.5.
        if (text.empty() || separator == std::string::npos)
            throw CException("text-for-value attribute malformed in " + name +
                                 ". Should be 'value_in_float;text'.",
                             __FILE__, __LINE__);
        const std::string number = text.substr(0, separator);
        // The part before the first ';' is an expression that may use the numeric constants.
        // "0.5;Half" stores "Half" under 0.5f. BuildText looks the key up by exact float equality
        // with the position, not with the mapped value.
        const auto key = static_cast<float>(ArithmeticExpression(number).Evaluate(constants));
        // Further semicolons belong to the text, so "0.5;a;b" shows "a;b". When a key is repeated
        // the later attribute wins.
        mTextForValue[key] = text.substr(separator + 1);
    }

    // A fraction of the slider's height: 0.2 on a 40 pixel high slider gives a bar of 8 pixels.
    mSpanHeight = XMLUtils::GetAttribute<float>("span-height", node, style, constants, mSpanHeight, FLT_MAX);
    mRoundedSpan = flag("rounded-span", false);
    mBipolarSpanEqualThickness = flag("bipolar-span-equal-thickness", false);
    mValueMarker = flag("value-marker", false);
    mFuzzyMarkerSpan = flag("fuzzy-marker-span", mFuzzyMarkerSpan);
    mKbdEditable = flag("kbd-editable", mKbdEditable);
    // Typing needs the keys: the slider takes the keyboard focus (a press, or Tab).
    setWantsKeyboardFocus(mKbdEditable);

    // The arrow attributes are read just in this case, so a slider without arrows need not give
    // "arrows-color".
    if (flag("display-arrows", false)) {
        mArrowsColour = AColour::GetRequiredColourAttribute("arrows-color", node, style, shared, {});
        // kNoColour stands for "no hover colour"; PaintArrows then uses the normal colour in both
        // states.
        mArrowsHoverColour = AColour::GetOptionalColourAttribute("arrows-hover-color", node, style, shared)
                                 .value_or(juce::Colour(kNoColour));
        // Without this the glyph would keep its old colour when the mouse enters or leaves.
        if (mArrowsHoverColour != juce::Colour(kNoColour))
            SetRepaintOnMouseActivity(true);
        mArrowIcon = XMLUtils::GetAttributeString(shared, "arrow-icon", node, style, kDefaultArrowIcon);
        // A negative size means that the box is as wide as the slider is high, see
        // GetArrowsBoxWidth.
        mArrowsSize = XMLUtils::GetAttribute<float>("arrows-size", node, style, constants, -1.0f, FLT_MAX);
        const std::string font = XMLUtils::GetAttributeString(shared, "arrows-font", node, style, kDefaultArrowsFont);
        try {
            mArrowsFont = AFont::GetInstance()->GetFont(font);
        } catch (const CException& error) {
            // The glyph is decoration: a missing font leaves the default one, the slider is built.
            OLOG("gui", CLog::kError, name, ": arrows-font: ", error.what());
        }
        // Set after the try block, so the arrows are shown even when their font could not be
        // loaded.
        mDisplayArrows = true;
    }
    mTextPrefix = XMLUtils::GetAttributeString(shared, "text-prefix", node, style, mTextPrefix);
    mShowTextEditorOnClick = flag("show-text-editor-on-click", false);
}

// The base class runs first because the comparison below needs the text colours it has set. If the
// hover text already differs from the normal text, "text-color-hover" is not consulted.
void TextSlider::SetWidgetAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                     DeclarativeUI::SShared& shared)
{
    ISlider::SetWidgetAttributes(node, style, shared);
    // A hover text colour given apart from the drawable's own hover look.
    if (GetHoverDrawable().Text().GetColour() != Text().GetColour())
        return;
    const auto hover = AColour::GetOptionalColourAttribute("text-color-hover", node, style, shared);
    if (hover && *hover != juce::Colour(kNoColour)) {
        GetHoverDrawable().Text().SetColour(*hover);
        // The hover colour shows up only if entering and leaving the slider cause a repaint.
        SetRepaintOnMouseActivity(true);
    }
}

float TextSlider::GetArrowsBoxWidth() const
{
    // The default of -1 gives 30 on a 30 pixel high slider and is not scaled again. A size of 10
    // at scale 2 gives 20.
    return mArrowsSize < 0.0f ? static_cast<float>(getHeight()) : GetScale() * mArrowsSize;
}

// Runs once the size, colours and fonts are known, since the editor copies them and the text
// rectangle is cut from the final size.
void TextSlider::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    UpdateMouseCursor();
    SetUpEditor();
    const juce::Rectangle<float> text = GetResolvedRect();
    // With a value marker the text keeps the upper half and the marker text is drawn in the lower
    // one. A height of 41 gives 21, the same height PaintContent uses for the focus corners.
    if (mValueMarker)
        SetRelativeBounds(text.withHeight(0.5f * static_cast<float>(getHeight()) + 0.5f));
    if (mDisplayArrows) {
        // The text ends half an arrow box before the right edge. With a width of 200, a box of 31
        // and a text starting at 5, the half box is cut to 15 and the text becomes 180 wide.
        const float width = static_cast<float>(getWidth()) - static_cast<float>(static_cast<int>(0.5f * GetArrowsBoxWidth())) -
                            GetResolvedRect().getX();
        // The rectangle is read again instead of reusing the copy above, so that a height set for
        // the value marker is not overwritten.
        SetRelativeBounds(GetResolvedRect().withWidth(width));
    }
}

// Returns true for the slots handled here and leaves other names to the base class. The handlers
// capture this, so they must not be called after the slider is gone.
bool TextSlider::RegisterSlotImpl(const std::string& slot)
{
    if (slot == "DisplayMapping") {
        RegisterSlot(slot, DeclarativeUI::e_void_int, std::function<void(int)>([this](int value) {
                         // Zero and negative values switch the mapping off.
                         mDisplayMapping = value > 0;
                         UpdateViewFromModel(GetMainParamId());
                     }));
        return true;
    }
    if (slot == "SetArrowsColor") {
        RegisterSlot(slot, DeclarativeUI::e_void_string,
                     std::function<void(const std::string&)>([this](const std::string& text) {
                         mArrowsColour = ColourFromSlotText(text);
                         // A colour change does not alter the value, so no model update would
                         // bring the repaint.
                         RepaintWholePaintingArea();
                     }));
        return true;
    }
    return ISlider::RegisterSlotImpl(slot);
}

void TextSlider::UpdateMouseCursor()
{
    // The resize cursor tells the user that the value can be dragged up and down, so it has to
    // follow IsActive().
    setMouseCursor(IsActive() ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

void TextSlider::enablementChanged()
{
    // The cursor is not derived again on painting, so it must be refreshed whenever the enablement
    // changes.
    UpdateMouseCursor();
    ISlider::enablementChanged();
}

// --- the displayed text -----------------------------------------------------------------

void TextSlider::UpdateViewFromModel(ParamId id)
{
    // Read before the base class updates, so that the comparison below is with the value shown
    // before this call.
    const float remembered = GetLastDisplayedValue();
    ISlider::UpdateViewFromModel(id);
    const ParamId main = GetMainParamId();
    // The text belongs to the main parameter; updates of the slider's other parameters end here
    // after the base class has handled them.
    if (id != main || main == kNoParamId)
        return;
    const float position = GetDisplayValue(main);
    // Skips formatting and repainting when nothing moved. An empty text does not count as shown,
    // so the first update gets through even if the position equals the remembered one.
    if (position == remembered && !GetText().empty())
        return;
    if (mDisplayTooltip) {
        // The vector is a member kept between calls, so old entries are dropped before the search.
        mTooltipInfos.clear();
        ISlider::GetParamDisplayInfos(mTooltipInfos);
        const auto found = std::find_if(mTooltipInfos.begin(), mTooltipInfos.end(),
                                        [id](const DeclarativeUI::ParamDisplayInfo& info) { return info.paramId == id; });
        // If the main parameter has no entry, the previous text stays.
        if (found != mTooltipInfos.end())
            SetText(found->text);
        RepaintWholePaintingArea();
        return;
    }
    SetText(BuildText(main, position));
    RepaintWholePaintingArea();
}

// The buffer fits the longest case: the largest float has 39 digits before the point, and with a
// sign, the point, 40 decimals and the end mark that makes 82 characters. Raising
// kMaxPrintedDecimals must keep this below 96. With a precision of 3, 0.5 becomes "0.500".
std::string TextSlider::FormatFixed(float value) const
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(std::min(mPrecisionDisplayed, kMaxPrintedDecimals)),
                  static_cast<double>(value));
    return buffer;
}

std::string TextSlider::BuildText(ParamId id, float position)
{
    std::string text;
    // With the mapping off, the fixed texts are not looked at either.
    if (!mDisplayMapping) {
        text = FormatFixed(position);
    } else if (const auto fixed = mTextForValue.find(position); fixed != mTextForValue.end()) {
        text = fixed->second;
    } else {
        DeclarativeUI::IParameterController& controller = GetParameterController(id);
        bool withUnit = false;
        if (mDisplayParamText) {
            text = controller.GetValueText();
        } else if (controller.IsDiscrete()) {
            // An index outside the list reads as an empty text.
            const std::vector<std::string> names = controller.GetItemList();
            const int index = controller.GetItemIndex();
            text = index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)]
                                                                         : std::string();
            withUnit = true;
        } else {
            text = FormatFixed(GetMappedValue(id));
            withUnit = true;
        }
        if (withUnit && mDisplayUnit) {
            // The unit from the attributes takes precedence over the controller's own.
            const std::string unit = mUnit.empty() ? controller.GetUnit() : mUnit;
            if (!unit.empty())
                text += " " + unit;
        }
    }
    return mTextPrefix.empty() ? text : mTextPrefix + text;
}

// The base class goes first so that GetMainParamId() names the new parameter. Its value texts must
// then be analysed again, because TypedPosition would otherwise read typed values by the number
// order of the previous parameter.
void TextSlider::SetMainParamIndex(std::size_t index)
{
    ISlider::SetMainParamIndex(index);
    AnalyseValueTexts();
    UpdateViewFromModel(GetMainParamId());
}

// --- painting -----------------------------------------------------------------------------

void TextSlider::PaintContent(juce::Graphics& g)
{
    // The order is the stacking order: content, corners, arrows, MIDI learn overlay and last the
    // disabled overlay, which covers the others.
    SmartComponent::PaintContent(g);
    const int width = getWidth();
    const int height = getHeight();
    // Rounded up, so a height of 41 gives 21 for the upper half.
    const int h = mValueMarker ? (height + 1) / 2 : height;
    PaintFocusCorners(g, static_cast<float>(width), static_cast<float>(h));
    PaintArrows(g, width, height);
    if (IsActive()) {
        const ParamId main = GetMainParamId();
        // The fill sets no colour of its own: it uses the one g holds after PaintMidiLearnOverlay.
        if (main != kNoParamId && GetMidiAssignable(main).PaintMidiLearnOverlay(g))
            g.fillRect(0, 0, width, h);
    }
    PaintDisabledOverlay(g);
}

// Marks that typing will reach this slider. The marks are left out while the editor is open and
// for rounded backgrounds, whose corners they would not follow.
void TextSlider::PaintFocusCorners(juce::Graphics& g, float w, float h)
{
    if (!mHasFocus || mEditorShown || GetCornerRadius() > 0.0f)
        return;
    // Both arms of a corner use the height, so they stay equal on wide sliders: a height of 40
    // gives arms of 6, and the lower ones start at 34.
    const float c = 0.15f * h;
    juce::Path corners;
    corners.startNewSubPath(0.0f, c);
    corners.lineTo(0.0f, 0.0f);
    corners.lineTo(c, 0.0f);
    // Each corner is a sub-path of its own, otherwise lines would join the corners into a frame.
    corners.startNewSubPath(w - c, 0.0f);
    corners.lineTo(w, 0.0f);
    corners.lineTo(w, c);
    corners.startNewSubPath(w, 0.85f * h);
    corners.lineTo(w, h);
    corners.lineTo(w - c, h);
    corners.startNewSubPath(c, h);
    corners.lineTo(0.0f, h);
    corners.lineTo(0.0f, 0.85f * h);
    g.setColour(Text().GetColour());
    g.strokePath(corners, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void TextSlider::PaintArrows(juce::Graphics& g, int width, int height)
{
    const juce::Colour colour =
        IsHovered() && mArrowsHoverColour != juce::Colour(kNoColour) ? mArrowsHoverColour : mArrowsColour;
    // The default arrow colour is fully transparent, which also means nothing to draw.
    if (!mDisplayArrows || colour.getAlpha() == 0)
        return;
    // The length is passed in bytes, as fromUTF8 expects, not in characters.
    const juce::String icon = juce::String::fromUTF8(mArrowIcon.data(), static_cast<int>(mArrowIcon.size()));
    // A glyph wider than the box widens it, so it is not cut at the right edge.
    const int w = static_cast<int>(std::max(mArrowsFont.getStringWidthFloat(icon), GetArrowsBoxWidth()));
    g.setColour(colour);
    g.setFont(mArrowsFont);
    g.drawText(icon, width - w, 0, w, height, juce::Justification::left, false);
}

// Bars start at the middle and stand 1 pixel above the bottom edge; the sign of the length gives
// the side. With W 102, H 40 and a span height of 0.2, a length of 0.5 gives x 51, y 31, width 25,
// height 8, and -0.5 gives x 26 with the same width.
std::vector<juce::Rectangle<float>> TextSlider::GetSpanRects(float length, bool bipolar) const
{
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    std::vector<juce::Rectangle<float>> rects;
    const auto bar = [&](float thickness, float signedLength) {
        // Rounded ends need a radius on both sides, so the bar starts r before the middle and a
        // length of 0 still gives a dot. In the example above, r is 4, x is 47 and the width is
        // 29.
        const float r = mRoundedSpan ? thickness / 2.0f : 0.0f;
        const float l = (W / 2.0f - 1.0f - 2.0f * r) * signedLength;
        rects.emplace_back(W / 2.0f - r + std::min(l, 0.0f), H - thickness - 1.0f, std::fabs(l) + 2.0f * r,
                           thickness);
    };
    bar(mSpanHeight * H, length);
    // The mirrored bar is half as thick unless equal thickness is asked for, 4 instead of 8
    // pixels, but both rest on the same bottom line.
    if (bipolar)
        bar(mBipolarSpanEqualThickness ? mSpanHeight * H : mSpanHeight * H / 2.0f, -length);
    return rects;
}

// The start is not used, since GetSpanRects measures from the middle.
void TextSlider::DrawValueSpan(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, bool bipolar,
                               float /*start*/, float length)
{
    g.setColour(colour.overlaidWith(overlay));
    for (const juce::Rectangle<float>& r : GetSpanRects(length, bipolar)) {
        if (mRoundedSpan)
            g.fillRoundedRectangle(r, r.getHeight() / 2.0f);
        else
            g.fillRect(r);
    }
}

// The marker is text, so the position is not used: the text is asked for by parameter id and drawn
// in the lower half that the main text leaves free.
void TextSlider::DrawValueMarker(juce::Graphics& g, juce::Colour colour, juce::Colour overlay, ParamId id,
                                 float /*position*/)
{
    if (!mValueMarker)
        return;
    const std::string text = GetDisplayText(id, mDisplayMapping, mDisplayUnit, static_cast<int>(std::min(
                                                                                 mPrecisionDisplayed, kMaxPrintedDecimals)));
    const int W = getWidth();
    const int half = getHeight() / 2;
    g.setColour(colour.overlaidWith(overlay));
    g.setFont(Text().GetFont());
    g.drawText(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), 0, half, W, half,
               juce::Justification(Text().GetJustification()), true);
}

// Start and end are fractions of the width. With W 100, H 40 and a span height of 0.2, a trail
// from 0.25 to 0.75 gives x 25, y 31, width 50, height 8. Rounded ends take 4 pixels on each side,
// which leaves 92 and gives x 27 and width 46.
juce::Rectangle<float> TextSlider::GetTrailRect(const ValueTrail& trail) const
{
    if (trail.start > trail.end)
        return {};
    const auto W = static_cast<float>(getWidth());
    const auto H = static_cast<float>(getHeight());
    const float thickness = mSpanHeight * H;
    const float r = mRoundedSpan ? thickness / 2.0f : 0.0f;
    const float inner = W - 2.0f * r;
    const float x0 = std::min(trail.start * inner, inner);
    // The gap at the right is limited to the space after x0, so the length cannot become negative.
    const float length = inner - x0 - std::min((1.0f - trail.end) * inner, inner - x0);
    return {x0 + r, H - thickness - 1.0f, length, thickness};
}

void TextSlider::DrawValueTrail(juce::Graphics& g, const ValueTrail& trail, juce::Colour colour, juce::Colour,
                                ParamId id)
{
    // Without the fuzzy span a trail is reduced to its marker, and DrawValueMarker in turn draws
    // nothing unless "value-marker" is set.
    if (!mFuzzyMarkerSpan) {
        DrawValueMarker(g, colour, colour, id, trail.marker);
        return;
    }
    const juce::Rectangle<float> r = GetTrailRect(trail);
    if (r.isEmpty())
        return;
    // Scales the colour's own alpha, so an alpha of 200 and a recency of 0.5 give 100. The limit
    // comes before the cast because 8 bits hold no more than 255.
    const auto alpha = [&](float recency) {
        return static_cast<juce::uint8>(std::min(255.0f, std::nearbyint(colour.getAlpha() * recency)));
    };
    // Both points have the same y, so the fade runs purely from left to right.
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(alpha(trail.alphaAtStart)), r.getX(), r.getY(),
                                           colour.withAlpha(alpha(trail.alphaAtEnd)), r.getRight(), r.getY(), false));
    if (mRoundedSpan)
        g.fillRoundedRectangle(r, r.getHeight() / 2.0f);
    else
        g.fillRect(r);
}

} // namespace Ondrel::JuceOndrelLib
