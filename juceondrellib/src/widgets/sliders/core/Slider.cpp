/*
 * Reads a slider's look from its XML node, builds the component and paints it in one of nine
 * styles. Create works in a fixed order: the node is parsed, the constructor copies the
 * attributes, the image is loaded, and then controllers and MIDI learn are bound. After that
 * UpdateViewFromModel turns a value into a strip frame and asks for a repaint, and PaintContent
 * picks the painter by style. GetDisplayedPosition supplies the shown value, with steps and
 * reversal applied, to painting, step texts and the frame choice. The hit test relies on the frame
 * index left by the last update.
 */
#include "Slider.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/component/AttachComponent.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "MidiLearn/MidiAssignable.h"
#include "files/PathUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "FrameAlphaHit.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

// The order must match the Style enum, because ParseStyle casts the index of the matching name
// straight to a Style.
constexpr std::array<std::string_view, 9> kStyleNames{
    "kRotaryKnob",      "kVerticalFader",  "kVerticalBar",          "kVerticalFaderAndBar", "kHorizontalFader",
    "kHorizontalBar",   "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};

bool IsDecimalInteger(std::string_view text, bool signAllowed)
{
    if (text.empty())
        return false;
    // One leading sign is skipped when allowed. A sign with nothing after it is refused below, as
    // is empty text, so both callers' std::stoi sees at least one digit.
    std::size_t start = signAllowed && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size())
        return false;
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The frame count a strip's file name gives ("knob_128.png": 128), 0 when none.
int CountFromFileName(const std::string& image)
{
    const std::string stem = PathUtils::RemoveExtension(image);
    // The last underscore counts: "big_knob_64.png" gives 64. A tail that is not made of digits
    // alone, as in "knob_64x.png", gives 0.
    const std::size_t underscore = stem.rfind('_');
    if (underscore == std::string::npos)
        return 0;
    const std::string count = stem.substr(underscore + 1);
    return IsDecimalInteger(count, false) ? std::stoi(count) : 0;
}

// The fraction of a length a bar uses, rounded up; a decimal fraction's float
// noise (0.3 x 100 = 30.000002) does not add a pixel.
int InnerLength(float fraction, int length)
{
    // The small subtraction only absorbs noise: 0.3 x 100 stays 30, while 0.5 x 25 = 12.5 still
    // rounds up to 13.
    return static_cast<int>(std::ceil(static_cast<double>(fraction) * length - 1e-4));
}

juce::Rectangle<int> Local(const juce::Component& c)
{
    return c.getLocalBounds();
}

} // namespace

// --- reading ----------------------------------------------------------------------------------

Slider::Style Slider::ParseStyle(const std::string& text)
{
    // The match is exact, including upper and lower case. Other text falls through to the warning
    // and the rotary knob.
    for (std::size_t i = 0; i < kStyleNames.size(); ++i)
        if (kStyleNames[i] == text)
            return static_cast<Style>(i);
    OLOG("description", CLog::kWarning, "unknown style :", text, ", set it to default value kRotaryKnob");
    return kRotaryKnob;
}

Slider::SSliderAttribute::SSliderAttribute(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto flag = [&](const char* name, bool fallback) {
        return XMLUtils::GetOptionalBoolAttribute(name, node, style, constants).value_or(fallback);
    };
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback, FLT_MAX);
    };
    const auto integer = [&](const char* name, int fallback) {
        return XMLUtils::GetAttribute<int>(name, node, style, constants, fallback, INT_MAX);
    };
    // The style has to be known before the image is read, since the check for a missing frame
    // count depends on it.
    if (const auto* text = XMLUtils::GetAttribute("style", node, style))
        this->style = ParseStyle(std::string(text->value(), text->value_size()));
    innerWidth = number("inner-width", innerWidth);
    shiftPx = static_cast<int>(number("shift-px", 0.0f));
    styleReverse = flag("style-reverse", false);
    circular = flag("circular", false);
    image = XMLUtils::GetAttributeString(shared, "image", node, style, {});
    if (!image.empty()) {
        if (const auto* count = XMLUtils::GetAttribute("image-nb", node, style)) {
            const std::string text(count->value(), count->value_size());
            // A plain number is used as it stands; other text has its constants replaced first. If
            // the replaced text does not start with a number, std::stoi throws.
            imageCount = std::stoi(IsDecimalInteger(text, true) ? text : shared.ReplaceConstants(text));
        } else {
            imageCount = CountFromFileName(image);
            // Only the rotary knob insists on a frame count. For the other styles 0 means a single
            // picture, which the fader painters move as a cursor and the bar painters stretch.
            if (imageCount == 0 && this->style == kRotaryKnob)
                XMLUtils::ThrowIfAttributeMissing(nullptr, __FILE__, __LINE__, "image-nb", {});
        }
    }
    showGhost = flag("show-ghost", false);
    faderCursorSize = integer("fader-cursor-size", faderCursorSize);
    origin = number("origin", origin);
    croppingMin = integer("cropping-min", 0);
    croppingMax = integer("cropping-max", 0);
    const auto bg = AColour::GetOptionalColourAttribute("focused-bg-color", node, style, shared);
    const auto border = AColour::GetOptionalColourAttribute("focused-border-color", node, style, shared);
    // The two focus colours are taken as a pair; one given without the other is ignored.
    if (bg && border) {
        focusedBgColour = bg;
        focusedBorderColour = border;
    }
    // The attribute's presence is what counts, so even type-value="0" switches typing on.
    typeValue = XMLUtils::GetAttribute("type-value", node, style) != nullptr;
}

