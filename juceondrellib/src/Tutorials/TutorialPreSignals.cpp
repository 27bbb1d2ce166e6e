/*
 * Delivers the text value of a tutorial step to a slot as a typed call. Send reads the slot's
 * signature at run time, looks it up in kPreSignalKinds and lets DispatchIndex turn it into a
 * compile-time index, which picks both the argument conversion and the signal in Store. The
 * connection lasts for one emission, while the signal object stays in Store for later sends.
 * Connecting can lead back into CreateSignal through the registry, so Send reads the store only
 * after that step.
 */
#include "Tutorials/TutorialPreSignals.h"

#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/SignalInfo.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "text/StringUtils.h"

#include <algorithm>
#include <array>
#include <exception>
#include <tuple>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

using namespace DeclarativeUI;

// A signature's position in SignalSignatures doubles as its SignalType number, so the tuple and
// the enum must keep the same order.
constexpr std::size_t kSignatureCount = std::tuple_size_v<SignalSignatures>;

template <std::size_t Index>
using SignatureAt = std::tuple_element_t<Index, SignalSignatures>;

// The signatures a pre-signal can reach and how many value tokens each needs.
struct PreSignalKind {
    int index;
    const char* suffix;
    std::size_t tokens;
    bool atLeast; // the first token is used, more are ignored
};
// A signature without an entry here is neither created nor sent. Except for the whole-text string
// entry, tokens has to equal the signature's argument count, because Convert indexes the tokens
// without a bounds check.
constexpr std::array<PreSignalKind, 11> kPreSignalKinds{{
    {e_void_void, "void", 0, false},
    {e_void_int, "int", 1, true},
    {e_void_int_int, "int_int", 2, false},
    {e_void_int_float, "int_float", 2, false},
    {e_void_string, "string", 0, false}, // takes the whole value text
    {e_void_string_string, "string_string", 2, false},
    {e_void_string_int, "string_int", 2, false},
    {e_void_string_int_int, "string_int_int", 3, false},
    {e_void_double, "double", 1, true},
    {e_void_double_double, "double_double", 2, false},
    {e_void_double_int, "double_int", 2, false},
}};

const PreSignalKind* FindKindByIndex(int index)
{
    const auto found = std::find_if(kPreSignalKinds.begin(), kPreSignalKinds.end(),
                                    [index](const PreSignalKind& kind) { return kind.index == index; });
    return found == kPreSignalKinds.end() ? nullptr : &*found;
}

std::string SignalName(const PreSignalKind& kind)
{
    return std::string(TutorialPreSignals::kSignalPrefix) + kind.suffix;
}

template <typename Sequence>
struct SignalSlotsOf;
// Expands to one owning pointer per signature, in tuple order, each null until its signal is
// created.
template <std::size_t... Index>
struct SignalSlotsOf<std::index_sequence<Index...>> {
    using type = std::tuple<std::unique_ptr<NamedSignal<SignatureAt<Index>>>...>;
};

// Calls function with the compile-time constant equal to index.
template <typename Function, std::size_t... Index>
bool DispatchIndex(int index, Function&& function, std::index_sequence<Index...>)
{
    // result holds the function's own answer, while the fold only tracks whether an index matched:
    // the comma expression yields true on a match, so the search stops there even when function
    // returned false. An index outside the sequence calls nothing and leaves result false.
    bool result = false;
    ((index == static_cast<int>(Index) ? (result = function(std::integral_constant<std::size_t, Index>{}), true)
                                       : false) ||
     ...);
    return result;
}

// Integers and floating-point numbers as the standard conversions read them
// (leading blanks and a sign allowed, trailing text ignored); no number or
// one out of range throws.
template <typename Argument>
std::decay_t<Argument> ConvertToken(const std::string& token)
{
    using Value = std::decay_t<Argument>;
    if constexpr (std::is_same_v<Value, int>)
        return std::stoi(token);
    else if constexpr (std::is_same_v<Value, float>)
        return std::stof(token);
    else if constexpr (std::is_same_v<Value, double>)
        return std::stod(token);
    else
        return token;
}

template <typename Signature>
struct ArgumentsOf;
template <typename... Arguments>
struct ArgumentsOf<void(Arguments...)> {
    using Tuple = std::tuple<std::decay_t<Arguments>...>;
    static Tuple Convert(const std::vector<std::string>& tokens)
    {
        return Convert(tokens, std::index_sequence_for<Arguments...>{});
    }

private:
    template <std::size_t... Index>
    static Tuple Convert(const std::vector<std::string>& tokens, std::index_sequence<Index...>)
    {
        return Tuple{ConvertToken<Arguments>(tokens[Index])...};
    }
};

