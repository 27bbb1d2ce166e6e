/*
 * Builds note events for a block and answers the plug-in's reads of them by index, copying each
 * event out.
 */
#include "PlainEventList.h"

using namespace Steinberg;

void PlainEventList::AddNote(bool on, int16 pitch, float velocity)
{
    // Zeroed first, so bus, channel and sample offset are 0: the note falls on the block's first
    // sample.
    Vst::Event event{};
    event.flags = Vst::Event::kIsLive;
    if (on) {
        event.type = Vst::Event::kNoteOnEvent;
        event.noteOn.pitch = pitch;
        event.noteOn.velocity = velocity;
        // An id of -1 says the note has none; a note-off is then matched by channel and pitch.
        event.noteOn.noteId = -1;
    } else {
        event.type = Vst::Event::kNoteOffEvent;
        // The velocity given is not used here; the note-off keeps 0.
        event.noteOff.pitch = pitch;
        event.noteOff.noteId = -1;
    }
    mEvents.push_back(event);
}

tresult PLUGIN_API PlainEventList::getEvent(int32 index, Vst::Event& event)
{
    if (index < 0 || index >= getEventCount())
        return kInvalidArgument;
    event = mEvents[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API PlainEventList::addEvent(Vst::Event& event)
{
    mEvents.push_back(event);
    return kResultOk;
}

tresult PLUGIN_API PlainEventList::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IEventList::iid)) {
        *obj = static_cast<Vst::IEventList*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
