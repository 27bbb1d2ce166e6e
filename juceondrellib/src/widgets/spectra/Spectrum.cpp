/*
 * Connects data parameters that carry stream pointers to a spectrum analysis and repaints when new
 * results arrive. A parameter update stores the stream and starts the timer; each tick pulls the
 * streams into the analysis and asks for a redraw if something was analysed. Layout sets the
 * number of display points, and a new sample rate reconfigures the analysis; both paths end in
 * ConfigureAnalysis, which also rebuilds the frequency grid. A stream's position in mParamIds is
 * its curve number in the other per-curve lists too. The attributes are read after construction,
 * through a virtual method that subclasses extend.
 */
#include "widgets/spectra/Spectrum.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/FeedbackStreamBuffer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr juce::uint32 kDefaultCurveColour = 0xFFFFE4C4;
// Alpha 0, so a curve whose colour text cannot be read becomes invisible.
constexpr juce::uint32 kUnparsedColour = 0x00FFFFFF;

using Node = const rapidxml::xml_node<char>*;

// The fallback applies only when the lookup over node and style finds no attribute.
juce::Colour ReadColour(const char* name, Node node, Node style, const DeclarativeUI::SShared& shared,
                        juce::Colour fallback)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute != nullptr ? AColour::GetColourFromAttribute(attribute, shared) : fallback;
}

// A power of two has a single bit set, which value - 1 clears: 16384 & 16383 is 0, while 12 & 11
// is 8. Zero would pass that test too and is excluded first.
bool IsPowerOfTwo(size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// The position in kNames is the mode number, "plain-curve" being 2, so reordering the names would
// change the meaning of the stored modes.
int DisplayModeOf(const std::string& text, const std::string& name)
{
    static const char* const kNames[] = {"curve", "gradient", "plain-curve", "curve-gradient", "plain-curve-outlined"};
    for (int mode = 0; mode < 5; ++mode)
        if (text == kNames[mode])
            return mode;
    throw CException(name + ": Parameter display-mode has unknown value: " + text +
                         ". Can only be curve, curve-gradient or gradient",
                     __FILE__, __LINE__);
}

} // namespace

// The base class reads paramIds before the ids are moved into mParamIds. The per-curve lists then
// take their size from mParamIds, as the argument is empty by that time; mParamIds must therefore
// be declared ahead of them.
Spectrum::Spectrum(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   std::vector<DeclarativeUI::ParamId>&& paramIds, float alphaMappingOrder)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), mParamIds(std::move(paramIds)),
      mAnalysis(mParamIds.size()), mGeometry(mParamIds.size()), mStreams(mParamIds.size(), nullptr),
      mColours(mParamIds.size(), juce::Colour(kUnparsedColour)),
      mOutlineColours(mParamIds.size(), juce::Colour(kUnparsedColour)), mAlphaMappingOrder(alphaMappingOrder)
{
    mUsesOpenGL = true;
    // Each id must belong to a data parameter, because UpdateViewFromModel later reads a stream
    // pointer from its bytes. A plain value parameter is refused here, at construction.
    for (DeclarativeUI::ParamId id : mParamIds) {
        const DeclarativeUI::IParameterController& controller = GetParameterController(id);
        if (!controller.IsDataParam())
            throw CException("Spectrum : " + controller.GetName() + " param must be a stream data.", __FILE__,
                             __LINE__);
    }
    RegisterSpectrumSlots();
}

Spectrum::~Spectrum()
{
    // Ends the callbacks before the streams list and the analysis they use are destroyed.
    stopTimer();
}

// Reads hexadecimal ARGB, with or without 0x: FF0000FF is opaque blue. Six digits leave the alpha
// at 0, so FF0000 comes out transparent. Text that is not a number yields kUnparsedColour instead
// of an exception, so a slot call cannot fail on it.
juce::Colour Spectrum::ParseColour(const std::string& text)
{
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 16);
        // unsigned long has 64 bits on some platforms, where more than eight digits still convert;
        // where it has 32 bits, stoul throws and the handler below gives the same result.
        if (used == 0 || value > std::numeric_limits<juce::uint32>::max())
            return juce::Colour(kUnparsedColour);
        return juce::Colour(static_cast<juce::uint32>(value));
    } catch (const std::exception&) {
        return juce::Colour(kUnparsedColour);
    }
}

