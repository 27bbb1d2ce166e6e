#pragma once

#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class Signals;
class Slots;

// The key of one connection made by name: who owns the signal, its name, who
// owns the slot, its name (never an argument list). Ordered field by field.
struct ConnectionRecord {
    const Signals* signalOwner = nullptr;
    std::string signalName;
    const Slots* slotOwner = nullptr;
    std::string slotName;

    bool operator<(const ConnectionRecord& other) const
    {
        if (signalOwner != other.signalOwner)
            return std::less<const Signals*>{}(signalOwner, other.signalOwner);
        if (const int order = signalName.compare(other.signalName); order != 0)
            return order < 0;
        if (slotOwner != other.slotOwner)
            return std::less<const Slots*>{}(slotOwner, other.slotOwner);
        return slotName < other.slotName;
    }
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
