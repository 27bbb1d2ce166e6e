/*
 * Stores one copyable value of a type known at run time inside a fixed buffer, without a heap
 * block of its own. The constructor places the object in the buffer and notes a per-type table of
 * functions, through which copying, moving, destroying and type queries then go. A null table
 * pointer marks the empty state, so the buffer may be read only while that pointer is set.
 * SignalValueCast is the checked way to read the value back.
 */
#pragma once

#include <any>
#include <cstddef>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The value of a registry entry: a signal pointer or a slot callable, held in
// place. Unlike boost::any, copying one never allocates (a lookup copies the
// entry out), as long as the held callable's own copy does not.
class SignalValue {
public:
    // In bytes; a larger type is refused at compile time by the constructor's assertion and never
    // moved to the heap.
    static constexpr std::size_t kCapacity = 32;

    SignalValue() noexcept = default;

    // Without this condition a non-const SignalValue would match the forwarding constructor better
    // than the copy constructor, and be wrapped instead of copied.
    template <typename T, std::enable_if_t<!std::is_same_v<std::decay_t<T>, SignalValue>, int> = 0>
    SignalValue(T&& value)
    {
        using Held = std::decay_t<T>;
        static_assert(sizeof(Held) <= kCapacity && alignof(Held) <= alignof(std::max_align_t),
                      "a registry value must fit in place");
        // The move constructor and move assignment are noexcept, so a throwing move of the held
        // object would end the program.
        static_assert(std::is_nothrow_move_constructible_v<Held>, "a registry value must move without throwing");
        ::new (static_cast<void*>(mStorage)) Held(std::forward<T>(value));
        mOperations = &kOperationsOf<Held>;
    }

    SignalValue(const SignalValue& other) { CopyFrom(other); }
    SignalValue(SignalValue&& other) noexcept { MoveFrom(other); }
    SignalValue& operator=(const SignalValue& other)
    {
        if (this != &other) {
            // The old object is destroyed before the new one is copied in. If that copy throws,
            // the value is left empty, not with its former content.
            Reset();
            CopyFrom(other);
        }
        return *this;
    }
    SignalValue& operator=(SignalValue&& other) noexcept
    {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    ~SignalValue() { Reset(); }

    bool Empty() const { return mOperations == nullptr; }
    const std::type_info& Type() const { return mOperations ? mOperations->type() : typeid(void); }

    // The held value, or null when it is of another type.
    template <typename T>
    const T* Get() const noexcept
    {
        // Comparing table addresses is the quick test. The type_info comparison covers the same
        // type whose table has a different address, as can happen across shared libraries. An
        // empty value gives null for every T.
        if (mOperations != &kOperationsOf<T> && (mOperations == nullptr || mOperations->type() != typeid(T)))
            return nullptr;
        return std::launder(reinterpret_cast<const T*>(mStorage));
    }

private:
    struct Operations {
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* value) noexcept;
        const std::type_info& (*type)() noexcept;
    };
    // One table exists per held type, and its captureless lambdas convert to the plain function
    // pointers of Operations.
    template <typename T>
    static constexpr Operations kOperationsOf{
        [](void* to, const void* from) { ::new (to) T(*static_cast<const T*>(from)); },
        [](void* to, void* from) noexcept { ::new (to) T(std::move(*static_cast<T*>(from))); },
        [](void* value) noexcept { static_cast<T*>(value)->~T(); },
        []() noexcept -> const std::type_info& { return typeid(T); },
    };

    // Expects this value to be empty, as nothing is destroyed here. The table pointer is set after
    // the copy, so a throwing copy never leaves it describing an object that was not built.
    void CopyFrom(const SignalValue& other)
    {
        if (other.mOperations != nullptr) {
            other.mOperations->copy(mStorage, other.mStorage);
            mOperations = other.mOperations;
        }
    }
    void MoveFrom(SignalValue& other) noexcept
    {
        if (other.mOperations != nullptr) {
            other.mOperations->move(mStorage, other.mStorage);
            mOperations = other.mOperations;
            // The source is emptied, unlike a moved-from std::any-style holder that may keep a
            // hollow object.
            other.Reset();
        }
    }
    void Reset() noexcept
    {
        if (mOperations != nullptr) {
            mOperations->destroy(mStorage);
            mOperations = nullptr;
        }
    }

    const Operations* mOperations = nullptr;
    alignas(std::max_align_t) unsigned char mStorage[kCapacity];
};

// The held value of type T; std::bad_any_cast when another type is held.
template <typename T>
const T& SignalValueCast(const SignalValue& value)
{
    if (const T* held = value.Get<T>())
        return *held;
    throw std::bad_any_cast();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
