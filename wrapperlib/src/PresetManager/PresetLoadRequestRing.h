#pragma once

#include "PresetBrowser/controller/PresetLoader.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

namespace Ondrel::WrapperLib {

// The queue of asynchronous preset load requests: one producer (the message
// thread), one consumer (the loader's worker). Eleven slots hold at most ten
// requests; a request that finds it full is dropped.
class PresetLoadRequestRing {
public:
    using Request = PresetLoader::PresetToLoadInfo;
    static constexpr uint64_t kSlots = 11;
    static constexpr int kParts = 3;
    // The newest request of each part, part 0 having discarded every earlier one.
    using Collapsed = std::array<std::optional<Request>, kParts>;

    // Producer: false (dropped) when ten requests are queued.
    bool Push(const Request& request);
    // Consumer: everything queued, collapsed per part; the ring is left empty.
    Collapsed TakeCollapsed();
    // Consumer: drops everything queued.
    void DiscardAll();
    bool IsEmpty() const;
    // Whether the oldest queued request replaces a running load of `part`:
    // it is for the whole preset or for the same part.
    bool HoldsSupersedingRequest(int part) const;

private:
    std::array<Request, kSlots> mSlots;
    alignas(64) std::atomic<uint64_t> mWrite{0};
    alignas(64) std::atomic<uint64_t> mRead{0};
};

} // namespace Ondrel::WrapperLib
