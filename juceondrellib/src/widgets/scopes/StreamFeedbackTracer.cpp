// The stream feedback tracer's XML, stream binding, consumption, slots and grid.
#include "widgets/scopes/StreamFeedbackTracer.h"

#include "colours/AColour.h"
#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/FeedbackSampleQueue.h"
#include "graphics/effects/FeedbackStreamBuffer.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

// Samples moved per copy: the consumption reads through this much scratch, never more.
constexpr std::size_t kScratchSamples = 1024;

// Splits the attribute at commas and evaluates each item as an arithmetic expression over the
// numeric constants, so items may be formulas as well as plain numbers.
std::vector<float> ReadGridList(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                DeclarativeUI::SShared& shared, const char* attribute)
{
    std::vector<float> values;
    for (const std::string& item : DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, attribute, node, style, ",")) {
        try {
            values.push_back(static_cast<float>(ArithmeticExpression(item).Evaluate(shared.mNumericConstants)));
        } catch (...) {
            // Whatever the evaluation threw is replaced by one exception type that names the item
            // and the attribute.
            throw Ondrel::CException("Cannot convert " + item + " to float in attribute " + attribute, __FILE__,
                                     __LINE__);
        }
    }
    return values;
}

} // namespace

// Looks each role up by name and takes the id at the same position, since paramNames and paramIds
// are parallel lists. The position in the result becomes the stream index used by all the
// per-stream vectors.
std::vector<DeclarativeUI::ParamId> StreamFeedbackTracer::StreamParamIds(
    const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters, const std::vector<std::string>& roles,
    const std::string& name)
{
    std::vector<DeclarativeUI::ParamId> ids;
    for (const std::string& role : roles) {
        const auto found = std::find(parameters.paramNames.begin(), parameters.paramNames.end(), role);
        const auto at = static_cast<std::size_t>(found - parameters.paramNames.begin());
        // An id list shorter than the name list is refused here, before it could be indexed past
        // its end.
        if (found == parameters.paramNames.end() || at >= parameters.paramIds.size())
            throw Ondrel::CException(name + ": no parameter for the stream " + role, __FILE__, __LINE__);
        ids.push_back(parameters.paramIds[at]);
    }
    return ids;
}

// Reads the stream counts, checks them, builds the role names and resolves their parameters before
// constructing the widget. The remaining attributes are read last, because they overwrite
// per-stream defaults that the constructor has put in place.
std::unique_ptr<StreamFeedbackTracer> StreamFeedbackTracer::Create(rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    const float seconds = XMLUtils::GetAttribute<float>("nb-seconds-shown", node, style, constants, 3.0f, FLT_MAX);
    const auto audio = XMLUtils::GetAttribute<std::size_t>("nb-audio-streams", node, style, constants, 0, SIZE_MAX);
    const auto values = XMLUtils::GetAttribute<std::size_t>("nb-val-streams", node, style, constants, 0, SIZE_MAX);
    if (audio == 0 && values == 0)
        throw Ondrel::CException(name + ": You must specify at least one stream", __FILE__, __LINE__);
    // Each stream is a parameter role: far more than any panel has is refused.
    constexpr std::size_t kMaxStreams = 64;
    // The limit applies to each kind separately, so up to 128 streams pass in total. It is tested
    // before the loops below, so a huge count never builds its names.
    if (audio > kMaxStreams || values > kMaxStreams)
        throw Ondrel::CException(name + ": too many streams", __FILE__, __LINE__);
    // Audio roles come first, and this order fixes the stream indices. With 2 audio streams and 1
    // value stream, ValStream0 is stream 2, and s < mAudioStreamCount is the test for an audio
    // stream elsewhere.
    std::vector<std::string> roles;
    for (std::size_t i = 0; i < audio; ++i)
        roles.push_back("AudioStream" + std::to_string(i));
    for (std::size_t i = 0; i < values; ++i)
        roles.push_back("ValStream" + std::to_string(i));
    std::vector<DeclarativeUI::ParamId> ids = StreamParamIds(parameters, roles, name);
    // The expected names stay empty here; the constructor moves the roles into them.
    DeclarativeUI::ParamAttributesWithExpectedNames params{{}, parameters.paramNames, parameters.paramIds,
                                                           shared.mGenerator};
    auto tracer = std::make_unique<StreamFeedbackTracer>(name, shared.mGenerator, std::move(params), seconds, audio,
                                                         values, std::move(ids), std::move(roles));
    tracer->ReadTracerAttributes(node, shared);
    return tracer;
}

