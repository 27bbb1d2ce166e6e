#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Ondrel::WrapperLib {

// The newest host call for each of count indices (a controller helper's, say), from any thread: a
// value applied late on the plug-in's thread knows whether a newer call for its index came since.
class LatestCalls {
public:
    explicit LatestCalls(std::size_t count);

    // A new call for index: its number, above every earlier call's (0 for an index out of range).
    uint64_t Note(std::size_t index);
    // Whether call is the newest for index (always, out of range).
    bool IsLatest(std::size_t index, uint64_t call) const;

private:
    std::size_t mCount;
    std::unique_ptr<std::atomic<uint64_t>[]> mLatest;
    std::atomic<uint64_t> mCalls{0};
};

} // namespace Ondrel::WrapperLib
