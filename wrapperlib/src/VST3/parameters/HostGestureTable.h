#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

// The host gestures the plug-in holds open, one count per host parameter id:
// widgets that edit several parameters in one drag open and close them in any
// order, and a parameter opened twice is closed at the host only by its last end.
// Message thread only; it holds a handful of ids at most.
class HostGestureTable {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // Counts one more gesture on id; true when it is the first (the host is told).
    bool Open(uint32_t id);
    // Counts one gesture less on id; true when that was its last one (the host is
    // told). False, and nothing changes, when id has none open.
    bool Close(uint32_t id);
    bool IsOpen(uint32_t id) const;
    bool IsEmpty() const { return mOpen.empty(); }
    // The most recently opened id still open, kNone when none is.
    uint32_t MostRecent() const;
    // Forgets every open gesture; answers their ids, the most recently opened last.
    std::vector<uint32_t> TakeAll();

private:
    // (id, count), the most recently opened last.
    std::vector<std::pair<uint32_t, int>> mOpen;
};

} // namespace Ondrel::WrapperLib
