/*
 * Finds an object's slots by name, creating them on demand through RegisterSlotImpl, and holds the
 * token that connections track.
 */
#include "Slots.h"

#include <boost/smart_ptr/make_shared.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The char's value is never used; only the shared ownership of the token counts.
Slots::Slots()
    : mSlots(NamedEntryTable::Words{"slot", "RegisterSlot", "GetSlot"}), mLifetime(boost::make_shared<char>(0))
{
}

Slots::~Slots() = default;

bool Slots::RegisterSlotImpl(const std::string&)
{
    return false;
}

bool Slots::GetSlot(const std::string& name, SignalInfo& info)
{
    return mSlots.Get(name, info, [this](const std::string& missing) { return RegisterSlotImpl(missing); });
}

int Slots::GetSlotSignature(const std::string& name)
{
    return mSlots.GetSignature(name, [this](const std::string& missing) { return RegisterSlotImpl(missing); });
}

bool Slots::HasSlot(std::string_view name) const
{
    return mSlots.Find(name) != nullptr;
}

void Slots::EndSlotConnections()
{
    // Connections hold the token weakly, so dropping it expires them. No new token is made
    // afterwards, which makes this final for the object.
    mLifetime.reset();
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