void Spectrum::RegisterSpectrumSlots()
{
    // Curve numbers come from GUI files: one outside 1 .. curve count changes nothing.
    RegisterSlot("SetSpectrumColor", DeclarativeUI::e_void_string, std::function<void(const std::string&)>([this](const std::string& text) {
                     // Parsed once and applied to each curve; the outline colours are left alone.
                     std::fill(mColours.begin(), mColours.end(), ParseColour(text));
                     TriggerOpenGLRepaint();
                 }));
    RegisterSlot("SetSpectrumColorForIndex", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int index) {
                     // Curve numbers in the slots start at 1, the lists at 0: index 2 changes
                     // mColours[1].
                     if (IsCurve(index))
                         mColours[static_cast<size_t>(index - 1)] = ParseColour(text);
                     TriggerOpenGLRepaint();
                 }));
    RegisterSlot("SetSpectrumOutlineColorForIndex", DeclarativeUI::e_void_string_int,
                 std::function<void(const std::string&, int)>([this](const std::string& text, int index) {
                     if (IsCurve(index))
                         mOutlineColours[static_cast<size_t>(index - 1)] = ParseColour(text);
                     TriggerOpenGLRepaint();
                 }));
    RegisterSlot("DisplaySpectrum", DeclarativeUI::e_void_int_int, std::function<void(int, int)>([this](int index, int show) {
                     // Any positive number shows the curve; zero and negative numbers hide it.
                     if (IsCurve(index))
                         mAnalysis.SetDisplayed(static_cast<size_t>(index - 1), show > 0);
                     TriggerOpenGLRepaint();
                 }));
    RegisterSlot("SetdBScale", DeclarativeUI::e_void_int_int, std::function<void(int, int)>([this](int minDb, int maxDb) {
                     // Replaces the limits read from the attributes, in whole decibels.
                     mMinDb = static_cast<float>(minDb);
                     mMaxDb = static_cast<float>(maxDb);
                     repaint();
                 }));
}

std::unique_ptr<Spectrum> Spectrum::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // Checked before construction, so the error can name the widget that lacks its stream.
    if (record.paramId == DeclarativeUI::kNoParamId)
        throw CException(name + ": Stream parameter ID is mandatory.", __FILE__, __LINE__);
    Node style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const float order =
        XMLUtils::GetAttribute<float>("alpha-mapping-order", node, style, shared.mNumericConstants, 4.0f, FLT_MAX);
    if (order == 0.0f)
        throw CException(name + ": Exponential mapping can't have 0 order (not defined)", __FILE__, __LINE__);
    // Several ids give one curve each; otherwise the single paramId becomes the only curve.
    std::vector<DeclarativeUI::ParamId> ids =
        record.paramIds.size() > 1 ? record.paramIds : std::vector<DeclarativeUI::ParamId>{record.paramId};
    // Taken before the move below, which empties ids.
    const size_t curveCount = ids.size();
    auto spectrum = std::make_unique<Spectrum>(name, shared.mGenerator, std::move(ids), order);
    spectrum->ReadSpectrumAttributes(node, name, shared, curveCount);
    return spectrum;
}