// Sizes the per-stream vectors up front, so the other methods can index them by stream without
// growing them. Only mLineVertices and mLineColours are shorter: they cover just the audio
// streams, and must not be indexed with a value stream. The display buffers stay null until
// SetSampleRate receives a positive rate.
StreamFeedbackTracer::StreamFeedbackTracer(const std::string& name,
                                           DeclarativeUI::IParameterControllerGenerator* generator,
                                           DeclarativeUI::ParamAttributesWithExpectedNames&& params,
                                           float secondsShown, std::size_t audioStreamCount,
                                           std::size_t valueStreamCount,
                                           std::vector<DeclarativeUI::ParamId>&& streamParamIds,
                                           std::vector<std::string>&& expectedNames)
    : SmartComponent(name),
      IViewControlledWithParamList(
          [&] {
              // This runs while the base class is being initialised, so the parameter list is
              // complete when the base receives it. expectedNames is moved from here and holds
              // nothing useful afterwards.
              params.expectedNames = std::move(expectedNames);
              params.generator = generator;
              return params;
          }(),
          this),
      mAudioStreamCount(audioStreamCount), mValueStreamCount(valueStreamCount),
      mStreamParamIds(std::move(streamParamIds)), mSecondsShown(secondsShown)
{
    mUsesOpenGL = true;
    const std::size_t n = GetStreamCount();
    mDisplayBuffers.resize(n);
    mStreams.assign(n, nullptr);
    mShown.assign(n, 1);
    // The attributes' defaults: bisque envelopes, red lines.
    mColours.assign(n, kDefaultValueColour);
    std::fill_n(mColours.begin(), audioStreamCount, kDefaultAudioColour);
    mVertices.resize(n);
    mGradientVertices.resize(n);
    mLineVertices.resize(audioStreamCount);
    // Alpha 0 means no edge line: BuildGeometry strokes an audio edge only for a colour with some
    // alpha.
    mLineColours.assign(audioStreamCount, 0x00FFFFFF);
    mPoints.resize(n);
    mDefaultValues.assign(n, 0.0f);
    mInvert.assign(n, 0);
    mMirror.assign(n, false);
    mValueComputingTypes.assign(n, kMiddle);
    mLineThicknesses.assign(n, 2.0f);
    mGradient.assign(n, false);
    mPlain.assign(n, false);
    mGradientAlphas.assign(n, 0.7f);
    // Allocated once, so ConsumeStreams moves a backlog of any length in pieces without allocating
    // scratch memory.
    mScratch.resize(kScratchSamples);
    // UpdateViewFromModel reads a pointer out of the parameter's bytes, so a stream parameter of
    // another kind is refused at construction.
    for (const DeclarativeUI::ParamId id : mStreamParamIds) {
        const DeclarativeUI::IParameterController* controller = FindParameterController(id);
        if (controller == nullptr || !controller->IsDataParam())
            throw Ondrel::CException("StreamFeedbackTracer : " + (controller != nullptr ? controller->GetName() : "") +
                                         " param must be a stream data.",
                                     __FILE__, __LINE__);
    }
    RegisterSlot("ClearDisplayBuffers", DeclarativeUI::e_void_void, std::function<void()>([this] { ClearDisplayBuffers(); }));
    RegisterSlot("ShowStream", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int index, int show) { ShowStream(index, show); }));
}

StreamFeedbackTracer::~StreamFeedbackTracer()
{
    // The members are destroyed before the Timer base class, so the timer is stopped while they
    // still exist.
    stopTimer();
}

// With 2 audio streams, s = 1 gives AudioStream1 and s = 3 gives ValStream1.
std::string StreamFeedbackTracer::RoleName(std::size_t s) const
{
    // The attribute prefix: the kind and the number within it, whatever the parameter roles are called.
    return s < mAudioStreamCount ? "AudioStream" + std::to_string(s) : "ValStream" + std::to_string(s - mAudioStreamCount);
}

