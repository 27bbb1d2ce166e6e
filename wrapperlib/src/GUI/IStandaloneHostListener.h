#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// The standalone application's side of its numbered notifications: the
// application gives the controller and the editor view one of these.
class IStandaloneNotificationListener {
public:
    virtual ~IStandaloneNotificationListener() = default;
    // payload is null for a notification without one; length is its size in
    // bytes (element count for the two list notifications, 0 where the sender has none).
    virtual void OnNotification(uint32_t id, const void* payload, uint32_t length) = 0;
};

// Messages the standalone application sends to the plug-in.
class IStandaloneHostListener {
public:
    virtual ~IStandaloneHostListener() = default;
    // Types 0-4; others are ignored.
    virtual void OnStandaloneMessage(int32_t type, const void* data) = 0;
};

} // namespace Ondrel::JuceOndrelLib