// An inner width outside 0 to 1 falls back to the full width of 1. The reverse and wrap flags are
// only ever switched on here, so a flag already set by the base stays set when this slider's own
// attribute is off.
Slider::Slider(const std::string& name, const ISliderAttribute& base, const SSliderAttribute& attribute,
               DeclarativeUI::IParameterControllerGenerator* generator, const std::vector<ParamId>& ids)
    : ISlider(name, base, generator, ids),
      mImageCount(attribute.imageCount),
      mStyle(attribute.style),
      mStyleReverse(attribute.styleReverse),
      mCircular(attribute.circular),
      mFaderCursorSize(attribute.faderCursorSize),
      mOrigin(attribute.origin),
      mCroppingMin(attribute.croppingMin),
      mCroppingMax(attribute.croppingMax),
      mFocusedBgColour(attribute.focusedBgColour),
      mFocusedBorderColour(attribute.focusedBorderColour),
      mTypeValue(attribute.typeValue),
      mShowGhost(attribute.showGhost),
      mInnerWidth(attribute.innerWidth < 0.0f || attribute.innerWidth > 1.0f ? 1.0f : attribute.innerWidth),
      mShiftPx(attribute.shiftPx)
{
    // "style-reverse" is the base's reverse flag: the display, the drags and
    // the base's "Reverse" slot all follow it.
    if (mStyleReverse)
        mReverse = true;
    // "circular" is the base's wrapping of dragged values.
    if (mCircular)
        mValueWrap = true;
    // The horizontal styles follow the pointer along x.
    if (IsHorizontalStyle())
        mDragDirection = kHorizontal;
    // The editor exists only for a draggable text that allows typing, so mTextEditor is null for
    // other sliders. It is added as a hidden child and has to be shown explicitly.
    if (mStyle == kDraggableText && mTypeValue) {
        mTextEditor = std::make_unique<juce::TextEditor>();
        // The true argument hands the filter to the editor, which deletes it; that is why a bare
        // new is right here.
        mTextEditor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(kMaxTypedLength,
                                                                                        kTypedCharacters),
                                    true);
        mTextEditor->addListener(this);
        addChildComponent(*mTextEditor);
    }
    // The slot changes the drag steps at run time. ApplyDragDelta and mouseUp read the member on
    // each call, so a new count takes effect with the next event.
    RegisterSlot("SetNbDiscretizationSteps", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int steps) { mNbDiscretizationSteps = steps; }));
    // Without a controller there is no item count and no value to read, so the two steps below are
    // skipped.
    if (GetEntries().empty() || GetEntries().front().controller == nullptr)
        return;
    // The step count comes first because GetDisplayedPosition rounds to steps with it.
    RefreshStepCount();
    mGuiOldValueNormalized = GetDisplayedPosition();
}

void Slider::RefreshStepCount()
{
    // Resetting to -1 first lets a parameter that no longer has items go back to continuous. A
    // count of 0 or less means continuous, and an offset for discrete values is then a
    // configuration error.
    mStepCount = -1;
    const int count = GetParameterController(GetMainParamId()).GetItemCount();
    if (count > 0)
        mStepCount = count;
    else if (mDiscreteValueOffset != 0)
        throw CException("The slider attribute discrete-value-offset can be used only for discrete parameters.",
                         __FILE__, __LINE__);
}

void Slider::LoadMainImage(const SSliderAttribute& attribute, const std::string& what)
{
    if (attribute.image.empty())
        return;
    const std::string name = getName().toStdString();
    // Two or more frames are loaded as a strip, otherwise the file is a single picture. A file
    // that can't be loaded throws in both cases, with the caller's word for the widget in the
    // message.
    if (attribute.imageCount >= 2) {
        if (!LoadImageForKey(kImageKey, attribute.image))
            throw CException("Can't find image strip " + attribute.image + " for " + what + " " + name, __FILE__,
                             __LINE__);
    } else if (!SetImagePath(kImageKey, attribute.image)) {
        throw CException("Can't find image " + attribute.image + " for " + what + " " + name, __FILE__, __LINE__);
    }
    // The size is read from the loaded picture, so this has to follow the loading.
    SetSizeFromFrame(kImageKey);
}

