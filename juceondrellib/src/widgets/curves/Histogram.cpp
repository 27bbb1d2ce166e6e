/*
 * Shows one bar per parameter and lets the mouse draw, line, erase or scale them. mValues holds
 * the displayed levels, 0 to 1 from the bottom, which can differ from parameter values when a
 * shift is set; ParameterOfLevel and LevelOfParameter convert between the two. Mouse events go
 * through ApplyMouse to the chosen tool and on to SetBarValue, which skips locked bars. Parameter
 * changes come back through UpdateViewFromModel. While the opening animation runs, such changes go
 * to mTargets instead, and the timer moves mValues towards them.
 */
#include "widgets/curves/Histogram.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

constexpr juce::uint8 kColumnAlpha = 0x1A;
constexpr juce::uint8 kLockedAlpha = 0x80;
constexpr int kMarkerHeight = 4;

bool IsPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit, so only a single-bit number leaves 0: 8 & 7 is 0, but
    // 6 & 5 is 4. 1 counts as a power of two.
    return n > 0 && (n & (n - 1)) == 0;
}

// 3, 6, 12, 24 ...
bool IsThreeTimesPowerOfTwo(int n)
{
    return n % 3 == 0 && IsPowerOfTwo(n / 3);
}

// Runs in the constructor's initialiser list, so a mismatch throws before any array is sized by
// the count. Zero bars with zero parameters passes, which is why later methods test mBarCount.
int CheckedBarCount(int barCount, std::size_t parameterCount)
{
    if (barCount < 0 || static_cast<std::size_t>(barCount) != parameterCount)
        throw Ondrel::CException("Histogram: The number of bars is different from the number of parameters", __FILE__,
                                 __LINE__);
    return barCount;
}

std::string AttributeText(const rapidxml::xml_attribute<char>* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

// Only a leading integer of exactly 1 switches a flag on ("true" does not).
bool IntegerFlag(const rapidxml::xml_node<char>* node, const char* name)
{
    // The lookup gets no style, so the flag has to stand on the node itself; a missing attribute
    // means off.
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    return attribute != nullptr && StringUtils::ToIntLikeAtoi(AttributeText(attribute)) == 1;
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

// A signed histogram rests at 0.5 and its bars go up or down from there; an unsigned one rests at
// 0.
Histogram::Histogram(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<ParamId>& paramIds, int barCount, bool isSigned, float shift, bool feedbackMode)
    : SmartComponent(name), IViewControlled(generator, paramIds, this),
      mBarCount(CheckedBarCount(barCount, paramIds.size())), mIsSigned(isSigned), mShift(shift),
      mFeedbackMode(feedbackMode), mZeroLevel(isSigned ? 0.5f : 0.0f)
{
    const auto bars = static_cast<std::size_t>(mBarCount);
    mValues.assign(bars, mZeroLevel);
    mScaleReference.assign(bars, mZeroLevel);
    mTargets.assign(bars, mZeroLevel);
    mRestricted.assign(bars, false);
    // Must come after mRestricted has been sized, because it writes an entry for every bar.
    SetRestriction(0);
    DeclarativeUI::MakeOwnedSignal(mAnimationTriggered, *this, "AnimationTriggered", DeclarativeUI::e_void_void);
    RegisterSlot("SwitchTool", DeclarativeUI::e_void_int, std::function<void(int)>([this](int tool) { SwitchTool(tool); }));
    RegisterSlot("SwitchRestriction", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int type) { SetRestriction(type); }));
    RegisterSlot("Reset", DeclarativeUI::e_void_void, std::function<void()>([this] { Reset(); }));
    RegisterSlot("Animate", DeclarativeUI::e_void_void, std::function<void()>([this] { Animate(); }));
    // Bar 0 is the first harmonic, so the harmonic number is always the index plus one.
    const auto harmonic = [](int bar) { return static_cast<float>(bar + 1); };
    RegisterSlot("SineHarmonics", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { FillBars([](int bar) { return bar == 0 ? 1.0f : 0.0f; }); }));
    RegisterSlot("SawtoothHarmonics", DeclarativeUI::e_void_void, std::function<void()>([this, harmonic] {
                     FillBars([harmonic](int bar) { return 1.0f / harmonic(bar); });
                 }));
    // Only odd harmonics sound, falling with the square of their number: bar 2 is harmonic 3 and
    // gets 1/9, about 0.111.
    RegisterSlot("TriangleHarmonics", DeclarativeUI::e_void_void, std::function<void()>([this, harmonic] {
                     FillBars([harmonic](int bar) { return bar % 2 == 0 ? 1.0f / (harmonic(bar) * harmonic(bar)) : 0.0f; });
                 }));
    RegisterSlot("SquareHarmonics", DeclarativeUI::e_void_void, std::function<void()>([this, harmonic] {
                     FillBars([harmonic](int bar) { return bar % 2 == 0 ? 1.0f / harmonic(bar) : 0.0f; });
                 }));
    // Picks bars 2, 6, 10 and so on, that is harmonics 3, 7 and 11, the terms with a negative sign
    // in a triangle wave's sine series.
    RegisterSlot("TrianglePhases", DeclarativeUI::e_void_void,
                 std::function<void()>([this] { FillBars([](int bar) { return bar % 4 == 2 ? 0.5f : 0.0f; }); }));
}

