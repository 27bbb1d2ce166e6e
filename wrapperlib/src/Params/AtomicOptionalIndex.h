/*
 * Packs an optional index into one 64-bit atomic: the low 32 bits hold the value and bit 32 says
 * that it is present. Each access is a single relaxed load or store, so it orders no other data.
 * Two calls in a row, such as has_value and then operator*, may see different states; a reader
 * that needs both takes one copy with Load.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace Ondrel::WrapperLib {

// An optional 32-bit index that one thread may rewrite while others read it:
// value and presence live in one atomic word, so a reader never sees half a
// change. Reads like std::optional<uint32_t>.
class AtomicOptionalIndex {
public:
    AtomicOptionalIndex() noexcept = default;
    AtomicOptionalIndex(std::optional<uint32_t> value) noexcept : mWord(Encode(value)) {} // NOLINT
    AtomicOptionalIndex(const AtomicOptionalIndex& other) noexcept : mWord(other.mWord.load(std::memory_order_relaxed)) {}
    AtomicOptionalIndex& operator=(const AtomicOptionalIndex& other) noexcept
    {
        mWord.store(other.mWord.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }
    AtomicOptionalIndex& operator=(std::optional<uint32_t> value) noexcept
    {
        mWord.store(Encode(value), std::memory_order_relaxed);
        return *this;
    }

    std::optional<uint32_t> Load() const noexcept { return Decode(mWord.load(std::memory_order_relaxed)); }
    operator std::optional<uint32_t>() const noexcept { return Load(); } // NOLINT
    bool has_value() const noexcept { return Load().has_value(); }
    explicit operator bool() const noexcept { return has_value(); }
    // An absent index reads as 0 here, where std::optional would be undefined; only has_value or
    // Load tells it from a stored 0.
    uint32_t operator*() const noexcept { return Load().value_or(0); }
    uint32_t value_or(uint32_t fallback) const noexcept { return Load().value_or(fallback); }

    // An absent index equals no number, not even 0.
    friend bool operator==(const AtomicOptionalIndex& field, uint32_t value) noexcept { return field.Load() == value; }
    friend bool operator==(const AtomicOptionalIndex& a, const AtomicOptionalIndex& b) noexcept
    {
        return a.Load() == b.Load();
    }

private:
    static constexpr uint64_t kPresent = uint64_t{1} << 32;
    // Index 7 becomes 0x100000007 and index 0 becomes 0x100000000, so the word 0 is left to mean
    // absent.
    static uint64_t Encode(std::optional<uint32_t> value) { return value ? kPresent | *value : 0; }
    static std::optional<uint32_t> Decode(uint64_t word)
    {
        return (word & kPresent) ? std::optional<uint32_t>(static_cast<uint32_t>(word)) : std::nullopt;
    }

    std::atomic<uint64_t> mWord{0};
};

} // namespace Ondrel::WrapperLib
