/*
 * Shows a feedback parameter on a slider, either as its current value or as statistics over a
 * history of recent values. SetAttributes fixes the configuration, sizes the history and registers
 * the slots; a history size of 0 selects the single-value mode. OnParamChanged then feeds new
 * values in, caches the result in mRange and requests a repaint of what changed, and painting
 * reads that cache. Hiding the display or moving the data window empties the history and marks the
 * statistics as absent, after which painting falls back to the last value of the data until the
 * next update.
 */
#include "WithFeedback.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/sliders/core/SliderParamRoles.h"
#include "widgets/sliders/core/SliderSlotGuard.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

using DeclarativeUI::kNoParamId;
using DeclarativeUI::ParamId;

// Colours go to the hooks unchanged: a transparent overlay.
const juce::Colour kNoOverlay{kNoColour};
// A history is a window of recent values: far fewer than this.
constexpr long long kMaxHistorySize = 1 << 20;

// A missing attribute yields the default. Negative numbers throw before the cast, because -1 as a
// std::size_t would become an enormous size.
std::size_t ReadSize(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                     const DeclarativeUI::SShared& shared, std::size_t defaultValue, long long maximum)
{
    const auto value = XMLUtils::GetOptionalIntAttribute(name, node, style, shared.mNumericConstants, maximum);
    if (!value)
        return defaultValue;
    if (*value < 0)
        throw CException(std::string("attribute ") + name + " is negative: " + std::to_string(*value), __FILE__,
                         __LINE__);
    return static_cast<std::size_t>(*value);
}

// Falls back to the current member value, so an absent attribute changes nothing.
bool ReadBool(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
              const DeclarativeUI::SShared& shared, bool current)
{
    return XMLUtils::GetOptionalBoolAttribute(name, node, style, shared.mNumericConstants).value_or(current);
}

} // namespace

void WithFeedback::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("feedback-hide-main-param", &WithFeedback::mHideMainParam, false);
    map.DefReadWrite("feedback-color", &WithFeedback::mColour, juce::Colour(0xFFFF0000u));
    map.DefReadWrite("feedback-reverse", &WithFeedback::mReverse, false);
    map.DefReadWrite("feedback-display-span", &WithFeedback::mDisplaySpan, false);
    map.DefReadWrite("feedback-history-size", &WithFeedback::mHistorySize, std::size_t{0});
    map.DefReadWrite("feedback-smooth-window", &WithFeedback::mSmoothWindow, uint32_t{0});
    map.DefReadWrite("feedback-data-type", &WithFeedback::mDataType, Float,
                     [](const std::string& text) { return ParseFeedbackDataType(text, "feedback-data-type"); });
    map.DefReadWrite("feedback-data-offset", &WithFeedback::mDataOffset, std::size_t{0});
    map.DefReadWrite("feedback-data-size", &WithFeedback::mDataSize, std::size_t{0});
    map.DefReadWrite("feedback-over-modulation", &WithFeedback::mOverModulation, false);
    map.DefReadWrite("use-assign-param-as-data", &WithFeedback::mUseAssignParamAsData, false);
    map.DefReadWrite("hide-slider-if-not-assigned", &WithFeedback::mHideSliderIfNotAssigned, false);
}

WithFeedback::FeedbackDataType WithFeedback::ParseFeedbackDataType(const std::string& text,
                                                                   const std::string& context)
{
    if (text == "float")
        return Float;
    if (text == "byte")
        return Byte;
    throw CException(context + ": feedback-data-type unknown: " + text, __FILE__, __LINE__);
}

