#pragma once

#include "memory/HugePageArenaLink.h"

#include <atomic>

namespace Ondrel {

// Which arena one library's long-lived blocks come from: an arena another
// library of the process handed over before the first block was asked for,
// else the library's own, made on first use. Once chosen, it stays.
class HugePageArenaChoice {
public:
    using MakeArena = HugePageArena* (*)();

    explicit constexpr HugePageArenaChoice(MakeArena makeOwn) : mMakeOwn(makeOwn) {}
    HugePageArenaChoice(const HugePageArenaChoice&) = delete;
    HugePageArenaChoice& operator=(const HugePageArenaChoice&) = delete;

    HugePageArena& Get();
    // True when Get gives the linked arena from now on: the link names an arena
    // of this build's layout, and nothing was taken from here yet (or that same
    // arena was adopted already). False leaves the choice as it was.
    bool Adopt(const HugePageArenaLink& link);

private:
    const MakeArena mMakeOwn;
    std::atomic<HugePageArena*> mArena{nullptr};
};

} // namespace Ondrel
