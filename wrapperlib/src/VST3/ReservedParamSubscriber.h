#pragma once

#include "Params/IParamListener.h"

#include <cstdint>
#include <vector>

namespace Ondrel::WrapperLib {

struct ReservedParamIds;

// The controller's own listener on the well-known parameters of part 0
// (keyboard notes, part activity, preset browsing, hardware controls, MIDI
// assignment, ...). Registered once per id at start-up; the registry drops
// the registrations when the controller terminates.
class ReservedParamSubscriber : public IParamListener {
public:
    // The ids to listen to, in order: each found entry of part 0, and for the
    // per-note, per-part, per-channel and per-mapping entries the ids that
    // follow it. Entries of -1 are left out; an id appears once.
    static std::vector<uint32_t> SubscribedIds(const ReservedParamIds& reserved);

    // TEMPORARY: the controller's reactions (hardware display, browsing,
    // editor) arrive with the hardware controller and the editor; until then
    // a change is only received.
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;

    uint64_t GetNotificationCount() const { return mNotifications; }

private:
    uint64_t mNotifications = 0;
};

} // namespace Ondrel::WrapperLib