void WithFeedback::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared,
                                 const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    mColour = AColour::GetOptionalColourAttribute("feedback-color", node, style, shared).value_or(mColour);
    mOverModulation = ReadBool("feedback-over-modulation", node, style, shared, mOverModulation);
    mReverse = ReadBool("feedback-reverse", node, style, shared, mReverse);
    mHideMainParam = ReadBool("feedback-hide-main-param", node, style, shared, mHideMainParam);
    mDisplaySpan = ReadBool("feedback-display-span", node, style, shared, mDisplaySpan);
    mSmoothSpan = ReadBool("feedback-smooth-span", node, style, shared, mSmoothSpan);
    mFeedbackParamIndex = FindParamIndexByTitle(parameters, "feedback");
    mAssignedParamIndex = FindParamIndexByTitle(parameters, "assigned");
    mSmoothWindow = static_cast<uint32_t>(ReadSize("feedback-smooth-window", node, style, shared, mSmoothWindow,
                                                   UINT32_MAX));
    // Unlike the flags above, an absent type goes back to "float" rather than keeping the current
    // member, and the offset and sizes below likewise go back to 0.
    mDataType = ParseFeedbackDataType(XMLUtils::GetAttributeString(shared, "feedback-data-type", node, style, "float"),
                                      name);
    mDataOffset = ReadSize("feedback-data-offset", node, style, shared, 0, INT32_MAX);
    // mDataOffset keeps the configured start, while mCurrentDataOffset is the one used for reading
    // and can be moved later by MoveDataWindow.
    mCurrentDataOffset = mDataOffset;
    mDataSize = ReadSize("feedback-data-size", node, style, shared, 0, INT32_MAX);
    mUseAssignParamAsData = ReadBool("use-assign-param-as-data", node, style, shared, mUseAssignParamAsData);
    mHideSliderIfNotAssigned = ReadBool("hide-slider-if-not-assigned", node, style, shared, mHideSliderIfNotAssigned);
    // Float windows are read in steps of 4 bytes, so a size of 6 would end in the middle of a
    // value.
    if (mDataType == Float && mDataSize % 4 != 0)
        throw CException(name + ": feedback-data-size must be a multiple of 4 for float data-type. Got " +
                             std::to_string(mDataSize) + " bytes.",
                         __FILE__, __LINE__);
    mHistorySize = ReadSize("feedback-history-size", node, style, shared, 0, kMaxHistorySize);

    if (mFeedbackParamIndex != -1) {
        const ParamId id = FeedbackParamId();
        DeclarativeUI::IParameterController& controller = GetSlider().GetParameterController(id);
        if (controller.IsDataParam()) {
            const auto size = static_cast<std::size_t>(std::max<int32_t>(controller.GetData().second, 0));
            // An offset of 8 with a size of 16 needs 24 bytes and throws for a parameter of 20.
            // Passing this test also means the offset is no larger than size, so the unsigned
            // subtractions below can't wrap.
            if (mCurrentDataOffset + mDataSize > size)
                throw CException(name + ": bad data size. Param has size " + std::to_string(size) +
                                     ", feedback-data-offset is " + std::to_string(mCurrentDataOffset) +
                                     ", feedback-data-size is " + std::to_string(mDataSize) + "(total: " +
                                     std::to_string(mCurrentDataOffset + mDataSize) + ").",
                                 __FILE__, __LINE__);
            // The default counts the bytes after the offset. A nonzero result takes the data
            // parameter out of the single-value mode, which reads a display value instead of the
            // data block.
            if (mHistorySize == 0)
                mHistorySize = size - mCurrentDataOffset;
            // Filled in after the history size, and only once the bounds are known. A remainder
            // that is no multiple of 4 is tolerated here, since reading floats rounds the length
            // down.
            if (mDataSize == 0)
                mDataSize = size - mCurrentDataOffset;
        }
    }
    // One update appends at most a whole window: no allocation while values arrive.
    mHistory.reserve(mHistorySize + std::max(mDataSize, std::size_t{1}));
    // Marks the statistics as absent from the start; zeros would look like a real mean to
    // PaintFeedback.
    ClearStatistics();

    ISlider& slider = GetSlider();
    // The two slots are opposites: 1 shows the feedback through the first and hides it through the
    // second, and 0 or a negative number does the reverse.
    slider.RegisterSlot("ShowHideFeedback", DeclarativeUI::e_void_int,
                        std::function<void(int)>([this](int value) { SetShowFeedback(value > 0); }));
    slider.RegisterSlot("HideShowFeedback", DeclarativeUI::e_void_int,
                        std::function<void(int)>([this](int value) { SetShowFeedback(value <= 0); }));
    slider.RegisterSlot("SetFeedbackColor", DeclarativeUI::e_void_string,
                        std::function<void(const std::string&)>([this](const std::string& text) {
                            const auto colour = HexColourFromSlotText(text);
                            // Unreadable text is logged and leaves the colour as it was; an
                            // unchanged colour returns below without a repaint.
                            if (!colour) {
                                LogSliderSlotFailure(GetSlider().getName().toStdString(), "SetFeedbackColor",
                                                     ("not a hexadecimal colour: '" + text + "'").c_str());
                                return;
                            }
                            if (*colour == mColour)
                                return;
                            mColour = *colour;
                            GetSlider().RepaintWholePaintingArea();
                        }));
}