// Fills the per-stream settings from attributes prefixed with RoleName, using a default for each
// one that is absent. Both loops read colour, thickness, default, invert and mirror; plain and
// line colour belong to audio streams, gradient and computing type to value streams. The default
// values must be set before SetSampleRate fills the display buffers with them.
void StreamFeedbackTracer::ReadTracerAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    const auto colour = [&](const std::string& attribute, uint32_t fallback) {
        const auto read = AColour::GetOptionalColourAttribute(attribute, node, style, shared);
        return read ? read->getARGB() : fallback;
    };
    const auto flag = [&](const std::string& attribute) {
        const auto* found = XMLUtils::GetAttribute(attribute, node, style);
        // An absent flag reads as false.
        return found != nullptr && XMLUtils::ReadBoolAttribute(found, getName().toStdString(), shared);
    };
    const auto number = [&](const std::string& attribute, float fallback) {
        return XMLUtils::GetAttribute<float>(attribute, node, style, constants, fallback, FLT_MAX);
    };
    // Unlike the flags, this one is numeric: it must be present and evaluate to something other
    // than 0.
    mBipolar = XMLUtils::GetAttribute("bipolar", node, style) != nullptr && number("bipolar", 0.0f) != 0.0f;
    mYRelativePadding = number("y-relative-padding", 0.05f);
    // The negated form also refuses NaN. The padding is taken at top and bottom, so staying below
    // 0.5 keeps the drawable height positive: 0.05 of 200 pixels leaves 180.
    if (!(mYRelativePadding >= 0.0f && mYRelativePadding < 0.5f))
        throw Ondrel::CException("StreamFeedbackTracer: y-relative-padding attribute's value must be 0 <= x < 0.5, "
                                 "but is " + std::to_string(mYRelativePadding),
                                 __FILE__, __LINE__);
    for (std::size_t s = 0; s < mAudioStreamCount; ++s) {
        const std::string role = RoleName(s);
        mColours[s] = colour(role + "-color", kDefaultAudioColour);
        mPlain[s] = flag(role + "-plain");
        mLineColours[s] = colour(role + "-line-color", 0x00FFFFFF);
        mLineThicknesses[s] = number(role + "-line-thickness", 2.0f);
        mDefaultValues[s] = number(role + "-default", 0.0f);
        mInvert[s] = flag(role + "-invert") ? 1 : 0;
        mMirror[s] = flag(role + "-mirror");
    }
    for (std::size_t s = mAudioStreamCount; s < GetStreamCount(); ++s) {
        const std::string role = RoleName(s);
        mColours[s] = colour(role + "-color", kDefaultValueColour);
        mDefaultValues[s] = number(role + "-default", 0.0f);
        mInvert[s] = flag(role + "-invert") ? 1 : 0;
        mLineThicknesses[s] = number(role + "-line-thickness", 2.0f);
        mGradient[s] = flag(role + "-gradient");
        mGradientAlphas[s] = number(role + "-gradient-alpha", 0.7f);
        mMirror[s] = flag(role + "-mirror");
        const std::string attribute = role + "-value-computing-type";
        const std::string type = XMLUtils::GetAttributeString(shared, attribute, node, style, "middle");
        if (type == "middle")
            mValueComputingTypes[s] = kMiddle;
        else if (type == "min")
            mValueComputingTypes[s] = kMin;
        else if (type == "max")
            mValueComputingTypes[s] = kMax;
        else
            throw Ondrel::CException("StreamFeedbackTracer: Attribute " + attribute + " - value '" + type +
                                         "' not expected.",
                                     __FILE__, __LINE__);
    }
    mGridLinesColour = colour("grid-lines-color", 0xFFFFE4C4);
    mGridLinesThickness = number("grid-lines-thickness", 1.0f);
    // The x values are seconds from the left edge and the y values are stream values. Both are
    // scaled to pixels only in PaintContent, so a resize needs no new read.
    mXGridLines = ReadGridList(node, style, shared, "x-grid-lines");
    mYGridLines = ReadGridList(node, style, shared, "y-grid-lines");
}

// Binds the streams whose parameters already hold a record, and only then starts the timer. It
// starts at the idle interval; timerCallback changes to the running one once everything is bound
// and showing.
void StreamFeedbackTracer::UpdateAfterChildrenLoading()
{
    for (std::size_t role = 0; role < GetEntries().size(); ++role)
        UpdateViewFromModel(GetParamIdFromIdx(static_cast<int>(role)));
    startTimer(kIdleMs);
}

