#pragma once

#include "Params/IParamListener.h"

#include <cstdint>
#include <functional>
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

    // Counts the change and hands it to the controller's reactions.
    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) override;
    using Handler = std::function<void(uint32_t id, const ParamValue& value, uint32_t source)>;
    void SetHandler(Handler handler) { mHandler = std::move(handler); }

    uint64_t GetNotificationCount() const { return mNotifications; }

private:
    uint64_t mNotifications = 0;
    Handler mHandler;
};

} // namespace Ondrel::WrapperLib