ParamId WithFeedback::FeedbackParamId() const
{
    return GetSlider().GetParamIdFromIdx(mFeedbackParamIndex);
}

// The marker -1 lies outside the range 0..1, so it can't be mistaken for a normalised value. The
// two alpha fields keep their old contents, which PaintFeedback doesn't use while the marker is
// absent.
void WithFeedback::ClearStatistics()
{
    mRange.start = kNoStatistics;
    mRange.end = kNoStatistics;
    mRange.marker = kNoStatistics;
}

// Applies the state without comparing it to the old one or asking for a repaint; both are left to
// the callers. In single-value mode mRange.marker survives hiding, because OnFeedbackChanged keeps
// it up to date there even while nothing is shown.
void WithFeedback::ApplyShown(bool shown)
{
    mShowFeedback = shown;
    if (!shown && mHistorySize != 0) {
        mHistory.clear();
        ClearStatistics();
    }
    if (mHideMainParam)
        GetSlider().SetDisplayState(shown ? 2 : 0);
}

void WithFeedback::SetShowFeedback(bool show)
{
    // Only a real change clears the history and sets the display state, whereas the repaint below
    // is requested on each call.
    if (show != mShowFeedback)
        ApplyShown(show);
    GetSlider().RepaintWholePaintingArea();
}

// The offset isn't checked against the data here: AppendWindow and LastWindowValue do that on each
// read and use the whole block when the window doesn't fit. No repaint is requested either.
void WithFeedback::MoveDataWindow(std::size_t offset)
{
    mCurrentDataOffset = offset;
    mHistory.clear();
    ClearStatistics();
}

// The two tests are independent, so one parameter may serve both roles; its value is then taken in
// before the display is switched. The comparison with kNoParamId keeps an unresolved index from
// matching an unset id.
void WithFeedback::OnParamChanged(int paramId)
{
    const auto id = static_cast<ParamId>(paramId);
    if (mFeedbackParamIndex != -1 && id != kNoParamId && id == FeedbackParamId())
        OnFeedbackChanged(id);
    if (mAssignedParamIndex != -1 && id != kNoParamId && id == GetSlider().GetParamIdFromIdx(mAssignedParamIndex))
        OnAssignedChanged(id);
}

void WithFeedback::OnFeedbackChanged(ParamId id)
{
    ISlider& slider = GetSlider();
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    if (mHistorySize == 0) {
        float value = slider.GetDisplayValue(id);
        if (mReverse)
            value = 1.0f - value;
        // After ClearStatistics the marker is -1, so the first normalised value differs from it
        // and is stored. Later, equal values cost no repaint.
        if (value != mRange.marker) {
            slider.RepaintValueMarkers(mRange.marker, value);
            mRange.marker = value;
        }
        return;
    }
    // A hidden history collects nothing, so showing it again starts with fresh values only.
    if (!mShowFeedback)
        return;
    if (controller.IsDataParam()) {
        const auto [data, size] = controller.GetData();
        if (data != nullptr && size > 0)
            AppendWindow(static_cast<const uint8_t*>(data), static_cast<std::size_t>(size));
    } else {
        AppendValue(slider.GetDisplayValue(id));
    }
    const FeedbackRange next = ComputeStatistics();
    // Compares all fields bit by bit, including the alphas, so an old peak that merely ages still
    // causes a repaint. FeedbackRange has to stay plain data without padding for this to work.
    if (std::memcmp(&next, &mRange, sizeof next) != 0) {
        // The old range is kept so that both the area it covered and the new one can be repainted;
        // mRange is replaced before the request goes out.
        const FeedbackRange old = mRange;
        mRange = next;
        slider.RepaintValueTrails(old, next);
    }
}

