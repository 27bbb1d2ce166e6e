#pragma once

#include <atomic>

namespace Ondrel::WrapperLib {

// A record field that one thread may rewrite while others read it: reads and
// writes are single relaxed atomic accesses; the record stays copyable.
template <typename T>
class AtomicField {
public:
    AtomicField(T value = T{}) noexcept : mValue(value) {} // NOLINT: used like the plain field
    AtomicField(const AtomicField& other) noexcept : mValue(other.Load()) {}
    AtomicField& operator=(const AtomicField& other) noexcept
    {
        Store(other.Load());
        return *this;
    }
    AtomicField& operator=(T value) noexcept
    {
        Store(value);
        return *this;
    }
    operator T() const noexcept { return Load(); } // NOLINT: used like the plain field

    T Load() const noexcept { return mValue.load(std::memory_order_relaxed); }
    void Store(T value) noexcept { mValue.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> mValue;
};

} // namespace Ondrel::WrapperLib