// Reads each setting from the node or its predefined style and throws on values that cannot work.
// The analysis settings are collected in mSettings and handed over in one go at the end.
void Spectrum::ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                      DeclarativeUI::SShared& shared, size_t curveCount)
{
    const auto& constants = shared.mNumericConstants;
    Node style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto readBool = [&](const char* attribute, bool fallback) {
        return XMLUtils::GetBoolAttribute(attribute, node, style, fallback, constants);
    };
    const auto readFloat = [&](const char* attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, constants, fallback, FLT_MAX);
    };

    const bool displayed = readBool("display-spectrum", true);
    // A subclass may count more curves than it has streams: only the streams' are shown or hidden.
    for (size_t c = 0; c < std::min(curveCount, mAnalysis.GetCurveCount()); ++c)
        mAnalysis.SetDisplayed(c, displayed);
    // Sizes both lists to curveCount, which may differ from the number of streams given to the
    // constructor.
    mColours.assign(curveCount, juce::Colour(kDefaultCurveColour));
    mOutlineColours.assign(curveCount, juce::Colour(kDefaultCurveColour));
    for (size_t c = 0; c < curveCount; ++c) {
        // A single curve uses the bare attribute name, spectrum-color; with two or more, the names
        // end in -1, -2 and so on.
        const std::string suffix = curveCount < 2 ? "" : "-" + std::to_string(c + 1);
        mColours[c] = ReadColour(("spectrum-color" + suffix).c_str(), node, style, shared, mColours[c]);
        mOutlineColours[c] =
            ReadColour(("spectrum-outline-color" + suffix).c_str(), node, style, shared, mOutlineColours[c]);
    }
    mGridColour = ReadColour("grid-color", node, style, shared, mGridColour);
    // Must be read before the next two colours, which fall back to it.
    mGridHighlightColour = ReadColour("grid-highlight-color", node, style, shared, mGridHighlightColour);
    mBoldLinesColour = ReadColour("bold-lines-highlight-color", node, style, shared, mGridHighlightColour);
    mAmplitudeLabelsColour = ReadColour("amplitude-labels-color", node, style, shared, mGridHighlightColour);

    mSettings.windowSizeSamples = XMLUtils::GetAttribute<size_t>("window-size-samples", node, style, constants, 16384,
                                                                std::numeric_limits<size_t>::max());
    if (!IsPowerOfTwo(mSettings.windowSizeSamples))
        throw CException(name + ": Parameter window-size-samples must be a power of two.", __FILE__, __LINE__);
    mDbAutoScale = readBool("db-auto-scale", false);
    if (mDbAutoScale) {
        // An empty, inverted range: any real level lies above this maximum and below this minimum.
        mMinDb = FLT_MAX;
        mMaxDb = -FLT_MAX;
    } else {
        mMinDb = readFloat("min-db", -160.0f);
        mMaxDb = readFloat("max-db", 0.0f);
    }
    mExpAlphaMapping = readBool("want-exp-alpha-mapping", false);
    // Without the attribute the axis setting keeps its present value; an unknown word is refused
    // rather than replaced by a default.
    if (const auto* axis = XMLUtils::GetAttribute("frequency-axis", node, style)) {
        const std::string value = axis->value();
        if (value != "log" && value != "lin")
            throw CException(name + ": Parameter frequency-axis has unknown value: " + value + ". Can only be log or lin",
                             __FILE__, __LINE__);
        mSettings.logFrequencyAxis = value == "log";
    }
    // -1 marks a value as not given. Either way of setting the analysis step may be used alone,
    // but two positive values contradict each other and throw.
    mSettings.overlapFactor = readFloat("overlap-factor", -1.0f);
    mSettings.hopSizeMs = readFloat("hop-size-ms", -1.0f);
    if (mSettings.overlapFactor > 0.0f && mSettings.hopSizeMs > 0.0f)
        throw CException(name + ": hop-size and overlap-factor are exclusive.", __FILE__, __LINE__);
    mPaddingRatio = readFloat("padding-ratio", 0.0f);
    if (const auto* mode = XMLUtils::GetAttribute("display-mode", node, style))
        mDisplayMode = DisplayModeOf(mode->value(), name);
    mFillPrettyAlpha = readBool("fill-pretty-alpha", false);
    mShowFrequencyLabels = readBool("display-frequency-labels", true);
    mShowVerticalLines = readBool("display-vertical-lines", true);
    mShowAmplitudeLabels = readBool("display-amplitude-labels", true);
    mFrequencyLabelsOnTop = readBool("frequency-labels-on-top", true);
    mFlipCurve = readBool("flip-curve", false);
    mSettings.minFrequency = readFloat("min-frequency", 1.0f);
    // The fallback is the field's current value, so its initial value serves as the default.
    mDbLinesInterval = XMLUtils::GetAttribute<int>("db-lines-interval", node, style, constants, mDbLinesInterval,
                                                   std::numeric_limits<int>::max());
    if (mDbLinesInterval < 1)
        throw CException(name + ": Parameter db-lines-interval must be at least 1.", __FILE__, __LINE__);
    mClipCurveInBounds = readBool("clip-curve-in-bounds", true);
    mSettings.maxFrequency = readFloat("max-frequency", 22050.0f);
    mSettings.timeAverageMs = readFloat("time-avg-ms", 70.0f);
    mPullPeriodMs = XMLUtils::GetAttribute<int>("pull-period-ms", node, style, constants, kDefaultPullPeriodMs,
                                                std::numeric_limits<int>::max());
    // A period below 1 ms would spin the message thread.
    mPullPeriodMs = std::max(1, mPullPeriodMs);
    mCurveThickness = readFloat("spectrum-curve-thickness", mCurveThickness);
    mSettings.windowFollowsSampleRate = readBool("window-size-follows-sample-rate", false);
    mSettings.tiltAmount = readFloat("tilt-amount", 0.0f);
    mSettings.tiltCenterFrequency = readFloat("tilt-center-frequency", 1000.0f);
    // Has to stay last: settings read after this call would not reach the analysis.
    mAnalysis.SetSettings(mSettings);
}