// Adds one update to the history without exceeding mHistorySize. With room for 8 values and 6
// stored, an update of 4 first drops the 2 oldest; an update of 10 skips its own first 2 and
// replaces all 6.
void WithFeedback::AppendWindow(const uint8_t* bytes, std::size_t size)
{
    std::size_t offset = mCurrentDataOffset;
    std::size_t length = mDataSize;
    if (offset + length > size) { // the window moved past the data: read all of it
        offset = 0;
        length = size;
    }
    // Up to 3 trailing bytes that don't fill a float are ignored.
    const std::size_t count = mDataType == Byte ? length : length / 4;
    // An update longer than the history keeps its newest values only.
    const std::size_t skipped = count > mHistorySize ? count - mHistorySize : 0;
    const std::size_t kept = count - skipped;
    // Making room before appending keeps the vector within its reserved capacity. The number
    // erased can't exceed the number stored, because kept is at most mHistorySize.
    if (mHistory.size() + kept > mHistorySize)
        mHistory.erase(mHistory.begin(),
                       mHistory.begin() + static_cast<std::ptrdiff_t>(mHistory.size() + kept - mHistorySize));
    for (std::size_t i = skipped; i < count; ++i) {
        if (mDataType == Byte) {
            // Bytes are scaled to 0..1, whereas floats are taken as they come.
            mHistory.push_back(static_cast<float>(bytes[offset + i]) / 255.0f);
        } else {
            float value = 0.0f;
            // Copying avoids reading a float through a pointer that may not be aligned, as the
            // offset can be any byte.
            std::memcpy(&value, bytes + offset + 4 * i, sizeof value);
            mHistory.push_back(value);
        }
    }
}

// Needs a history size of at least 1, which OnFeedbackChanged ensures by handling 0 earlier. A
// full history loses its oldest value first.
void WithFeedback::AppendValue(float value)
{
    if (mHistory.size() >= mHistorySize)
        mHistory.erase(mHistory.begin(),
                       mHistory.begin() + static_cast<std::ptrdiff_t>(mHistory.size() + 1 - mHistorySize));
    mHistory.push_back(value);
}

FeedbackRange WithFeedback::ComputeStatistics() const
{
    FeedbackRange range{};
    const std::size_t count = mHistory.size();
    // Leaving early protects the code below: count - 1 would wrap around and the mean would divide
    // by zero.
    if (count == 0)
        return range;
    float low = 1.0f;
    float high = 0.0f;
    std::size_t lowIndex = 0;
    std::size_t highIndex = 0;
    // The oldest value only leaves the window: it takes no part in the extremes.
    for (std::size_t i = count - 1; i >= 1 && count >= 2; --i) {
        // The scan runs from newest to oldest with strict comparisons, so among equal extremes the
        // most recent one sets the index and thereby the alpha.
        if (mHistory[i] < low) {
            low = mHistory[i];
            lowIndex = i;
        }
        if (mHistory[i] > high) {
            high = mHistory[i];
            highIndex = i;
        }
    }
    const auto history = static_cast<float>(mHistorySize);
    // Shifts the indices so that the newest value gets alpha 1 even while the history is filling.
    // With a size of 10 and 4 values, missing is 7: index 3 gives 10 / 10 and index 1 gives 8 /
    // 10.
    const auto missing = static_cast<float>(mHistorySize) - static_cast<float>(count) + 1.0f;
    range.start = low;
    range.end = high;
    range.alphaAtStart = (static_cast<float>(lowIndex) + missing) / history;
    range.alphaAtEnd = (static_cast<float>(highIndex) + missing) / history;
    // The mean covers the newest mSmoothWindow values, or all of them while fewer are stored or
    // the window is 0. A window of 4 uses the last 4 of 10 values, but all of 3.
    const std::size_t window = mSmoothWindow != 0 && count >= mSmoothWindow ? mSmoothWindow : count;
    float sum = 0.0f;
    for (std::size_t i = count - window; i < count; ++i)
        sum += mHistory[i];
    range.marker = sum / static_cast<float>(window);
    // Each end is mirrored in place, so start still belongs to the low and its alpha stays right.
    // A low of 0.2 and a high of 0.7 become a start of 0.8 and an end of 0.3.
    if (mReverse) {
        range.start = 1.0f - range.start;
        range.end = 1.0f - range.end;
        range.marker = 1.0f - range.marker;
    }
    return range;
}

