#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <cstddef>
#include <vector>

// The events of one block as a host hands them to a plug-in's processor; room allocated up front.
class HostEventList : public Steinberg::Vst::IEventList {
public:
    static constexpr std::size_t kMaxEvents = 512;

    HostEventList() { mEvents.reserve(kMaxEvents); }
    HostEventList(const HostEventList&) = delete;
    HostEventList& operator=(const HostEventList&) = delete;

    void Clear() { mEvents.clear(); }
    // A note on or off of channel 1 at the offset; false when there is no room left.
    bool AddNote(Steinberg::int32 offset, bool on, Steinberg::int16 pitch = 60, float velocity = 0.8f);

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> mEvents;
};
