#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstddef>
#include <vector>

// The parameter changes of one block as a host hands them to a plug-in's processor: a queue of
// points per parameter, room allocated up front (adding allocates nothing; what does not fit is refused).
class HostParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    static constexpr std::size_t kMaxQueues = 64;
    static constexpr std::size_t kMaxPoints = 128;

    // Room for `queues` parameters a block (at least kMaxQueues).
    explicit HostParameterChanges(std::size_t queues = kMaxQueues);
    HostParameterChanges(const HostParameterChanges&) = delete;
    HostParameterChanges& operator=(const HostParameterChanges&) = delete;

    void Clear();
    // A point for the parameter at the offset; false when there is no room left.
    bool Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                 Steinberg::int32& index) override;

    // Owned by the host, never counted.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Steinberg::Vst::IParamValueQueue {
    public:
        void Reset(Steinberg::Vst::ParamID id);
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mCount); }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override;
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        struct Point {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0.0;
        };
        Steinberg::Vst::ParamID mId = 0;
        std::array<Point, kMaxPoints> mPoints{};
        std::size_t mCount = 0;
    };

    std::vector<Queue> mQueues;
    std::size_t mUsed = 0;
};