Slider::SNodeReading Slider::ReadNode(rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
{
    using namespace DeclarativeUI::ParametersAttributes;
    SNodeReading read{ReadParameterAttributes(node, name, shared, "param"), {}, {}};
    auto& parameters = read.parameters;
    // The main parameter is made the first id, which lets the creators take front() without a
    // check. With main id 7 and ids 3 and 5 the list becomes 7, 3, 5. The empty name inserted
    // beside it keeps the names in step with the ids.
    if (parameters.paramIds.empty() || parameters.paramIds.front() != parameters.paramId) {
        parameters.paramIds.insert(parameters.paramIds.begin(), parameters.paramId);
        parameters.paramNames.insert(parameters.paramNames.begin(), std::string());
    }
    ISlider::ReadSliderAttributes(node, shared, read.base);
    read.attribute = SSliderAttribute(node, shared);
    return read;
}

void Slider::BindParameters(rapidxml::xml_node<char>* node, const std::string& name, IMidiAssignmentManager* midiManager,
                            DeclarativeUI::SShared& shared,
                            const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    // The controllers have to exist before the loop below, which hands each one to its MIDI
    // assignable as a plain pointer. Ownership stays with the entry.
    InitParameterControllers(node, name, shared, parameters, false);
    for (const auto& entry : GetEntries())
        if (entry.controller != nullptr)
            GetMidiAssignable(entry.paramId).Init(midiManager, this, entry.controller.get());
    DeclarativeUI::AttachComponent(this, this, shared.mParamTooltipRegistry, parameters);
    // Last, so that the first picture already shows the bound parameter's value.
    UpdateViewFromModel(GetMainParamId());
}

void Slider::SetSizeFromFrame(const std::string& key)
{
    int w = 0;
    int h = 0;
    // Only the main image can be a single picture; another key is always looked up as a strip.
    const bool found = mImageCount >= 2 || key != kImageKey ? GetStripFrameSize(key, mFrameIndex, w, h)
                                                            : GetImageSize(key, w, h);
    if (!found)
        return;
    // A dimension that is already set wins, each on its own: width 40 and height 0 with a 64 x 64
    // frame give 40 x 64.
    setSize(getWidth() > 0 ? getWidth() : w, getHeight() > 0 ? getHeight() : h);
}

std::unique_ptr<DeclarativeUI::SmartComponent> Slider::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                              IMidiAssignmentManager* midiManager,
                                                              DeclarativeUI::SShared& shared)
{
    const SNodeReading read = ReadNode(node, name, shared);
    auto slider = std::make_unique<Slider>(name, read.base, read.attribute, shared.mGenerator,
                                           std::vector<ParamId>{read.parameters.paramIds.front()});
    // The image is loaded before binding, so a missing file throws while the slider is not yet
    // connected to anything, and the unique_ptr frees it.
    slider->LoadMainImage(read.attribute, "slider");
    slider->BindParameters(node, name, midiManager, shared, read.parameters);
    return slider;
}

// --- interaction ------------------------------------------------------------------------------

ISlider::DragResult Slider::ApplyDragDelta(ParamId id, float base, float delta)
{
    const int steps = mNbDiscretizationSteps;
    // -1 stands for no drag steps and leaves the drag to the base's continuous handling.
    if (steps == -1)
        return ISlider::ApplyDragDelta(id, base, delta);
    // Below a tenth of the range nothing moves and the offset keeps growing from the last step.
    if (std::fabs(delta) < 0.1f)
        return {base, false};
    // A single step has one position, 0. Returning here also keeps steps - 1 from being a zero
    // divisor below.
    if (steps <= 1)
        return {0.0f, true};
    // The base is turned into a step index, and base 1.0 needs the clamp: with 5 steps it would
    // give index 5 instead of 4.
    const int i = std::max(0, std::min(steps - 1, static_cast<int>(base * static_cast<float>(steps))));
    // One step per call, however large the delta is. With 5 steps, base 0.5 is index 2, so an
    // upward drag gives 3 / 4 = 0.75. Past either end the clamp below holds the value at 0 or 1.
    const float next = static_cast<float>(delta > 0.0f ? i + 1 : i - 1) / static_cast<float>(steps - 1);
    return {std::clamp(next, 0.0f, 1.0f), true};
}

