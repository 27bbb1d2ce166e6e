#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <utility>
#include <vector>

// The parameter changes of one block as a host hands them to process: a queue per parameter, its
// points in order. Storage is fixed, so the queues handed out stay valid for the block.
class PlainParameterChanges : public Steinberg::Vst::IParameterChanges {
public:
    PlainParameterChanges();
    void Clear();
    // Adds one point to the parameter's queue (ignored beyond the queues' bound).
    void Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32>(mUsed); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Steinberg::Vst::IParamValueQueue {
    public:
        void Reset(Steinberg::Vst::ParamID id);
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(mPoints.size()); }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& offset,
                                               Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                               Steinberg::int32& index) override;
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID mId = 0;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
    };

    static constexpr size_t kQueues = 256;
    std::vector<Queue> mQueues;
    size_t mUsed = 0;
};
