#pragma once

#include "DeclarativeUI/builder/NamedEntryTable.h"
#include "SignalInfo.h"
#include "SignalType.h"

#include <boost/smart_ptr/shared_ptr.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The named slots of an object: callables created on first request through
// RegisterSlotImpl and owned by the table. Connections to these slots track
// the table's lifetime token, so they end when the owner goes.
class Slots {
public:
    Slots();
    virtual ~Slots();
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;

    // Registers a copy of `slot` under `name`; a name already present keeps its
    // first callable (warning in "internal").
    template <typename Sig>
    void RegisterSlot(std::string_view name, SignalType type, const std::function<Sig>& slot)
    {
        mSlots.Register(name, type, kSignalTypeOf<Sig>, SignalValue(slot));
    }

    // Copies the entry into `info`, asking RegisterSlotImpl once for a name not
    // yet known; false (with a log line, `info` untouched) when there is none.
    bool GetSlot(const std::string& name, SignalInfo& info);
    // Throws Ondrel::CException "this slot is not registered: <name>".
    int GetSlotSignature(const std::string& name);
    // A direct look-up that never creates the slot.
    bool HasSlot(std::string_view name) const;

    // Alive as long as the owner's slots may be called.
    const boost::shared_ptr<void>& LifetimeToken() const { return mLifetime; }

protected:
    // Creates and registers the slot `name` when the owner knows it.
    virtual bool RegisterSlotImpl(const std::string& name);

    // Ends every connection to this owner's slots at once; a derived class
    // calls it first in its destructor when its slots use its own members.
    void EndSlotConnections();

private:
    NamedEntryTable mSlots;
    boost::shared_ptr<void> mLifetime;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