void Slider::mouseUp(const juce::MouseEvent& e)
{
    // Asked before the base handles the release, so the answer still describes this press whatever
    // the base resets.
    const bool moved = IsDraggedSincePress();
    ISlider::mouseUp(e);
    // Two steps: a click without movement toggles between the ends.
    if (mNbDiscretizationSteps == 2 && !moved && !IsMouseBlocked() && !GetEntries().empty())
        SetMainParamValue(GetDisplayedPosition() > 0.0f ? 0.0f : 1.0f);
}

// --- value to picture -----------------------------------------------------------------------

float Slider::GetDisplayedPosition()
{
    const ParamId id = GetMainParamId();
    // Without a main parameter the slider shows the start of the range, so painters can call this
    // at any time.
    if (id == DeclarativeUI::kNoParamId || GetEntries().empty())
        return 0.0f;
    DeclarativeUI::IParameterController& controller = GetParameterController(id);
    float v = controller.GetValue();
    // The value is snapped to a step and the steps are spread over the full range: with 4 items,
    // 0.5 is index 2 and shows at 2 / 3, and 1.0 is clamped to index 3 and shows at 1. The index
    // uses the controller's current count but the divisor is the stored one, so RefreshStepCount
    // has to follow a change in the number of items.
    if (mStepCount > 0) {
        const int n = controller.GetItemCount();
        const int i = n < 1 ? 0 : std::max(0, std::min(n - 1, static_cast<int>(v * static_cast<float>(n))));
        v = mStepCount == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(mStepCount - 1);
    }
    // Reversal comes after the snapping, so a reversed slider rests on the same set of positions.
    return mReverse ? 1.0f - v : v;
}

int Slider::FrameFor(float position) const
{
    const int n = mImageCount;
    // Frames are numbered from 1, and 1 is also the answer when there is no strip. With 128
    // frames, 0.5 gives frame 65, and 1.0 is clamped to frame 128.
    if (n <= 0)
        return 1;
    return std::max(0, std::min(n - 1, static_cast<int>(static_cast<float>(n) * position))) + 1;
}

void Slider::UpdateViewFromModel(ParamId id)
{
    // kNoParamId asks for a refresh without naming a parameter; other foreign ids are ignored.
    if (id != GetMainParamId() && id != DeclarativeUI::kNoParamId)
        return;
    // Without a strip the frame index can't tell whether the picture changed, so each update
    // repaints.
    if (mStyle == kDraggableText || mImageCount <= 0) {
        mFrameIndex = 1;
        repaint();
        return;
    }
    const int frame = FrameFor(GetDisplayedPosition());
    // With a strip, values that fall on the same frame cost no repaint.
    if (frame == mFrameIndex)
        return;
    mFrameIndex = frame;
    repaint();
}

void Slider::SetExternalValue(ParamId /*id*/, float value)
{
    if (!mShowGhost)
        return;
    // Stored before the returns below, because the painters read it directly. A negative value
    // means that there is no ghost.
    mGhostValue = value;
    if (value < 0.0f || mStyle == kDraggableText)
        return;
    const int frame = FrameFor(value);
    if (frame == mGhostFrameIndex)
        return;
    mGhostFrameIndex = frame;
    repaint();
}

std::string Slider::GetValueText(ParamId id)
{
    // Below 1 the parameter is continuous and the base formats the value.
    if (mStepCount < 1)
        return ISlider::GetValueText(id);
    const int n = GetParameterController(GetMainParamId()).GetItemCount();
    const float p = GetDisplayedPosition();
    // This turns the spread position back into an index: with 4 items, 2 / 3 x 4 = 2.67 gives 2,
    // and position 1 is clamped to 3. The position has the reversal applied, so a reversed slider
    // counts from the other end. An offset of 1 makes the text start at 1.
    const int i = n < 1 ? 0 : std::max(0, std::min(n - 1, static_cast<int>(static_cast<float>(n) * p)));
    return std::to_string(i + mDiscreteValueOffset);
}

juce::Colour Slider::GhostColourOf(juce::Colour foreground)
{
    const double r = foreground.getRed();
    const double g = foreground.getGreen();
    const double b = foreground.getBlue();
    // A weighted brightness, where green counts most, decides whether the ghost is a darker or a
    // lighter version of the foreground.
    const double brightness = std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b) / 255.0;
    const int m = brightness >= 0.5 ? 0 : 255;
    // An arithmetic shift of a negative number rounds toward minus infinity.
    const auto channel = [m](int c) { return static_cast<juce::uint8>(m + (((c - m) * 206) >> 8)); };
    // Each channel moves about a fifth of the way towards m: white becomes 205, and black becomes
    // 255 - 206 = 49. The foreground's own alpha is not used; the ghost's alpha is fixed.
    return juce::Colour(channel(foreground.getRed()), channel(foreground.getGreen()), channel(foreground.getBlue()),
                        static_cast<juce::uint8>(0x8E));
}

// --- painting -----------------------------------------------------------------------------