// The parameter's data is not audio but the bytes of a pointer to a stream buffer. The pointer is
// stored without taking ownership: nothing here deletes the stream.
void Spectrum::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end())
        return;
    const auto curve = static_cast<size_t>(found - mParamIds.begin());
    // All curves share one timer, so replacing one stream pauses the pulling of all of them. It
    // resumes at the end, only when a usable stream has arrived.
    stopTimer();
    const auto [data, size] = GetParameterController(id).GetData();
    // Data too short to hold a pointer is not copied, and the timer remains stopped.
    if (data == nullptr || size < static_cast<int32_t>(sizeof(FeedbackStreamBuffer*)))
        return;
    FeedbackStreamBuffer* stream = nullptr;
    // Copying the bytes avoids relying on the alignment of the parameter's data.
    std::memcpy(&stream, data, sizeof stream);
    mStreams[curve] = stream;
    if (stream == nullptr)
        return; // nothing to read: the timer stays stopped until a record arrives
    // Reconfiguring also rebuilds the grid, so it is skipped while the sample rate stays the same.
    if (stream->GetSampleRate() != mAnalysis.GetSampleRate())
        ConfigureAnalysis(stream->GetSampleRate());
    startTimer(mPullPeriodMs);
}

void Spectrum::timerCallback()
{
    // A hidden spectrum pulls nothing, though the timer keeps running and picks up again once it
    // is shown.
    if (!IsShownForPull())
        return;
    // Waits until every curve has its stream: with two curves and one stream missing, neither is
    // pulled. The entries start as null, so the timer may run before the first record.
    if (std::find(mStreams.begin(), mStreams.end(), nullptr) != mStreams.end())
        return;
    if (PullStreams())
        RequestRedraw();
}

// Returns true if at least one curve was analysed, which makes one redraw enough for all curves.
bool Spectrum::PullStreams()
{
    bool analysed = false;
    for (size_t c = 0; c < mStreams.size(); ++c)
        if (mStreams[c] != nullptr)
            analysed = mAnalysis.Pull(c, *mStreams[c]) || analysed;
    return analysed;
}

void Spectrum::UpdateAfterChildrenLoading()
{
    // Every bound parameter once: the streams, and a subclass's own roles.
    std::vector<DeclarativeUI::ParamId> ids;
    // The ids are collected first, so that no update runs while the entries are being walked.
    for (const Entry& entry : GetEntries())
        if (entry.paramId != DeclarativeUI::kNoParamId)
            ids.push_back(entry.paramId);
    // The call is virtual, so a subclass receives the initial values of its own roles here as
    // well.
    for (DeclarativeUI::ParamId id : ids)
        UpdateViewFromModel(id);
}

void Spectrum::InitAfterAllGUILoaded(DeclarativeUI::SShared& /*shared*/)
{
    // Ticks do nothing until the streams are there, as timerCallback checks for them.
    startTimer(mPullPeriodMs);
}

void Spectrum::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // The padding is a share of the width on each side: a ratio of 0.25 on 400 pixels leaves 200
    // columns, one display point each. From 0.5 upwards nothing is left, and the test below turns
    // that into 0, since converting a negative float to size_t is undefined.
    const float columns = (1.0f - 2.0f * mPaddingRatio) * static_cast<float>(getWidth());
    SetDisplayPointCount(columns > 0.0f ? static_cast<size_t>(columns) : 0);
    // Repeats the configuration at the known sample rate, because the grid positions depend on the
    // new point count.
    ConfigureAnalysis(mAnalysis.GetSampleRate());
}

void Spectrum::SetDisplayPointCount(size_t count)
{
    mAnalysis.SetDisplayPointCount(count);
    // Reserves room for each curve's geometry up front, matching the analysis's point count.
    for (SpectrumCurveGeometry& geometry : mGeometry)
        geometry.Reserve(count);
}

// Configure must run before the grid is built: the grid takes its frequency limits and point count
// from the analysis, not from mSettings. If the analysis is still not configured afterwards, the
// grid keeps its previous state.
void Spectrum::ConfigureAnalysis(float sampleRate)
{
    mAnalysis.Configure(sampleRate);
    if (mAnalysis.IsConfigured())
        mFrequencyGrid.Build(mAnalysis.GetSettings().logFrequencyAxis, mAnalysis.GetLowFrequency(),
                             mAnalysis.GetHighFrequency(), mAnalysis.GetPointCount());
}

} // namespace Ondrel::JuceOndrelLib
