#pragma once

// The argument adapters: one generic definition for every (signal, slot)
// signature pair. Included only by the per-signal-signature sources under
// SignalAdapters/, each of which instantiates the thirteen slot signatures of
// its signal signature.

#include "SignalDispatch.h"
#include "TypedConnection.h"

#include "log/CLog.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace AdapterDetail {

template <typename A>
constexpr AdapterArgumentKind KindOf()
{
    using U = std::remove_cv_t<std::remove_reference_t<A>>;
    if constexpr (std::is_same_v<U, int>)
        return AdapterArgumentKind::Int;
    else if constexpr (std::is_same_v<U, float>)
        return AdapterArgumentKind::Float;
    else if constexpr (std::is_same_v<U, double>)
        return AdapterArgumentKind::Double;
    else
        return AdapterArgumentKind::String;
}

// What one slot argument receives: the signal's argument `source` (1..3) or,
// with source 0, the constant.
template <typename A>
struct Binding {
    A constant{};
    int source = 0;
};

template <typename Sig>
struct ArgumentsOf;
template <typename... Args>
struct ArgumentsOf<void(Args...)> {
    static constexpr std::array<AdapterArgumentKind, sizeof...(Args)> kKinds{KindOf<Args>()...};
};

template <typename A, typename Argument>
void ChooseIfSameType(const A*& chosen, const Argument& argument, bool selected)
{
    if constexpr (std::is_same_v<Argument, A>) {
        if (selected)
            chosen = &argument;
    }
}

// The slot argument's value: a reference to the chosen signal argument (when
// its type is the slot argument's) or to the constant. Nothing is copied.
template <typename A, std::size_t... I, typename... SignalArgs>
const A& Pick(const Binding<A>& binding, std::index_sequence<I...>, const SignalArgs&... arguments)
{
    const A* chosen = &binding.constant;
    (ChooseIfSameType(chosen, arguments, binding.source == static_cast<int>(I) + 1), ...);
    return *chosen;
}

// A callable of the signal's signature that calls the slot with the bound
// arguments. Immutable once connected.
template <typename SignalSig, typename SlotSig>
class AdaptedSlot;
template <typename... SignalArgs, typename... SlotArgs>
class AdaptedSlot<void(SignalArgs...), void(SlotArgs...)> {
public:
    using Bindings = std::tuple<Binding<std::decay_t<SlotArgs>>...>;

    explicit AdaptedSlot(std::function<void(SlotArgs...)> slot) : mSlot(std::move(slot)) {}

    Bindings& GetBindings() { return mBindings; }

    void operator()(SignalArgs... arguments) const { Call(std::index_sequence_for<SlotArgs...>{}, arguments...); }

private:
    template <std::size_t... I>
    void Call(std::index_sequence<I...>, const std::decay_t<SignalArgs>&... arguments) const
    {
        mSlot(Pick(std::get<I>(mBindings), std::index_sequence_for<SignalArgs...>{}, arguments...)...);
    }

    std::function<void(SlotArgs...)> mSlot;
    Bindings mBindings;
};

template <typename... Bindings, std::size_t... I>
bool ParseEachArgument(const std::vector<std::string_view>& tokens, std::tuple<Bindings...>& bindings,
                       const SignalInfo& signal, const SignalInfo& slot,
                       [[maybe_unused]] AdapterArgumentKinds signalArguments, std::index_sequence<I...>)
{
    return (SignalConnector::ParseAdapterArg(tokens[I], std::get<I>(bindings).constant, std::get<I>(bindings).source,
                                             static_cast<int>(I) + 1, signal, slot, signalArguments) &&
            ...);
}

// Checks the token count, then binds token i to slot argument i, stopping at
// the first bad one.
template <typename... Bindings>
bool ParseAdapterArgs(const std::vector<std::string_view>& tokens, std::tuple<Bindings...>& bindings,
                      const SignalInfo& signal, const SignalInfo& slot, AdapterArgumentKinds signalArguments)
{
    if (tokens.size() != sizeof...(Bindings)) {
        OLOG("description", CLog::kError, "Bad number of arguments for slot ", slot.name, ". Expected ",
             sizeof...(Bindings), ", got ", tokens.size(), ".");
        return false;
    }
    return ParseEachArgument(tokens, bindings, signal, slot, signalArguments, std::index_sequence_for<Bindings...>{});
}

} // namespace AdapterDetail

template <typename SignalSig, typename SlotSig>
bool SignalConnector::ConnectWithAdapter(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal,
                                         const SignalInfo& slot, std::string_view arguments)
{
    std::vector<std::string_view> tokens;
    if (!TokenizeAdapterArgs(arguments, tokens, slot.name))
        return false;
    const auto& callable = SignalValueCast<std::function<SlotSig>>(slot.value);
    if (!callable) {
        CSingleton<CLog>::GetInstance()->LogArgs(
            "internal", CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
        return false;
    }
    AdapterDetail::AdaptedSlot<SignalSig, SlotSig> adapted(callable);
    if (!AdapterDetail::ParseAdapterArgs(tokens, adapted.GetBindings(), signal, slot,
                                         AdapterDetail::ArgumentsOf<SignalSig>::kKinds))
        return false;
    return Connect<SignalSig>(signalOwner, slotOwner, signal, slot, std::function<SignalSig>(std::move(adapted)));
}

template <typename SignalSig>
bool SignalConnector::ConnectAdapterFromSignal(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal,
                                               const SignalInfo& slot, std::string_view arguments)
{
    return CallWithSignature(slot.type, [&](auto tag) {
        return ConnectWithAdapter<SignalSig, typename decltype(tag)::type>(signalOwner, slotOwner, signal, slot,
                                                                           arguments);
    });
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

// Instantiates the adapters of one signal signature (one source file each).
#define ORVEX_SIGNAL_ADAPTERS_FROM(...)                                                                        \
    template bool SignalConnector::ConnectAdapterFromSignal<__VA_ARGS__>(                                       \
        Signals&, Slots&, const SignalInfo&, const SignalInfo&, std::string_view);