juce::Colour Slider::HoverTint() const
{
    // The "hover-color" of the component, transparent when none is set.
    return GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour(0x00FFFFFFu));
}

bool Slider::HasGhost(float p) const
{
    // A ghost at exactly the shown position is left out, since it would only cover the bar or
    // cursor.
    return mShowGhost && mGhostValue >= 0.0f && mGhostValue != p;
}

bool Slider::PaintLearnFill(juce::Graphics& g, juce::Rectangle<int> area)
{
    if (GetEntries().empty() || !GetMidiAssignable(GetMainParamId()).PaintMidiLearnOverlay(g))
        return false;
    // No colour is set here: the fill takes whatever the overlay call left as the current colour
    // of g. The result tells the caller whether anything was filled.
    g.fillRect(area);
    return true;
}

void Slider::PaintLearnImage(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    // The last argument true makes the image a mask for the current colour, so transparent pixels
    // stay untouched and the tint follows the picture's shape.
    if (!GetEntries().empty() && GetMidiAssignable(GetMainParamId()).PaintMidiLearnOverlay(g))
        g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), true);
}

void Slider::PaintContent(juce::Graphics& g)
{
    // Read once and passed down, so the bar, cursor and ghost of one paint agree on the position.
    const float p = GetDisplayedPosition();
    switch (mStyle) {
    case kRotaryKnob:
        PaintStrip(g, p);
        break;
    case kVerticalFader:
    case kHorizontalFader:
        PaintFaderCursor(g, p);
        break;
    case kVerticalBar:
    case kVerticalFaderAndBar:
        PaintVerticalBar(g, p);
        break;
    case kHorizontalBar:
    case kHorizontalFaderAndBar:
        PaintHorizontalBar(g, p);
        break;
    case kDraggableText:
        PaintText(g);
        break;
    case kDraggableIcon:
        PaintIcon(g, p);
        break;
    }
}

void Slider::PaintStrip(juce::Graphics& g, float p)
{
    const juce::Image frame = GetImageFromStrip(kImageKey, mFrameIndex);
    // Also reached from PaintFaderCursor, when a fader has several frames or no image. Without a
    // usable frame the slider is still drawn, as a bar.
    if (!frame.isValid() || mImageCount < 1) {
        PaintFallbackBar(g, p);
        return;
    }
    const juce::Rectangle<int> area = Local(*this);
    // With fill false the image's own pixels are drawn; with fill true its alpha is a mask for the
    // current colour.
    const auto draw = [&](const juce::Image& image, bool fill) {
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight(), fill);
    };
    // Images are drawn with the opacity of the current colour, so an opaque one is set first.
    g.setColour(juce::Colours::white);
    draw(frame, false);
    PaintLearnImage(g, frame, area);
    // Unlike HasGhost, this does not compare the ghost with the value; the ghost frame is drawn
    // even over an equal one.
    if (mShowGhost && mGhostValue >= 0.0f) {
        const juce::Image ghost = GetImageFromStrip(kImageKey, mGhostFrameIndex);
        if (ghost.isValid()) {
            // About half opacity, so the real frame shows through. It is put back to 1 afterwards
            // for the layers that follow.
            g.setOpacity(static_cast<float>(0x80) / 255.0f);
            draw(ghost, false);
            g.setOpacity(1.0f);
        }
    }
    if (isEnabled() && isMouseOver(false) && HoverTint().getAlpha() != 0) {
        g.setColour(HoverTint());
        draw(frame, true);
    }
    // The foreground tints the whole picture through its alpha, over hover and learn colours. The
    // disabled colour comes after it and so covers all the layers.
    g.setColour(Foreground().GetColour());
    draw(frame, true);
    if (!isEnabled() && mDisableColour.getAlpha() != 0) {
        g.setColour(mDisableColour);
        draw(frame, true);
    }
}

void Slider::PaintFallbackBar(juce::Graphics& g, float p)
{
    const int h = getHeight();
    // The bar spans from the origin to the value, with the origin measured from the top. With h =
    // 100, p = 0.75 and origin 0.5 it runs from 25 to 50. It is at least 1 pixel high, so it stays
    // visible when the value sits on the origin.
    const int yv = static_cast<int>(static_cast<float>(h) * (1.0f - p));
    const int yo = static_cast<int>(static_cast<float>(h) * mOrigin);
    const juce::Rectangle<int> bar(0, std::min(yv, yo), getWidth(), std::max(1, std::abs(yv - yo)));
    g.setColour(Background().GetColour());
    g.fillRect(bar);
    const juce::Colour fg = Foreground().GetColour();
    // Fully transparent white is skipped, which leaves the background colour as the bar's colour.
    if (fg.getARGB() != 0x00FFFFFFu) {
        g.setColour(fg);
        g.fillRect(bar);
    }
    PaintStroke(g);
}