// Binds one stream to the record its parameter points to. Parameters that are not streams are
// ignored, and missing, short or null data leaves an earlier binding as it was.
void StreamFeedbackTracer::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto found = std::find(mStreamParamIds.begin(), mStreamParamIds.end(), id);
    if (found == mStreamParamIds.end() || id == DeclarativeUI::kNoParamId)
        return;
    const auto s = static_cast<std::size_t>(found - mStreamParamIds.begin());
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const auto [data, size] = controller->GetData();
    // Fewer bytes than a pointer would make the copy below read past the data.
    if (data == nullptr || size < static_cast<int32_t>(sizeof(FeedbackStreamBuffer*)))
        return;
    FeedbackStreamBuffer* record = nullptr;
    // The data holds the address of the record, not the record itself. Copying the bytes needs no
    // particular alignment of data.
    std::memcpy(&record, data, sizeof(record));
    if (record == nullptr)
        return;
    // The tracer only borrows the record: it never deletes it, and it must stay alive while it is
    // bound.
    mStreams[s] = record;
    // One rate serves all streams. mSampleRate starts at 0, so the first record with a positive
    // rate creates the buffers, and a later change empties the traces of all streams back to their
    // defaults.
    if (record->GetSampleRate() != mSampleRate)
        SetSampleRate(record->GetSampleRate());
}

void StreamFeedbackTracer::SetSampleRate(float rate)
{
    // NaN is refused along with zero and negative rates, and the present buffers are kept.
    if (!(rate > 0.0f))
        return;
    mSampleRate = rate;
    // 3 seconds at 48000 Hz make 144000 samples. The buffers are created full, so each push_back
    // drops the oldest sample and the time span shown stays constant.
    const auto capacity = static_cast<std::size_t>(mSecondsShown * rate);
    for (std::size_t s = 0; s < GetStreamCount(); ++s)
        mDisplayBuffers[s] = std::make_unique<boost::circular_buffer<float>>(capacity, capacity, mDefaultValues[s]);
    // The old points no longer match the buffers, so all columns are marked for recomputing.
    mNewColumns = static_cast<std::size_t>(std::max(getWidth(), 0));
}

// Chooses the next interval after each tick, so the timer slows down by itself when a stream is
// unbound or the widget is hidden. Samples are not consumed in that state.
void StreamFeedbackTracer::timerCallback()
{
    // Stopping first means the next interval is counted from the end of the work, not from its
    // start.
    stopTimer();
    const bool bound = std::all_of(mStreams.begin(), mStreams.end(), [](const auto* s) { return s != nullptr; });
    if (bound && IsDisplayed()) {
        ConsumeStreams();
        TriggerOpenGLRepaint();
        startTimer(kRunningMs);
    } else {
        startTimer(kIdleMs);
    }
}

