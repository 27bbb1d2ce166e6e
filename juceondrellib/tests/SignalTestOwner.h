/*
 * Provides an object whose signals and slots are built when first asked for by name, so that a
 * test can connect them and read back what arrived. Owner turns a name into a signature number,
 * and CallWithSignature turns that number into the C++ type to build for. Emit fires a signal with
 * fixed values, and each recording slot writes its name and the values it received into the list
 * that Calls returns. That list may belong to the test, so several owners can record into one
 * sequence.
 */
#pragma once

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/SignalDispatch.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace SignalTesting {

using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Signal argument k (1-based) of each type, as the tests emit it.
template <typename A>
std::decay_t<A> ArgumentValue(int k)
{
    using U = std::decay_t<A>;
    // The position shows in the value, so swapped arguments are noticed: for k = 2 an int is 12, a
    // float 2.5, a double 2.25 and the last case "s2". The last case needs a type that a
    // std::string converts to.
    if constexpr (std::is_same_v<U, int>)
        return 10 + k;
    else if constexpr (std::is_same_v<U, float>)
        return 0.5f + static_cast<float>(k);
    else if constexpr (std::is_same_v<U, double>)
        return 0.25 + k;
    else
        return "s" + std::to_string(k);
}

template <typename A>
std::string Text(const A& value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// Left undefined, so a signature that does not return void fails to compile.
template <typename Sig>
struct Recorder;
template <typename... Args>
struct Recorder<void(Args...)> {
    // A slot that appends "name(a,b)" to `calls`.
    static std::function<void(Args...)> Make(std::string name, std::vector<std::string>* calls)
    {
        // `calls` is held as a bare pointer, so the list must outlive every copy of the slot. A
        // slot X given 11 and 2.5 records "X(11,2.5)", and without arguments "X()".
        return [name = std::move(name), calls](Args... arguments) {
            std::string call = name + "(";
            std::string separator;
            ((call += separator + Text(arguments), separator = ","), ...);
            calls->push_back(call + ")");
        };
    }
    static void Emit(boost::signals2::signal<void(Args...)>& signal) { Emit(signal, std::index_sequence_for<Args...>{}); }
    template <std::size_t... I>
    static void Emit(boost::signals2::signal<void(Args...)>& signal, std::index_sequence<I...>)
    {
        signal(ArgumentValue<Args>(static_cast<int>(I) + 1)...);
    }
};

// An object with signals "S0".."S12" and slots "T0".."T12" of the signature
// with that SignalType value, created on first request; slots record their
// calls. Other names can be added before first use.
class Owner : public Signals, public Slots {
public:
    explicit Owner(std::vector<std::string>* calls = nullptr) : mCalls(calls ? calls : &mOwnCalls) {}

    const std::vector<std::string>& Calls() const { return *mCalls; }

    int signalRequests = 0;
    int slotRequests = 0;
    // Makes both hooks below report success with nothing registered; the request counters still go
    // up.
    bool answerTrueWithoutRegistering = false;

    // Emits signal `name` with the test's argument values.
    void Emit(const std::string& name)
    {
        SignalInfo info;
        ASSERT_TRUE(GetSignal(name, info));
        CallWithSignature(info.type, [&](auto tag) {
            using Sig = typename decltype(tag)::type;
            // The cast relies on Sig coming from the type number of the same SignalInfo.
            Recorder<Sig>::Emit(*SignalValueCast<boost::signals2::signal<Sig>*>(info.value));
            return true;
        });
    }

    template <typename Sig>
    NamedSignal<Sig>& AddSignal(const std::string& name)
    {
        auto signal = std::make_unique<NamedSignal<Sig>>();
        NamedSignal<Sig>& result = *signal;
        RegisterSignal(name, static_cast<SignalType>(kSignalTypeOf<Sig>), signal.get());
        // Registration got a bare pointer, so the object is kept alive here. Moving the pointer
        // does not move the signal, and shared_ptr<void> remembers the real deleter, so one vector
        // can hold all signatures.
        mSignalObjects.push_back(std::shared_ptr<void>(std::move(signal)));
        return result;
    }

    // `type` can be given apart from Sig, to register a slot under another signature's number.
    template <typename Sig>
    void AddSlot(const std::string& name, SignalType type = static_cast<SignalType>(kSignalTypeOf<Sig>))
    {
        RegisterSlot<Sig>(name, type, Recorder<Sig>::Make(name, mCalls));
    }

    using Slots::EndSlotConnections;

protected:
    bool RegisterSignalImpl(const std::string& name) override
    {
        ++signalRequests;
        if (answerTrueWithoutRegistering)
            return true;
        const int type = TypeNumber(name, 'S');
        if (type < 0)
            return Signals::RegisterSignalImpl(name);
        return CallWithSignature(type, [&](auto tag) {
            AddSignal<typename decltype(tag)::type>(name);
            return true;
        });
    }

    bool RegisterSlotImpl(const std::string& name) override
    {
        ++slotRequests;
        if (answerTrueWithoutRegistering)
            return true;
        const int type = TypeNumber(name, 'T');
        if (type < 0)
            return Slots::RegisterSlotImpl(name);
        return CallWithSignature(type, [&](auto tag) {
            AddSlot<typename decltype(tag)::type>(name);
            return true;
        });
    }

private:
    // Gives -1 for a name that is not the letter plus one or two digits, or whose number is out of
    // range; the hooks then fall back to the base class. "S12" with letter S gives 12, "S" and
    // "T1" give -1.
    static int TypeNumber(const std::string& name, char letter)
    {
        if (name.size() < 2 || name.size() > 3 || name[0] != letter)
            return -1;
        int number = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9')
                return -1;
            number = number * 10 + (name[i] - '0');
        }
        return number < kConnectableSignalTypeCount ? number : -1;
    }

    std::vector<std::string> mOwnCalls;
    std::vector<std::string>* mCalls;
    std::vector<std::shared_ptr<void>> mSignalObjects;
};

} // namespace SignalTesting