// Takes the temporary connection apart however the emission ends.
class ScopedDisconnect {
public:
    ScopedDisconnect(SignalConnector& connector, std::string signal, std::string slot)
        : mConnector(connector), mSignal(std::move(signal)), mSlot(std::move(slot))
    {
    }
    ~ScopedDisconnect() { mConnector.Disconnect(mSignal, mSlot); }
    ScopedDisconnect(const ScopedDisconnect&) = delete;
    ScopedDisconnect& operator=(const ScopedDisconnect&) = delete;

private:
    // Held by reference, so the connector must be declared before this object in order to be
    // destroyed after it.
    SignalConnector& mConnector;
    std::string mSignal;
    std::string mSlot;
};

} // namespace

struct TutorialPreSignals::Store {
    SignalSlotsOf<std::make_index_sequence<kSignatureCount>>::type signals;
};

TutorialPreSignals::TutorialPreSignals(Signals& registry) : mRegistry(registry), mStore(std::make_unique<Store>()) {}

// Defaulted here rather than in the header because unique_ptr can delete a Store only where that
// type is complete.
TutorialPreSignals::~TutorialPreSignals() = default;

bool TutorialPreSignals::CreateSignal(const std::string& name)
{
    const auto found = std::find_if(kPreSignalKinds.begin(), kPreSignalKinds.end(),
                                    [&name](const PreSignalKind& kind) { return SignalName(kind) == name; });
    if (found == kPreSignalKinds.end())
        return false;
    return DispatchIndex(
        found->index,
        [&](auto index) {
            auto& signal = std::get<decltype(index)::value>(mStore->signals);
            // A repeated request for a name keeps the existing object and does not register it
            // again, so the raw pointer given to the registry goes on referring to the signal
            // owned by mStore.
            if (!signal) {
                signal = std::make_unique<NamedSignal<SignatureAt<decltype(index)::value>>>();
                mRegistry.RegisterSignal(name, static_cast<SignalType>(decltype(index)::value), signal.get());
            }
            return true;
        },
        std::make_index_sequence<kSignatureCount>{});
}

bool TutorialPreSignals::Send(const PreSignal& preSignal, SShared& shared)
{
    try {
        Slots& slots = shared.GetSlots(preSignal.dest);
        std::vector<std::string> tokens;
        StringUtils::Split(preSignal.value, tokens, "|", false);
        SignalInfo slotInfo;
        if (!slots.GetSlot(preSignal.slot, slotInfo)) {
            OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] slot doesn't exist : ", preSignal.slot);
            return false;
        }
        const PreSignalKind* kind = FindKindByIndex(slots.GetSlotSignature(preSignal.slot));
        if (kind == nullptr)
            return true;
        // For an int slot "7|8" passes, since 2 >= 1, and only the 7 is converted; for an (int,
        // int) slot "7|8" passes but "7|8|9" is refused. Kinds with 0 tokens skip the check, so an
        // empty value can still reach a void or string slot.
        const bool enough = kind->atLeast ? tokens.size() >= kind->tokens : tokens.size() == kind->tokens;
        if (kind->tokens != 0 && !enough) {
            OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Couldn't send signal to", preSignal.dest);
            return false;
        }
        // Undoes the split for a string slot, so "a|b" arrives as that one text instead of just
        // "a".
        if (kind->index == e_void_string)
            tokens.assign(1, preSignal.value);
        // The lambda is instantiated for every entry of SignalSignatures, even those
        // kPreSignalKinds leaves out, so each argument type there must be one that ConvertToken
        // can produce.
        return DispatchIndex(
            kind->index,
            [&](auto index) {
                constexpr std::size_t kIndex = decltype(index)::value;
                // Conversion comes before connecting, so a value such as "abc" for an int throws
                // while there is no connection to undo.
                const auto arguments = ArgumentsOf<SignatureAt<kIndex>>::Convert(tokens);
                const std::string name = SignalName(*kind);
                SignalConnector connector(mRegistry, slots);
                if (!connector.Connect(name, preSignal.slot)) {
                    OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Couldn't connect signal ", name);
                    if (kIndex == e_void_void)
                        OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Couldn't send signal to : ",
                             preSignal.dest);
                    else
                        OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Couldn't send signal to",
                             preSignal.dest);
                    return false;
                }
                // Created only after Connect succeeded, so a failed connection is not taken apart,
                // and before the emission, so the slot is disconnected even if the call throws.
                const ScopedDisconnect disconnect(connector, name, preSignal.slot);
                auto& signal = std::get<kIndex>(mStore->signals);
                if (!signal)
                    return false;
                std::apply([&signal](const auto&... values) { (*signal)(values...); }, arguments);
                return true;
            },
            std::make_index_sequence<kSignatureCount>{});
    } catch (const std::exception& error) {
        // Conversion errors from stoi, stof and stod end up here as well; error.what() tells the
        // cases apart.
        OLOG("gui", CLog::kError, "Tutorials - [SendPreSignal] Slot destination doesn't exist ", error.what());
        return false;
    }
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