Histogram::~Histogram()
{
    stopTimer();
}

std::unique_ptr<Histogram> Histogram::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    // A node that names a single parameter fills paramId rather than the list, and becomes a
    // one-entry list here.
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    float shift = 0.0f;
    if (const auto* attribute = XMLUtils::GetAttribute("shift", node, nullptr))
        shift = std::stof(AttributeText(attribute));
    int barCount = kDefaultBarCount;
    if (const auto* attribute = XMLUtils::GetAttribute("bars-count", node, nullptr))
        barCount = StringUtils::ToIntLikeAtoi(AttributeText(attribute));
    auto histogram = std::make_unique<Histogram>(name, shared.mGenerator, ids, barCount, IntegerFlag(node, "signed"),
                                                 shift, IntegerFlag(node, "feedback-mode"));
    if (const auto* attribute = XMLUtils::GetAttribute("tooltip-text", node, nullptr))
        histogram->SetTooltipLabel(AttributeText(attribute));
    // The bars start from the parameters' values rather than empty.
    histogram->RefreshAllParams();
    return histogram;
}

// Null both for an index outside the entries and for an entry without a controller, so callers
// need only one test.
DeclarativeUI::IParameterController* Histogram::ControllerOf(int bar) const
{
    const auto& entries = GetEntries();
    return bar >= 0 && bar < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(bar)].controller.get()
                                                              : nullptr;
}

// 0 means the bar is continuous or has no controller; callers use a result above 0 as the test for
// a list parameter.
int Histogram::ListSize(int bar) const
{
    const auto* controller = ControllerOf(bar);
    return controller != nullptr && controller->IsDiscrete() ? controller->GetItemCount() : 0;
}

// Turns a parameter value into the height to show. For a list parameter any nonzero shift rotates
// the display by half the list, whatever its amount; a continuous one has the shift added and
// wrapped at 1.
float Histogram::LevelOfParameter(int bar, float value) const
{
    if (mShift == 0.0f)
        return value;
    if (const int n = ListSize(bar); n > 0) {
        if (n == 1)
            return 0.0f;
        const int k = std::clamp(static_cast<int>(value * static_cast<float>(n)), 0, n - 1);
        // With 4 items, value 1 is item 3, which is shown at place (3 + 2) % 4 = 1 and so at level
        // 1/3.
        return static_cast<float>((k + n / 2) % n) / static_cast<float>(n - 1);
    }
    // With shift 0.5, value 0.75 gives 1.25 and wraps to 0.25.
    const float d = std::fmod(mShift + value, 1.0f);
    // After wrapping, 0 and 1 are the same parameter value. The bar's present level decides
    // between them: one standing above the zero level is shown full rather than dropping to the
    // bottom.
    return d == 0.0f && mValues[static_cast<std::size_t>(bar)] > mZeroLevel ? 1.0f : d;
}

float Histogram::ParameterOfLevel(int bar, float level) const
{
    if (const int n = ListSize(bar); n > 0) {
        // The item whose display (rotated by n/2 items under a shift) is the item at this level:
        // rotating back by n - n/2 items undoes it for odd counts too.
        if (n == 1)
            return 0.0f;
        const int k = std::clamp(static_cast<int>(static_cast<float>(n) * level), 0, n - 1);
        // With 5 items and a shift, level 0.5 is place 2 and (2 + 5 - 2) % 5 gives item 0.
        // LevelOfParameter turns item 0 back into place 2, level 0.5.
        const int m = mShift != 0.0f ? (k + n - n / 2) % n : k;
        return static_cast<float>(m) / static_cast<float>(n - 1);
    }
    return mShift != 0.0f ? std::fmod(mShift + level, 1.0f) : level;
}

