#pragma once

#include "DeclarativeUI/builder/NamedEntryTable.h"
#include "SignalInfo.h"
#include "SignalType.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
class NamedSignal;
struct ConnectionTable;
class SignalConnector;

// The named signals of an object, created on first request through
// RegisterSignalImpl, and the connections made from them. The table does not
// own the signal objects: their creator does.
class Signals {
public:
    Signals();
    virtual ~Signals();
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    // Registers `signal` under `name`; a name already present keeps its first
    // signal (warning in "internal"). Defined for the thirteen signatures.
    template <typename Sig>
    void RegisterSignal(std::string_view name, SignalType type, NamedSignal<Sig>* signal);

    // Copies the entry into `info`, asking RegisterSignalImpl once for a name
    // not yet known; false (with a log line, `info` untouched) when there is none.
    bool GetSignal(const std::string& name, SignalInfo& info);
    // Throws Ondrel::CException "this signal is not registered: <name>".
    int GetSignalSignature(const std::string& name);

    std::size_t ConnectionRecordCount() const;

protected:
    // Creates and registers the signal `name` when the owner knows it.
    virtual bool RegisterSignalImpl(const std::string& name);

private:
    friend class SignalConnector;
    ConnectionTable& Connections();

    NamedEntryTable mSignals;
    std::unique_ptr<ConnectionTable> mConnections; // made on the first connection
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
