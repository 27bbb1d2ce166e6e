/*
 * Turns a pair of names into a live signal-slot connection and ends it again. A slot expression
 * without a closing ")" needs equal signatures at both ends, while one with an argument list goes
 * to the adapters. Both paths look the names up first and then use CallWithSignature to turn the
 * run-time signal type into a template argument. The resulting connections are kept in the signal
 * owner's table under owners and names, which is where Disconnect finds them.
 */
#include "SignalConnector.h"

#include "SignalDispatch.h"
#include "TypedConnection.h"

#include "log/CLog.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

constexpr const char* kDescription = "description";

// The slot name of an expression: the text before the first "(" when the
// expression ends with ")", else the whole text.
std::string SlotNameOf(const std::string& expression)
{
    // "SetText($1)" gives "SetText" and "SetText" stays as it is. Without a "(" the search yields
    // npos, so substr returns the whole text, as for ")".
    if (!expression.empty() && expression.back() == ')')
        return expression.substr(0, expression.find('('));
    return expression;
}

// The emptiness test of a plain slot's callable.
void LogEmptySlot()
{
    CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError,
                                             "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed ");
}

} // namespace

SignalConnector::SignalConnector(Signals& signalOwner, Slots& slotOwner) : mSignals(&signalOwner), mSlots(&slotOwner) {}

// The last character alone picks the path: a ")" means an argument list, and anything else, the
// empty string included, is looked up as a plain slot name.
bool SignalConnector::Connect(const std::string& signalName, const std::string& slotExpression)
{
    if (slotExpression.empty() || slotExpression.back() != ')')
        return CheckConnection(signalName, slotExpression);
    const std::size_t open = slotExpression.find('(');
    if (open == std::string::npos) {
        CSingleton<CLog>::GetInstance()->LogArgs(kDescription, CLog::kError, " Bad slot name '", slotExpression,
                                                 "' : Missing parenthesis.");
        return false;
    }
    // The length leaves out the name, the "(" and the final ")". For "SetText($1)" the size is 11
    // and open is 7, so 2 characters from index 8 give "$1"; "SetText()" gives an empty list. The
    // view points into slotExpression, which outlives the call below.
    const std::string_view arguments = std::string_view(slotExpression).substr(open + 1, slotExpression.size() - open - 2);
    return ConnectWithAdapter(signalName, slotExpression.substr(0, open), arguments);
}

// The signal is looked up first, so when both names are missing just the signal is logged. A
// lookup can create the entry through the owner's Register...Impl hook. After a false return,
// signal may already be filled while slot is not.
bool SignalConnector::FindBothEnds(const std::string& signalName, const std::string& slotName, SignalInfo& signal,
                                   SignalInfo& slot, const char* function)
{
    CLog& log = *CSingleton<CLog>::GetInstance();
    if (!mSignals->GetSignal(signalName, signal)) {
        log.LogArgs(kDescription, CLog::kError, Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, function}, "The signal ",
                    signalName, " does not exist in this component");
        return false;
    }
    if (!mSlots->GetSlot(slotName, slot)) {
        log.LogArgs(kDescription, CLog::kError, Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, function}, "The slot ",
                    slotName, " does not exist in this component");
        return false;
    }
    return true;
}

bool SignalConnector::CheckConnection(const std::string& signalName, const std::string& slotName)
{
    SignalInfo signal;
    SignalInfo slot;
    if (!FindBothEnds(signalName, slotName, signal, slot, __func__))
        return false;
    // Equal types let the single tag below describe both the signal pointer and the slot's
    // std::function. Without this test the cast of slot.value would throw std::bad_any_cast.
    if (signal.type != slot.type) {
        OLOG(kDescription, CLog::kError, "The signal type ", SignalTypeName(signal.type),
             " is not compatible with the slot type ", SignalTypeName(slot.type));
        return false;
    }
    return CallWithSignature(signal.type, [&](auto tag) {
        using Sig = typename decltype(tag)::type;
        // The reference points into the local slot, which stays alive for the whole visit; Connect
        // then takes its own copy of the callable.
        const auto& callable = SignalValueCast<std::function<Sig>>(slot.value);
        if (!callable) {
            LogEmptySlot();
            return false;
        }
        return Connect<Sig>(*mSignals, *mSlots, signal, slot, callable);
    });
}

bool SignalConnector::ConnectWithAdapter(const std::string& signalName, const std::string& slotName,
                                         std::string_view arguments)
{
    SignalInfo signal;
    SignalInfo slot;
    if (!FindBothEnds(signalName, slotName, signal, slot, __func__))
        return false;
    // Here the tag stands for the signal's signature alone. The slot's type may differ, and
    // ConnectAdapterFromSignal dispatches on it in a second step.
    return CallWithSignature(signal.type, [&](auto tag) {
        return ConnectAdapterFromSignal<typename decltype(tag)::type>(*mSignals, *mSlots, signal, slot, arguments);
    });
}

bool SignalConnector::Disconnect(const std::string& signalName, const std::string& slotExpression)
{
    const std::string slotName = SlotNameOf(slotExpression);
    SignalInfo signal;
    SignalInfo slot;
    // Its messages carry the lambda's name, "operator()", in their prefix.
    const auto findBothEnds = [&] { return FindBothEnds(signalName, slotName, signal, slot, __func__); };
    if (!findBothEnds())
        return false;

    auto& records = mSignals->Connections().records;
    // The key must be built from the same four parts as in the typed Connect: both owners'
    // addresses and both entry names. Arguments are no part of it, so "SetText($1)" and "SetText"
    // find the same record.
    const auto found = records.find(ConnectionRecord{mSignals, signal.name, mSlots, slot.name});
    if (found == records.end()) {
        CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError,
                                                 "[SignalConnector::Disconnect] connection does not exist ", signalName);
        return false;
    }
    found->second.disconnect(); // nothing happens when it has ended already
    // The record goes even if the connection had ended before, so a second Disconnect of the same
    // pair logs an error and returns false.
    records.erase(found);
    return true;
}

// Copies the keys and leaves the connection handles behind, so a record whose connection has ended
// is still listed. The Connections() call creates an empty table if the owner has none yet.
std::vector<ConnectionRecord> SignalConnector::RecordedConnections(Signals& signalOwner)
{
    std::vector<ConnectionRecord> records;
    for (const auto& [record, connection] : signalOwner.Connections().records)
        records.push_back(record);
    return records;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
