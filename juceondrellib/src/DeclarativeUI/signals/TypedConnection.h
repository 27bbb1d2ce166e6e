#pragma once

// The typed connection, included by the sources that connect: it brings in
// boost/signals2.

#include "ConnectionTable.h"
#include "SignalConnector.h"
#include "Signals.h"
#include "Slots.h"

#include "log/CLog.h"

#include <boost/signals2/signal.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
bool SignalConnector::Connect(Signals& signalOwner, Slots& slotOwner, const SignalInfo& signal,
                              const SignalInfo& slot, std::function<Sig> callable)
{
    using Signal = boost::signals2::signal<Sig>;
    Signal* target = SignalValueCast<Signal*>(signal.value); // another held type throws: a broken registry
    CLog& log = *CSingleton<CLog>::GetInstance();
    if (target == nullptr) {
        log.LogArgs("internal", CLog::kError, "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed ");
        return false;
    }
    boost::signals2::connection& connection =
        signalOwner.Connections().records[ConnectionRecord{&signalOwner, signal.name, &slotOwner, slot.name}];
    if (connection.connected()) {
        log.LogArgs("internal", CLog::kError, "[SignalConnector::Connect] connection already exists ", signal.name);
        return false;
    }
    // The slot owner's token ends the connection when the owner goes.
    typename Signal::slot_type trackedSlot(std::move(callable));
    trackedSlot.track(slotOwner.LifetimeToken());
    connection = target->connect(trackedSlot);
    return true;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
