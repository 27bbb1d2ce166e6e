/*
 * Keeps a block's events in the order they were added and hands them out by index as copies.
 */
#include "HostEventList.h"

using namespace Steinberg;

tresult PLUGIN_API HostEventList::getEvent(int32 index, Vst::Event& event)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mEvents.size())
        return kResultFalse;
    event = mEvents[static_cast<std::size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API HostEventList::addEvent(Vst::Event& event)
{
    // Refusing event 513 keeps the vector within its reserved capacity, so push_back doesn't
    // allocate.
    if (mEvents.size() == kMaxEvents)
        return kResultFalse;
    mEvents.push_back(event);
    return kResultOk;
}

bool HostEventList::AddNote(int32 offset, bool on, int16 pitch, float velocity)
{
    Vst::Event event{};
    event.sampleOffset = offset;
    event.type = on ? Vst::Event::kNoteOnEvent : Vst::Event::kNoteOffEvent;
    // The two structs order their fields differently. Channels count from 0, -1 stands for no note
    // id, and a note-off ignores the velocity argument.
    if (on)
        event.noteOn = {0, pitch, 0.0f, velocity, 0, -1};
    else
        event.noteOff = {0, pitch, 0.0f, -1, 0.0f};
    return addEvent(event) == kResultOk;
}

tresult PLUGIN_API HostEventList::queryInterface(const TUID iid, void** object)
{
    QUERY_INTERFACE(iid, object, FUnknown::iid, Vst::IEventList)
    QUERY_INTERFACE(iid, object, Vst::IEventList::iid, Vst::IEventList)
    *object = nullptr;
    return kNoInterface;
}