// 32 bars over 320 pixels are 10 pixels each, so x = 15 is bar 1. x = 320 would give 32 and is
// held at 31. The clamp matters because drags go on outside the component.
int Histogram::BarIndexAt(int x) const
{
    const int width = getWidth();
    if (mBarCount <= 0 || width <= 0)
        return 0;
    const int clamped = std::clamp(x, 0, width);
    return std::min(mBarCount - 1, static_cast<int>(static_cast<float>(clamped) * static_cast<float>(mBarCount) /
                                                    static_cast<float>(width)));
}

// y grows downwards and levels grow upwards: at height 200, y = 50 is level 0.75. Positions
// outside are clamped to 0 or 1.
float Histogram::LevelAt(int y) const
{
    const int height = getHeight();
    if (height <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(height - std::clamp(y, 0, height)) / static_cast<float>(height));
}

void Histogram::SetBarValue(int bar, float level)
{
    const auto i = static_cast<std::size_t>(bar);
    // The range test comes first so that mRestricted is not read with a bad index.
    if (bar < 0 || bar >= mBarCount || mRestricted[i])
        return;
    const float p = ParameterOfLevel(bar, level);
    if (ControllerOf(bar) != nullptr) {
        const ParamId id = GetEntries()[i].paramId;
        SetParamIdValue(id, ListSize(bar) > 0, p);
    }
    // A list bar shows the item it wrote, as a change from elsewhere would show it.
    mValues[i] = LevelOfParameter(bar, p);
}

// Modifiers count only while no fixed tool is chosen, with ctrl before shift before alt. They are
// read on each mouse event, so pressing a key during a drag changes the tool.
int Histogram::EffectiveTool(juce::ModifierKeys mods) const
{
    if (mTool != kByModifiers)
        return mTool;
    // Ctrl is the popup-menu key only on macOS: ask for it everywhere.
    if (mods.isCtrlDown() || mods.isPopupMenu())
        return kErase;
    if (mods.isShiftDown())
        return kLine;
    if (mods.isAltDown())
        return kScale;
    return kDraw;
}

// The press only records y and the current levels. Each drag event then multiplies by the movement
// since the previous event: 20 pixels up at height 200 is a factor of 1.1.
void Histogram::ScaleBars(int y)
{
    if (!mDragging) {
        mLastY = y;
        if (mPressed)
            mScaleReference = mValues;
        return;
    }
    const float height = static_cast<float>(std::max(1, getHeight()));
    const float factor = 1.0f + static_cast<float>(mLastY - y) / height;
    mLastY = y;
    for (int bar = 0; bar < mBarCount; ++bar) {
        float& reference = mScaleReference[static_cast<std::size_t>(bar)];
        if (reference == mZeroLevel)
            continue; // empty bars stay empty
        // The reference is kept unclamped so that bars pushed past the top keep their proportions.
        // A reference of 0.8 times 1.5 is 1.2 and shows as 1; a factor of 0.5 next brings it to
        // 0.6.
        reference *= factor;
        SetBarValue(bar, Clamp01(reference));
    }
}

void Histogram::ApplyMouse(int x, int y, juce::ModifierKeys mods)
{
    if (mBarCount <= 0)
        return;
    const int tool = EffectiveTool(mods);
    mCurrentIndex = BarIndexAt(x);
    mCurrentValue = LevelAt(y);
    UpdateTooltip(x);
    // The press position and the current one are sorted by bar, and their levels swap along with
    // them, so the line tool works the same in both directions.
    const int start = mStartIndex < 0 ? mCurrentIndex : mStartIndex;
    const bool startIsLow = start <= mCurrentIndex;
    const int lo = startIsLow ? start : mCurrentIndex;
    const int hi = startIsLow ? mCurrentIndex : start;
    const float loValue = startIsLow ? mStartValue : mCurrentValue;
    const float hiValue = startIsLow ? mCurrentValue : mStartValue;
    switch (tool) {
    case kDraw:
        SetBarValue(mCurrentIndex, mCurrentValue);
        break;
    case kLine:
        // On a single bar the interpolation below would divide by zero.
        if (lo == hi) {
            SetBarValue(lo, mCurrentValue);
            break;
        }
        // From bar 2 at 0.2 to bar 6 at 1.0 the bars get 0.2, 0.4, 0.6, 0.8 and 1.0.
        for (int j = 0; j <= hi - lo; ++j)
            SetBarValue(lo + j, loValue + static_cast<float>(j) * (hiValue - loValue) / static_cast<float>(hi - lo));
        break;
    case kErase:
        for (int bar = lo; bar <= hi; ++bar)
            SetBarValue(bar, mZeroLevel);
        break;
    case kScale:
        ScaleBars(y);
        break;
    default:
        break;
    }
    repaint();
}

