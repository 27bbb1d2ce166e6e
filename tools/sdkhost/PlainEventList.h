/*
 * A list the host fills before process and clears for the next block, keeping the events in the
 * order they were added.
 */
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

// The events of one block, as the host hands them to process.
class PlainEventList : public Steinberg::Vst::IEventList {
public:
    void Clear() { mEvents.clear(); }
    void AddNote(bool on, Steinberg::int16 pitch, float velocity);

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mEvents.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& event) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& event) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    // The count is fixed, so release never deletes the list: whoever made it owns it and must
    // outlive the plug-in's use of it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> mEvents;
};
