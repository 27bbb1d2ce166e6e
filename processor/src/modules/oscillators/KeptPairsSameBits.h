#pragma once

// Bit-for-bit comparison of kept module values with live ones (a kept NaN equals itself, +0 is
// not -0): what a resting voice checks before it trusts its kept state.

namespace Ondrel::Processor {

template <class T>
bool SameBitsOf(const T& a, const T& b)
{
    return __builtin_memcmp(&a, &b, sizeof(T)) == 0;
}

// Whether every (live, kept) pair a visitor hands its operation holds the same bits.
template <class Visit>
bool KeptPairsSameBits(Visit visit)
{
    bool same = true;
    visit([&](const auto& live, const auto& kept) { same = same && SameBitsOf(live, kept); });
    return same;
}

} // namespace Ondrel::Processor