void Histogram::mouseMove(const juce::MouseEvent& e)
{
    SmartComponent::mouseMove(e);
    UpdateTooltip(e.x);
}

void Histogram::mouseDown(const juce::MouseEvent& e)
{
    mPressed = true;
    // The start must be stored before ApplyMouse, which takes the span from it; on the press that
    // span is a single bar.
    mStartIndex = BarIndexAt(e.x);
    mStartValue = LevelAt(e.y);
    ApplyMouse(e.x, e.y, e.mods);
}

void Histogram::mouseDrag(const juce::MouseEvent& e)
{
    // Set before ApplyMouse because ScaleBars uses it to tell a drag from the press that takes its
    // snapshot.
    mDragging = true;
    if (mPressed)
        ApplyMouse(e.x, e.y, e.mods);
}

void Histogram::mouseUp(const juce::MouseEvent&)
{
    mPressed = false;
    mDragging = false;
    mStartIndex = -1;
}

void Histogram::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Locked bars are reset too: the lock guards against painting, not against the default.
    const int bar = BarIndexAt(e.x);
    if (auto* controller = ControllerOf(bar))
        SetParamIdValue(GetEntries()[static_cast<std::size_t>(bar)].paramId, true, controller->GetDefaultValue());
}

// kNoParamId refreshes every bar. The loop does not stop at the first match, so bars that share a
// parameter all follow it.
void Histogram::UpdateViewFromModel(ParamId id)
{
    const auto& entries = GetEntries();
    bool changed = false;
    for (int bar = 0; bar < mBarCount && bar < static_cast<int>(entries.size()); ++bar) {
        const auto& entry = entries[static_cast<std::size_t>(bar)];
        if (entry.controller == nullptr || (id != entry.paramId && id != DeclarativeUI::kNoParamId))
            continue;
        const float level = LevelOfParameter(bar, entry.controller->GetValue());
        if (isTimerRunning()) {
            // A change during the animation retargets it and restarts the easing.
            mTargets[static_cast<std::size_t>(bar)] = level;
            mAnimationStep = 0;
        } else {
            mValues[static_cast<std::size_t>(bar)] = level;
        }
        changed = true;
    }
    if (changed)
        repaint();
}

// Does not look at mRestricted, so the harmonic presets and Reset fill locked bars too.
void Histogram::FillBars(const std::function<float(int)>& levelOfBar)
{
    for (int bar = 0; bar < mBarCount; ++bar) {
        const float level = levelOfBar(bar);
        mValues[static_cast<std::size_t>(bar)] = level;
        if (ControllerOf(bar) != nullptr)
            SetParamIdValue(GetEntries()[static_cast<std::size_t>(bar)].paramId, true, level);
    }
    repaint();
}

void Histogram::Reset()
{
    FillBars([](int) { return 0.0f; });
}

// Type 1 leaves the odd harmonics free, 2 the even ones, 3 leaves 1, 2, 4, 8 and 4 leaves 3, 6,
// 12, 24; other types unlock all. Locking a bar does not change its level.
void Histogram::SetRestriction(int type)
{
    mRestriction = type;
    for (int bar = 0; bar < mBarCount; ++bar) {
        const int n = bar + 1;
        bool locked = false;
        switch (type) {
        case 1: locked = n % 2 == 0; break;
        case 2: locked = n % 2 != 0; break;
        case 3: locked = !IsPowerOfTwo(n); break;
        case 4: locked = !IsThreeTimesPowerOfTwo(n); break;
        default: break;
        }
        mRestricted[static_cast<std::size_t>(bar)] = locked;
    }
    repaint();
}

void Histogram::Animate()
{
    // During a run mValues holds half-grown bars, and starting again would take those as the
    // targets.
    if (isTimerRunning())
        return;
    mTargets = mValues;
    std::fill(mValues.begin(), mValues.end(), mZeroLevel);
    mAnimationStep = 0;
    startTimer(kAnimationPeriodMs);
    DeclarativeUI::EmitOwnedSignal(mAnimationTriggered);
    repaint();
}