void WithFeedback::OnAssignedChanged(ParamId id)
{
    ISlider& slider = GetSlider();
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(id);
    bool assigned = false;
    if (mUseAssignParamAsData) {
        // A byte outside the data (or no data at all) counts as not assigned.
        const auto [data, size] = controller.GetData();
        // The null and range tests must come before the read, and any nonzero byte counts as
        // assigned.
        assigned = data != nullptr && size > 0 && mAssignedDataIndex < static_cast<std::size_t>(size) &&
                   static_cast<const uint8_t*>(data)[mAssignedDataIndex] != 0;
    } else {
        assigned = slider.GetDisplayValue(id) > 0.5f;
    }
    if (assigned != mShowFeedback) {
        ApplyShown(assigned);
        slider.RepaintWholePaintingArea();
    }
    // Runs even when the assignment hasn't changed, so a slider whose visibility disagrees with it
    // is opened or closed at the next notification.
    if (mHideSliderIfNotAssigned) {
        if (assigned && !slider.isVisible())
            slider.Open();
        else if (!assigned && slider.isVisible())
            slider.Close();
    }
}

// Stands in for the mean while there are no statistics. It reads the parameter directly and leaves
// the history alone, so painting doesn't alter what is collected.
float WithFeedback::LastWindowValue(ParamId id)
{
    const DeclarativeUI::IParameterController& controller = GetSlider().GetParameterController(id);
    if (!controller.IsDataParam())
        return controller.GetValue();
    const auto [data, signedSize] = controller.GetData();
    if (data == nullptr || signedSize <= 0)
        return 0.0f;
    const auto size = static_cast<std::size_t>(signedSize);
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::size_t offset = mCurrentDataOffset;
    std::size_t length = mDataSize;
    if (offset + length > size) {
        offset = 0;
        length = size;
    }
    if (mDataType == Byte)
        return length == 0 ? 0.0f : static_cast<float>(bytes[offset + length - 1]) / 255.0f;
    // Below 4 bytes there is no whole float, and length / 4 - 1 would wrap around.
    if (length < 4)
        return 0.0f;
    float value = 0.0f;
    // Picks the last whole float: an offset of 4 and a length of 10 hold two of them, and the
    // second starts at byte 8.
    std::memcpy(&value, bytes + offset + (length / 4 - 1) * 4, sizeof value);
    return value;
}

void WithFeedback::Paint(juce::Graphics& g)
{
    PaintFeedback(g);
}

void WithFeedback::PaintFeedback(juce::Graphics& g)
{
    if (mFeedbackParamIndex == -1 || !mShowFeedback)
        return;
    ISlider& slider = GetSlider();
    const ParamId id = FeedbackParamId();
    if (id == kNoParamId)
        return;
    const float base = slider.IsBipolar() ? 0.5f : 0.0f;
    // A disabled slider draws the main parameter's value in the feedback colour instead of the
    // feedback, and mReverse doesn't apply to it.
    if (!slider.isEnabled()) {
        PaintSingleValue(g, id, slider.GetDisplayValue(slider.GetMainParamId()), base);
        return;
    }
    if (mHistorySize == 0) {
        const float value = slider.GetDisplayValue(id);
        PaintSingleValue(g, id, mReverse ? 1.0f - value : value, base);
        return;
    }
    if (mRange.marker == kNoStatistics) {
        const float value = LastWindowValue(id);
        PaintSingleValue(g, id, mReverse ? 1.0f - value : value, base);
        return;
    }
    if (!mDisplaySpan) {
        slider.DrawValueTrail(g, mRange, mColour, kNoOverlay, id);
        return;
    }
    // The trail up to the high is drawn first, so the span up to the mean lies over it. It works
    // on a copy because the cached range must keep its real low.
    if (mSmoothSpan && mRange.marker < mRange.end) {
        FeedbackRange fromBase = mRange;
        fromBase.start = base;
        slider.DrawValueTrail(g, fromBase, mColour, kNoOverlay, id);
    }
    // The last argument is a signed length from the base: on a bipolar slider a mean of 0.3 gives
    // -0.2.
    slider.DrawValueSpan(g, mColour, kNoOverlay, false, base, mRange.marker - base);
}

// The value arrives already reversed where that applies, so it is drawn as it stands.
void WithFeedback::PaintSingleValue(juce::Graphics& g, ParamId id, float value, float base)
{
    ISlider& slider = GetSlider();
    if (mDisplaySpan)
        slider.DrawValueSpan(g, mColour, kNoOverlay, false, base, value - base);
    else
        slider.DrawValueMarker(g, mColour, kNoOverlay, id, value);
}

} // namespace Ondrel::JuceOndrelLib
