/*
 * Finds an object's signals by name, creating them on demand, and holds the table of connections
 * made from them. Lookups hand the table a callback to the virtual RegisterSignalImpl, which a
 * derived class overrides to supply its signals.
 */
#include "Signals.h"

#include "ConnectionTable.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

Signals::Signals() : mSignals(NamedEntryTable::Words{"signal", "RegisterSignal", "GetSignal"}) {}

// Only weak handles go: connections live on inside their signals.
Signals::~Signals() = default;

// The base class knows no signals, so an unknown name fails here.
bool Signals::RegisterSignalImpl(const std::string&)
{
    return false;
}

bool Signals::GetSignal(const std::string& name, SignalInfo& info)
{
    return mSignals.Get(name, info, [this](const std::string& missing) { return RegisterSignalImpl(missing); });
}

int Signals::GetSignalSignature(const std::string& name)
{
    return mSignals.GetSignature(name, [this](const std::string& missing) { return RegisterSignalImpl(missing); });
}

std::size_t Signals::ConnectionRecordCount() const
{
    return mConnections ? mConnections->records.size() : 0;
}

ConnectionTable& Signals::Connections()
{
    // Deferred so that an object whose signals are never connected by name carries no table.
    if (!mConnections)
        mConnections = std::make_unique<ConnectionTable>();
    return *mConnections;
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