void Slider::PaintVerticalBar(juce::Graphics& g, float p)
{
    // Restores colour and opacity on return, whichever branch below changed them.
    juce::Graphics::ScopedSaveState state(g);
    const int w = getWidth();
    const int h = getHeight();
    int barWidth = w;
    int x0 = 0;
    if (mInnerWidth < 1.0f) {
        barWidth = InnerLength(mInnerWidth, w);
        // The narrowed bar is centred: w = 25 with inner width 0.5 gives 13 pixels starting at 6.
        x0 = (w - barWidth) / 2;
    }
    g.setColour(Background().GetColour());
    g.fillRect(x0, 0, barWidth, h);
    // The filled part grows from the bottom edge; top is its upper end.
    const int hv = static_cast<int>(static_cast<float>(h) * p);
    const int top = h - hv;
    const juce::Image& image = GetImage(kImageKey);
    // A plain bar with an image stretches it over the filled part. In the fader-and-bar style the
    // image is the cursor, so the bar itself is filled with colour.
    if (!image.isValid() || mStyle == kVerticalFaderAndBar) {
        g.setColour(Foreground().GetColour());
        g.fillRect(x0, top, barWidth, hv);
        PaintLearnFill(g, {x0, top, barWidth, hv});
        if (mStyle != kVerticalFaderAndBar && HasGhost(p)) {
            g.setColour(GhostColourOf(Foreground().GetColour()));
            const int gh = static_cast<int>(static_cast<float>(h) * mGhostValue);
            const int gtop = h - gh;
            // The ghost is painted either on the bar or above it. With h = 100 and p = 0.75, a
            // ghost at 0.5 covers 50 to 100, inside the bar, while a ghost at 1.0 covers only 0 to
            // 25, the piece beyond it.
            if (top < gtop)
                g.fillRect(x0, gtop, barWidth, gh);
            else
                g.fillRect(x0, gtop, barWidth, top - gtop);
        }
    } else {
        g.setColour(juce::Colours::white);
        g.drawImage(image, x0, top, barWidth, hv, 0, 0, image.getWidth(), image.getHeight());
        PaintLearnImage(g, image, {x0, top, barWidth, hv});
    }
    // Drawn last, so the cursor lies over the bar.
    if (mStyle == kVerticalFaderAndBar)
        PaintFaderCursor(g, p);
}

void Slider::PaintHorizontalBar(juce::Graphics& g, float p)
{
    juce::Graphics::ScopedSaveState state(g);
    const int w = getWidth();
    const int h = getHeight();
    int barHeight = h;
    int y0 = 0;
    if (mInnerWidth < 1.0f) {
        barHeight = InnerLength(mInnerWidth, h);
        y0 = (h - barHeight) / 2;
    }
    g.setColour(Background().GetColour());
    g.fillRect(0, y0, w, barHeight);
    const int wv = static_cast<int>(static_cast<float>(w) * p);
    const juce::Image& image = GetImage(kImageKey);
    // The same split as in the vertical bar: with a cursor style the image is kept for
    // PaintFaderCursor.
    if (!image.isValid() || mStyle == kHorizontalFaderAndBar) {
        // The coloured bar spans from the origin to the value, whichever is further left. With w =
        // 200, origin 0.5 and p = 0.25 it starts at 50 and is 50 wide.
        const int ox = static_cast<int>(static_cast<float>(w) * mOrigin);
        const int bw = std::abs(wv - ox);
        g.setColour(Foreground().GetColour());
        g.fillRect(std::min(wv, ox), y0, bw, barHeight);
        PaintLearnFill(g, {std::min(wv, ox), y0, bw, barHeight});
        if (mStyle != kHorizontalFaderAndBar && HasGhost(p)) {
            g.setColour(GhostColourOf(Foreground().GetColour()));
            const int gx = static_cast<int>(static_cast<float>(w) * mGhostValue);
            if (gx < bw)
                g.fillRect(0, y0, gx, barHeight);
            else
                g.fillRect(bw, y0, gx - bw, barHeight);
        }
    } else {
        g.setColour(juce::Colours::white);
        g.drawImage(image, 0, y0, wv, barHeight, 0, 0, image.getWidth(), image.getHeight());
        PaintLearnImage(g, image, {0, y0, wv, barHeight});
    }
    if (mStyle == kHorizontalFaderAndBar)
        PaintFaderCursor(g, p);
}