void Histogram::timerCallback()
{
    // Ease in and out over ten steps.
    const float t = static_cast<float>(mAnimationStep) * 0.1f;
    // Slow at both ends, with the halves meeting at 0.5: t = 0.3 gives about 0.065, t = 0.5 gives
    // 0.5 and t = 1 gives 1.
    const float e = t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - 8.0f * std::pow(t - 1.0f, 4.0f);
    bool finished = true;
    for (std::size_t i = 0; i < mValues.size(); ++i) {
        const float d = mTargets[i];
        float v;
        if (mIsSigned && d < 0.5f) {
            // Signed bars below the middle run downwards and stop at their target. For a target of
            // 0.2 the bar is at 0.5 - 0.8 e, so it arrives once e reaches 0.375; a target of 0.8
            // mirrors this upwards.
            v = std::max(mZeroLevel + (d - 1.0f) * e, d);
            finished = finished && v <= d;
        } else {
            v = std::min(d * e + mZeroLevel, d);
            finished = finished && v >= d;
        }
        mValues[i] = v;
    }
    // Stops only when every bar has arrived. With no bars that is on the first tick.
    if (finished) {
        mValues = mTargets;
        stopTimer();
    }
    ++mAnimationStep;
    repaint();
}

void Histogram::UpdateTooltip(int x)
{
    if (mBarCount <= 0)
        return;
    const int bar = BarIndexAt(x);
    std::string valueText;
    if (const auto* controller = ControllerOf(bar); controller != nullptr && ListSize(bar) > 0) {
        const std::vector<std::string> names = controller->GetItemList();
        const int index = controller->GetItemIndex();
        if (index >= 0 && index < static_cast<int>(names.size()))
            valueText = names[static_cast<std::size_t>(index)];
    }
    // Used for continuous bars, and for list bars whose item index is out of range or whose name
    // is empty. The number is the displayed level, not the parameter value.
    if (valueText.empty()) {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%.3f", static_cast<double>(mValues[static_cast<std::size_t>(bar)]));
        valueText = buffer;
    }
    mTooltip = "Harmonic " + std::to_string(bar + 1) + " " + (mTooltipLabel.empty() ? "Level" : mTooltipLabel) + ": " +
               valueText;
}

void Histogram::PaintBar(juce::Graphics& g, int bar, float barWidth, int columnWidth, juce::Colour colour) const
{
    const int height = getHeight();
    const float v = mValues[static_cast<std::size_t>(bar)];
    // The one-pixel offset, together with the two pixels taken off the column width, leaves a gap
    // on either side of each bar.
    const int x = juce::roundToInt(static_cast<float>(bar) * barWidth) + 1;
    int top = 0;
    int extent = 0;
    const bool down = mIsSigned && v < 0.5f;
    if (!mIsSigned) {
        top = std::max(0, static_cast<int>(static_cast<float>(height) * (1.0f - v)));
        extent = height - top;
    } else if (!down) {
        // At height 100 a signed level of 0.75 gives a = 25, so the bar starts at 26 and is 25
        // high. Level 0.25 starts at 50 and is also 25 high, going down.
        const int a = static_cast<int>(static_cast<float>(height) * (1.0f - v));
        top = a + 1;
        extent = height / 2 - a;
    } else {
        top = height / 2;
        extent = static_cast<int>(static_cast<float>(height) * (0.5f - v));
    }
    if (!mFeedbackMode) {
        g.setColour(colour.withAlpha(kColumnAlpha));
        g.fillRect(x, 0, columnWidth, height);
    }
    if (extent == 0)
        return;
    g.setColour(mRestricted[static_cast<std::size_t>(bar)] ? colour.withAlpha(kLockedAlpha) : colour);
    // Feedback mode draws only a short marker at the bar's tip: below the end of a downward bar,
    // above the top of an upward one.
    if (!mFeedbackMode)
        g.fillRect(x, top, columnWidth, extent);
    else if (down)
        g.fillRect(x, top + extent, columnWidth, kMarkerHeight);
    else
        g.fillRect(x, top - kMarkerHeight, columnWidth, kMarkerHeight);
}

void Histogram::PaintContent(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    g.fillAll(Background().GetColour());
    const juce::Colour foreground = Foreground().GetColour();
    if (mBarCount > 0) {
        const float barWidth = static_cast<float>(width) / static_cast<float>(mBarCount);
        const int columnWidth = static_cast<int>(barWidth - 2.0f);
        for (int bar = 0; bar < mBarCount; ++bar)
            PaintBar(g, bar, barWidth, columnWidth, foreground);
    }
    if (mFeedbackMode || width <= 0)
        return;
    g.setColour(foreground);
    // The base line is drawn last, over the bars: across the middle for signed bars, on the bottom
    // row otherwise.
    g.fillRect(0, mZeroLevel == 0.5f ? static_cast<int>(static_cast<float>(height) * 0.5f) : height - 1, width, 1);
}

} // namespace Ondrel::JuceOndrelLib