// Discards stale samples if a flush is pending, measures how much all streams can supply, then
// moves that same amount from each. The lock of a stream is held only while its own queue is used,
// so the amount is settled before any sample is moved.
void StreamFeedbackTracer::ConsumeStreams()
{
    if (mFlushPending) {
        for (FeedbackStreamBuffer* stream : mStreams)
            if (stream != nullptr) {
                stream->Lock();
                if (FeedbackSampleQueue* queue = stream->GetQueue())
                    queue->Discard();
                stream->Unlock();
            }
        mFlushPending = false;
    }
    // SetSampleRate creates all the buffers together, so testing the first one is enough.
    if (mStreams.empty() || mDisplayBuffers.empty() || mDisplayBuffers.front() == nullptr)
        return;
    // The stream with the fewest readable samples sets the amount, which keeps the traces aligned
    // in time. A stream without a queue counts as 0 and holds back the others.
    uint64_t available = UINT64_MAX;
    for (FeedbackStreamBuffer* stream : mStreams) {
        if (stream == nullptr)
            return;
        stream->Lock();
        const FeedbackSampleQueue* queue = stream->GetQueue();
        available = std::min<uint64_t>(available, queue == nullptr ? 0 : queue->GetReadable());
        stream->Unlock();
    }
    const auto width = static_cast<std::size_t>(std::max(getWidth(), 0));
    const std::size_t shown = mDisplayBuffers.front()->capacity();
    // With 144000 samples over 600 pixels a column takes 240. If 1000 are available, 4 columns or
    // 960 samples are taken and 40 stay queued for a later tick. A width of 0 gives 0 here, so the
    // samples are still moved but no column is counted.
    const std::size_t perColumn =
        width == 0 ? 0 : static_cast<std::size_t>(static_cast<float>(shown) / static_cast<float>(width));
    std::size_t columns = 0;
    uint64_t take = available;
    if (perColumn > 0) {
        columns = static_cast<std::size_t>(available / perColumn);
        take = available - available % perColumn;
    } else if (available > 0) {
        // Fewer samples shown than columns: every sample is taken and every column is new.
        columns = width;
    }
    for (std::size_t s = 0; s < mStreams.size(); ++s) {
        FeedbackStreamBuffer& stream = *mStreams[s];
        boost::circular_buffer<float>& buffer = *mDisplayBuffers[s];
        stream.Lock();
        FeedbackSampleQueue* queue = stream.GetQueue();
        for (uint64_t left = take; queue != nullptr && left > 0;) {
            const std::size_t read = queue->Read(mScratch.data(), static_cast<std::size_t>(std::min<uint64_t>(left, mScratch.size())));
            // The lock was released after measuring, so the queue may hold less by now; an empty
            // read ends the loop instead of spinning.
            if (read == 0)
                break;
            for (std::size_t i = 0; i < read; ++i)
                buffer.push_back(mInvert[s] != 0 ? 1.0f - mScratch[i] : mScratch[i]);
            left -= read;
        }
        stream.Unlock();
    }
    // Several ticks may pass before a render, so the count adds up until ComputeColumns resets it.
    // More than width would have no meaning, since then all columns are new.
    mNewColumns = std::min(mNewColumns + columns, width);
}

// Overwrites the contents but keeps the buffers full, as the scrolling relies on. Samples still
// waiting in the queues are not touched.
void StreamFeedbackTracer::ClearDisplayBuffers()
{
    for (std::size_t s = 0; s < mDisplayBuffers.size(); ++s)
        if (mDisplayBuffers[s] != nullptr)
            std::fill(mDisplayBuffers[s]->begin(), mDisplayBuffers[s]->end(), mDefaultValues[s]);
    mNewColumns = static_cast<std::size_t>(std::max(getWidth(), 0));
}

// Only the low 8 bits of show count, so 256 hides a stream just as 0 does. A hidden stream is
// still consumed and computed, and its trace is up to date when it is shown again.
void StreamFeedbackTracer::ShowStream(int index, int show)
{
    // An index outside the streams changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= mShown.size())
        return;
    mShown[static_cast<std::size_t>(index)] = static_cast<uint8_t>(show & 0xFF);
}

void StreamFeedbackTracer::NotifyShowingChanged(bool showing)
{
    mNewColumns = static_cast<std::size_t>(std::max(getWidth(), 0));
    // Samples queued while hidden belong to the past and would leave a gap in time. The buffers
    // restart from their defaults, and the queues are emptied by the next ConsumeStreams, before
    // it measures them.
    if (showing && !IsDisplayed()) {
        SetSampleRate(mSampleRate);
        mFlushPending = true;
    }
    SmartComponent::NotifyShowingChanged(showing);
}

float StreamFeedbackTracer::DrawingScale() const
{
    return GetScale();
}

void StreamFeedbackTracer::PaintContent(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    // Rounding gives lines a whole number of pixels; a scaled thickness below 0.5 becomes 0 and
    // draws nothing.
    const float line = std::round(mGridLinesThickness * DrawingScale());
    g.setColour(juce::Colour(mGridLinesColour));
    for (const float x : mXGridLines)
        g.fillRect(std::floor(x * w / mSecondsShown), 0.0f, line, h);
    const float base = mBipolar ? -1.0f : 0.0f;
    const float share = mBipolar ? 0.5f : 1.0f;
    // JUCE counts y downwards, so larger values subtract more. With top padding 10 and drawable
    // height 180, a bipolar 0 lands at 190 - 90 = 100 and a bipolar 1 at 10.
    for (const float y : mYGridLines)
        g.fillRect(0.0f, std::floor(mTopPadding + mDrawableHeight + (base - y) * share * mDrawableHeight), w, line);
}

} // namespace Ondrel::JuceOndrelLib
