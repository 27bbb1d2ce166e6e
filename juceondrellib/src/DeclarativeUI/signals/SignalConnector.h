#pragma once

#include "ConnectionRecord.h"
#include "SignalInfo.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class Signals;
class Slots;

// The argument types of the signatures, as the adapters tell them apart.
enum class AdapterArgumentKind : int { Int, Float, Double, String };
using AdapterArgumentKinds = std::span<const AdapterArgumentKind>;

// Joins a named signal of one object to a named slot of another by name, and
// takes the connection apart again. A slot expression is either a plain slot
// name (same signature as the signal) or a name followed by an argument list,
// "SetText($1)", which adapts the signal's arguments to the slot. Every
// failure is logged and answered with false. Build one on the stack per use.
class SignalConnector {
public:
    using ConnectionRecord = DeclarativeUI::ConnectionRecord;

    SignalConnector(Signals& signalOwner, Slots& slotOwner);
    virtual ~SignalConnector() = default;

    bool Connect(const std::string& signalName, const std::string& slotExpression);
    bool Disconnect(const std::string& signalName, const std::string& slotExpression);
    // The connections made by name from the owner's signals, in record order.
    static std::vector<ConnectionRecord> RecordedConnections(Signals& signalOwner);

    // Connects `callable` to the signal and records it under both names; false
    // when the signal pointer is null or the pair is connected already.
    template <typename Sig>
    static bool Connect(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal, const SignalInfo& slot,
                        std::function<Sig> callable);

    // The adapter for one (signal, slot) signature pair.
    template <typename SignalSig, typename SlotSig>
    static bool ConnectWithAdapter(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal,
                                   const SignalInfo& slot, std::string_view arguments);
    // The slot-type dispatch of the adapters of one signal signature; one
    // source file per signal signature instantiates it.
    template <typename SignalSig>
    static bool ConnectAdapterFromSignal(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal,
                                         const SignalInfo& slot, std::string_view arguments);

    // Splits an argument list into tokens (views into `arguments`, quoted
    // tokens with their quotes); false, logged, for a malformed list.
    static bool TokenizeAdapterArgs(std::string_view arguments, std::vector<std::string_view>& tokens,
                                    std::string_view slotName);

    // One slot argument from one token: a reference "$1".."$3" to a signal
    // argument of the same type (source k) or a constant (source 0).
    static bool ParseAdapterArg(std::string_view token, int& constant, int& source, int position,
                                const SignalInfo& signal, const SignalInfo& slot,
                                AdapterArgumentKinds signalArguments);
    static bool ParseAdapterArg(std::string_view token, float& constant, int& source, int position,
                                const SignalInfo& signal, const SignalInfo& slot,
                                AdapterArgumentKinds signalArguments);
    static bool ParseAdapterArg(std::string_view token, double& constant, int& source, int position,
                                const SignalInfo& signal, const SignalInfo& slot,
                                AdapterArgumentKinds signalArguments);
    static bool ParseAdapterArg(std::string_view token, std::string& constant, int& source, int position,
                                const SignalInfo& signal, const SignalInfo& slot,
                                AdapterArgumentKinds signalArguments);

private:
    // Looks both names up; a missing one is logged with `function` in the prefix.
    bool FindBothEnds(const std::string& signalName, const std::string& slotName, SignalInfo& signal, SignalInfo& slot,
                      const char* function);
    bool CheckConnection(const std::string& signalName, const std::string& slotName);
    bool ConnectWithAdapter(const std::string& signalName, const std::string& slotName, std::string_view arguments);

    Signals* mSignals;
    Slots* mSlots;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
