#pragma once

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

// Cuts a host block longer than the processor host can take into consecutive
// chunks: each chunk sees the audio from its first frame on, the events and the
// parameter points whose offsets fall in it (made relative to the chunk) and
// the transport advanced to its first frame. Nothing is allocated per block:
// the views are sized by Prepare, on the message thread.
class HostBlockSplitter {
public:
    HostBlockSplitter();
    HostBlockSplitter(const HostBlockSplitter&) = delete;
    HostBlockSplitter& operator=(const HostBlockSplitter&) = delete;

    // Room for that many parameter queues per chunk (the host sends at most one
    // per parameter); queues beyond it are dropped.
    void Prepare(int32_t maxQueues);

    // Prepares chunk [start, start + frames) of host. The chunk record is valid
    // until the next call; the host record is only read.
    Steinberg::Vst::ProcessData& Chunk(const Steinberg::Vst::ProcessData& host, int32_t start, int32_t frames);

    static constexpr int32_t kMaxBuses = 4;
    static constexpr int32_t kMaxChannels = 32;

private:
    // The host's events of one chunk.
    class EventView : public Steinberg::Vst::IEventList {
    public:
        void Select(Steinberg::Vst::IEventList* host, int32_t start, int32_t end, bool last);
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override;
        Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event&) override { return Steinberg::kResultFalse; }

    private:
        bool InChunk(const Steinberg::Vst::Event& event) const;

        Steinberg::Vst::IEventList* mHost = nullptr;
        int32_t mStart = 0;
        int32_t mEnd = 0;
        bool mLast = false;
        int32_t mCount = 0;
        // Where the last answered event lies: in-order reads cost one step each.
        int32_t mCursorIndex = -1;
        int32_t mCursorHostIndex = -1;
    };

    // The points of one host queue that fall in a chunk (points come sorted by offset).
    class QueueView : public Steinberg::Vst::IParamValueQueue {
    public:
        // False when no point of the queue falls in the chunk.
        bool Select(Steinberg::Vst::IParamValueQueue* host, int32_t start, int32_t end, bool last);
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mHost->getParameterId(); }
        Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32, Steinberg::Vst::ParamValue,
                                               Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

    private:
        Steinberg::Vst::IParamValueQueue* mHost = nullptr;
        int32_t mStart = 0;
        int32_t mFirst = 0;
        int32_t mCount = 0;
    };

    // The host's parameter changes of one chunk: the queues with points in it.
    class ChangesView : public Steinberg::Vst::IParameterChanges {
    public:
        void Prepare(int32_t maxQueues) { mQueues.resize(static_cast<size_t>(maxQueues > 0 ? maxQueues : 0)); }
        void Select(Steinberg::Vst::IParameterChanges* host, int32_t start, int32_t end, bool last);
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void**) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }
        Steinberg::int32 PLUGIN_API getParameterCount() override { return mCount; }
        Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
        Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID&,
                                                                      Steinberg::int32&) override
        {
            return nullptr;
        }

    private:
        std::vector<QueueView> mQueues;
        int32_t mCount = 0;
    };

    // Bus records whose channel pointers start at the chunk's first frame.
    static int32_t OffsetBuses(const Steinberg::Vst::AudioBusBuffers* host, int32_t count, int32_t start,
                               std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses>& buses,
                               std::array<float*, kMaxChannels>& channels);
    void AdvanceTransport(const Steinberg::Vst::ProcessContext& host, int32_t start);

    Steinberg::Vst::ProcessData mChunk;
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mInputs{};
    std::array<Steinberg::Vst::AudioBusBuffers, kMaxBuses> mOutputs{};
    std::array<float*, kMaxChannels> mInputChannels{};
    std::array<float*, kMaxChannels> mOutputChannels{};
    Steinberg::Vst::ProcessContext mContext{};
    EventView mEvents;
    ChangesView mChanges;
};

} // namespace Ondrel::WrapperLib