juce::Rectangle<int> Slider::GetCursorBounds(int iw, int ih, float p) const
{
    const int w = getWidth();
    const int h = getHeight();
    // Both sizes are divisors below, so an empty image gives an empty rectangle.
    if (iw <= 0 || ih <= 0)
        return {};
    if (IsHorizontalStyle()) {
        // The cursor fills the component's height and keeps its proportions: a 20 x 40 image at h
        // = 100 is 50 wide. Its left edge then travels from 0 to w - cw, so with w = 300 and p =
        // 0.5 it is at 125.
        const int cw = static_cast<int>(static_cast<float>(iw) * static_cast<float>(h) / static_cast<float>(ih));
        return {static_cast<int>(static_cast<float>(w - cw) * p), 0, cw, h};
    }
    const int ch = static_cast<int>(static_cast<float>(ih) * static_cast<float>(w) / static_cast<float>(iw));
    const int travel = h - ch;
    // The distance of the cursor's top edge from the upper end, 0 at p = 1 and the full travel at
    // p = 0.
    const float e = (1.0f - p) * static_cast<float>(travel);
    // A reference height of 0 (children not loaded yet) counts as the current height.
    const float reference = static_cast<float>(GetReferenceHeight() > 0 ? GetReferenceHeight() : h);
    int width = w;
    int x = 0;
    if (mShiftPx != 0 && reference > 0.0f) {
        // The shift is given for the reference height and scaled to the current one: 5 pixels at
        // reference 100 become 10 at h = 200. The cursor gets narrower by that amount and slides
        // sideways across the freed space, to the right as the value rises when the shift is
        // positive and to the left when it is negative.
        const int shift = std::abs(static_cast<int>(static_cast<float>(h) * static_cast<float>(mShiftPx) / reference));
        width = w - shift;
        x = static_cast<int>(static_cast<float>(shift) * (mShiftPx > 0 ? p : 1.0f - p));
    }
    int y = static_cast<int>(e);
    // Travel is a divisor here, so a cursor as tall as the slider skips the cropping.
    if ((mCroppingMin != 0 || mCroppingMax != 0) && reference > 0.0f && travel != 0) {
        const float s = static_cast<float>(h) / reference;
        const float a = s * static_cast<float>(mCroppingMin);
        const float b = s * static_cast<float>(mCroppingMax);
        // Cropping lets the cursor leave the component at both ends. With a scale of 1, travel 100
        // and both croppings 10, the factor is 1.2: at p = 1 the top edge is at -10, and at p = 0
        // it is at 120 - 10 = 110.
        y = static_cast<int>(static_cast<float>(static_cast<int>(e)) * ((a + b) / static_cast<float>(travel) + 1.0f) - a);
    }
    return {x, y, width, ch};
}

juce::Point<int> Slider::GetThumbCentre(float p)
{
    const int w = getWidth();
    const int h = getHeight();
    // Travel from margin to length - margin, inverted along y (the value grows upwards).
    const auto along = [p](int length, int margin) {
        return static_cast<int>(p * static_cast<float>(length - 2 * margin));
    };
    const auto margin = [](int length, float least) {
        // The margin is at least a twentieth of the length, and for faders at least half the
        // cursor, so the centre stays reachable for the whole cursor.
        return static_cast<int>(std::max(0.05f * static_cast<float>(length), least));
    };
    switch (mStyle) {
    case kVerticalFader:
    case kVerticalFaderAndBar:
    case kHorizontalFader:
    case kHorizontalFaderAndBar: {
        const juce::Image& image = GetImage(kImageKey);
        // A single image is placed by the same function that paints it, so the centre matches what
        // is on screen, shift and cropping included.
        if (mImageCount == 0 && image.isValid())
            return GetCursorBounds(image.getWidth(), image.getHeight(), p).getCentre();
        const float half = 0.5f * static_cast<float>(mFaderCursorSize);
        if (IsHorizontalStyle()) {
            const int m = margin(w, half);
            return {m + along(w, m), h / 2};
        }
        const int m = margin(h, half);
        // With h = 200 and a cursor size of 40 the margin is 20, so p = 0.25 gives 200 - 20 - 40 =
        // 140.
        return {w / 2, h - m - along(h, m)};
    }
    case kVerticalBar:
    case kDraggableIcon: {
        const int m = margin(h, 0.0f);
        return {w / 2, h - m - along(h, m)};
    }
    case kHorizontalBar: {
        const int m = margin(w, 0.0f);
        return {m + along(w, m), h / 2};
    }
    // The rotary knob and the draggable text have no moving part, so their middle is used.
    default:
        return {w / 2, h / 2};
    }
}

