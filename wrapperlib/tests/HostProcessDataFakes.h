/*
 * Builds a VST 3 process block in memory, so a test can run an audio processor without a host. The
 * test fills the block's input events and parameter queues, hands its ProcessData to the
 * processor, then reads the sample buffers and output events. Input parameter lists refuse
 * additions from the plug-in, while the recording list accepts them and reports the last value per
 * parameter. That list is not wired into the block, so a test that wants output parameters
 * attaches its own. The interfaces hand out raw pointers into these objects, which must therefore
 * outlive the call.
 */
#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

// Host-side VST 3 lists for tests (the SDK subset brings no hosting helpers).
// Reference counting is not used: the test owns them.
#define HOST_FAKE_UNKNOWN                                                                   \
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override   \
    {                                                                                       \
        return Steinberg::kNoInterface;                                                     \
    }                                                                                       \
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }                            \
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

// Serves for input and output alike. Events stay in the order they were added and are not sorted
// by sample offset.
class FakeEventList : public Steinberg::Vst::IEventList {
public:
    HOST_FAKE_UNKNOWN
    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        // Checked while still signed, since a negative index would turn into a huge one in the
        // cast below.
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;
        e = mEvents[static_cast<size_t>(index)];
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override
    {
        // The copy is shallow: an event type that carries a pointer still refers to the sender's
        // memory.
        mEvents.push_back(e);
        return Steinberg::kResultOk;
    }

    // The offset counts samples from the start of the block. Fields not set here, such as the bus
    // index and note id, stay zero.
    void AddNoteOn(int16_t channel, int16_t pitch, float velocity, int32_t offset = 0)
    {
        Steinberg::Vst::Event e{};
        e.type = Steinberg::Vst::Event::kNoteOnEvent;
        e.sampleOffset = offset;
        e.noteOn.channel = channel;
        e.noteOn.pitch = pitch;
        e.noteOn.velocity = velocity;
        mEvents.push_back(e);
    }

    // Leaves the note id at zero as AddNoteOn does, so channel and pitch are what tie it to its
    // note-on.
    void AddNoteOff(int16_t channel, int16_t pitch, int32_t offset = 0)
    {
        Steinberg::Vst::Event e{};
        e.type = Steinberg::Vst::Event::kNoteOffEvent;
        e.sampleOffset = offset;
        e.noteOff.channel = channel;
        e.noteOff.pitch = pitch;
        mEvents.push_back(e);
    }

    std::vector<Steinberg::Vst::Event> mEvents;
};

// One parameter's points as pairs of sample offset and value, in the order given.
class FakeParamQueue : public Steinberg::Vst::IParamValueQueue {
public:
    HOST_FAKE_UNKNOWN
    FakeParamQueue(Steinberg::Vst::ParamID id, std::vector<std::pair<Steinberg::int32, double>> points)
        : mId(id), mPoints(std::move(points))
    {
    }
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                           Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return Steinberg::kInvalidArgument;
        offset = mPoints[static_cast<size_t>(index)].first;
        value = mPoints[static_cast<size_t>(index)].second;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
    {
        // Refuses points, as input is fixed before the block runs; the recording queue below
        // overrides this.
        return Steinberg::kNotImplemented;
    }

    Steinberg::Vst::ParamID mId;
    std::vector<std::pair<Steinberg::int32, double>> mPoints;
};

// Fill the queues before processing: getParameterData returns pointers into the vector, and adding
// a queue may move its elements.
class FakeParamChanges : public Steinberg::Vst::IParameterChanges {
public:
    HOST_FAKE_UNKNOWN
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<size_t>(index)] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                   Steinberg::int32&) override
    {
        return nullptr;
    }

    std::vector<FakeParamQueue> mQueues;
};

// A block's output parameter changes as the plug-in fills them (the host's list for it).
class RecordedOutputChanges : public Steinberg::Vst::IParameterChanges {
public:
    // A queue the plug-in adds its points to.
    class Queue : public FakeParamQueue {
    public:
        explicit Queue(Steinberg::Vst::ParamID id) : FakeParamQueue(id, {}) {}
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override
        {
            // The count before the append is the new point's position: with two points stored, the
            // third gets index 2.
            index = getPointCount();
            mPoints.emplace_back(offset, value);
            return Steinberg::kResultOk;
        }
    };

    HOST_FAKE_UNKNOWN
    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mQueues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &mQueues[static_cast<size_t>(index)] : nullptr;
    }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override
    {
        // A parameter already listed gets its existing queue back, so its points stay together and
        // ids are not duplicated.
        for (size_t n = 0; n < mQueues.size(); ++n)
            if (mQueues[n].mId == id) {
                index = static_cast<Steinberg::int32>(n);
                return &mQueues[n];
            }
        index = getParameterCount();
        return &mQueues.emplace_back(id);
    }
    // The last value the block told of id.
    std::optional<double> Last(Steinberg::Vst::ParamID id) const
    {
        // The last point means the one added last, not the one with the highest offset. A
        // parameter without a queue, or with an empty one, gives no value.
        for (const Queue& queue : mQueues)
            if (queue.mId == id && !queue.mPoints.empty())
                return queue.mPoints.back().second;
        return std::nullopt;
    }
    // Without this between blocks, Last would go on reporting values from earlier ones. It
    // invalidates queue pointers already handed out.
    void Clear() { mQueues.clear(); }

private:
    // A deque keeps its elements in place when one is appended, so a queue pointer the plug-in
    // holds survives later additions; a vector could move them.
    std::deque<Queue> mQueues;
};

#undef HOST_FAKE_UNKNOWN

// A host block: one stereo output bus, optional events and parameter changes.
struct FakeHostBlock {
    // The frame count must not be negative. Both buffers start as silence.
    explicit FakeHostBlock(int32_t frames) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames))
    {
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = channels;
        data.numSamples = frames;
        data.numOutputs = 1;
        data.outputs = &outputBus;
        data.inputEvents = &events;
        data.outputEvents = &outputEvents;
        data.inputParameterChanges = &changes;
    }
    std::vector<float> left, right;
    // Declared after the two buffers because members are initialised in that order and it takes
    // their addresses. Resizing a buffer, or copying the block, would leave pointers to the old
    // storage.
    float* channels[2] = {left.data(), right.data()};
    Steinberg::Vst::AudioBusBuffers outputBus{};
    FakeEventList events;
    FakeEventList outputEvents;
    FakeParamChanges changes;
    Steinberg::Vst::ProcessData data{};
};