void Slider::PaintFaderCursor(juce::Graphics& g, float p)
{
    const juce::Image& image = GetImage(kImageKey);
    // Only a single image without a frame count moves as a cursor. A strip already contains the
    // cursor's movement in its frames, and a missing image ends in the fallback bar.
    if (mImageCount >= 1 || !image.isValid()) {
        PaintStrip(g, p);
        return;
    }
    const juce::Rectangle<int> r = GetCursorBounds(image.getWidth(), image.getHeight(), p);
    g.setColour(juce::Colours::white);
    g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(), image.getHeight());
    PaintLearnImage(g, image, r);
    if (HasGhost(p)) {
        // The ghost is the cursor's shape filled with the background colour at half strength,
        // since the last argument of its drawImage uses the image as a mask.
        g.setColour(Background().GetColour().withAlpha(static_cast<juce::uint8>(0x80)));
        const int gx = IsHorizontalStyle() ? static_cast<int>(static_cast<float>(getWidth() - r.getWidth()) * mGhostValue)
                                           : r.getX();
        const int gy = IsHorizontalStyle()
                           ? r.getY()
                           : static_cast<int>(static_cast<float>(getHeight() - r.getHeight()) * (1.0f - mGhostValue));
        g.drawImage(image, gx, gy, r.getWidth(), r.getHeight(), 0, 0, image.getWidth(), image.getHeight(), true);
    }
    if (isEnabled() && isMouseOver(false) && HoverTint().getAlpha() != 0) {
        g.setColour(HoverTint());
        g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight(), true);
    }
}

void Slider::PaintIcon(juce::Graphics& g, float p)
{
    const int w = getWidth();
    const int h = getHeight();
    // The value's height in pixels, used both as one end of the bar and as the middle of the icon
    // text.
    const int ty = static_cast<int>((1.0f - p) * static_cast<float>(h));
    const int oy = static_cast<int>(static_cast<float>(h) * mOrigin);
    const int top = std::min(ty, oy);
    const int height = std::max(1, std::abs(ty - oy));
    int barWidth = w;
    int x = 0;
    if (mInnerWidth < 1.0f) {
        barWidth = InnerLength(mInnerWidth, w);
        x = barWidth / 2;
    }
    g.setColour(Background().GetColour());
    g.fillRect(0, 0, w, h);
    const juce::Colour fg = Foreground().GetColour();
    if (fg.getARGB() != 0x00FFFFFFu) {
        g.setColour(fg);
        g.fillRect(x, top, barWidth, height);
    }
    const juce::Font font = Text().GetFont();
    const float fh = font.getHeight();
    g.setColour(GetTextColour());
    g.setFont(font);
    // The text box is centred vertically on the value, half the font height above it and half
    // below. It starts at the left edge and is as wide as the shorter side of the slider.
    g.drawText(juce::String::fromUTF8(GetText().c_str()),
               juce::Rectangle<int>(0, ty - static_cast<int>(fh * 0.5f), std::min(w, h), static_cast<int>(fh)),
               juce::Justification::centred, false);
}

void Slider::PaintText(juce::Graphics& g)
{
    g.setColour(Background().GetColour());
    g.fillRect(Local(*this));
    g.setColour(GetTextColour());
    g.setFont(Text().GetFont());
    // Stepped parameters show their index with the offset; for continuous ones the base's text is
    // named explicitly.
    const std::string text = mStepCount > 0 ? GetValueText(GetMainParamId())
                                            : ISlider::GetValueText(GetMainParamId());
    g.drawFittedText(juce::String::fromUTF8(text.c_str()), Local(*this), juce::Justification::centred, 1);
    // The learn colour goes over the finished text, and the disabled colour over both.
    PaintLearnFill(g, Local(*this));
    if (!isEnabled() && mDisableColour.getAlpha() != 0) {
        g.setColour(mDisableColour);
        g.fillRect(Local(*this));
    }
}

// --- hit test and layout ------------------------------------------------------------------

bool Slider::hitTest(int x, int y)
{
    // Other styles accept the whole rectangle. Only the knob and the vertical fader look at the
    // picture.
    if (mNoAlphaHitTest || (mStyle != kRotaryKnob && mStyle != kVerticalFader))
        return true;
    // Tests the frame now shown, so a click on a transparent part goes to whatever lies behind the
    // slider.
    return FrameAlphaHit(GetImageFromStrip(kImageKey, mFrameIndex), x, y, getWidth(), getHeight());
}

void Slider::UpdateAfterChildrenLoading()
{
    ISlider::UpdateAfterChildrenLoading();
    // The range test relies on the enum order, where the fader and bar styles follow one another.
    // With at most one image the stretched picture does not show where the cursor is, so the alpha
    // test is switched off after the message and the whole area takes the mouse.
    if (mStyle >= kVerticalFader && mStyle <= kHorizontalFaderAndBar && !mNoAlphaHitTest && mImageCount <= 1) {
        OLOG("gui", CLog::kError, "The Fader/Bar slider ", getName().toStdString(),
             " with only one image should have the attribute alpha-hit-test to 0. The fader/bar is not supported in "
             "the hittest.");
        mNoAlphaHitTest = true;
    }
}

} // namespace Ondrel::JuceOndrelLib
