#pragma once

#include "Tutorials/TutorialRecords.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class Signals;
class SShared;
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

namespace Ondrel::JuceOndrelLib::Tutorials {

// The typed one-shot signals through which a tutorial step calls named slots
// of the panel: "__Internal_PreAction" + a signature suffix ("void", "int",
// "int_float", ...), created on first use and registered in the owner's
// signal registry, whose RegisterSignalImpl forwards to CreateSignal. A send
// connects the signal to the slot, emits it once with the value converted to
// the slot's arguments and disconnects it again.
class TutorialPreSignals {
public:
    static constexpr const char* kSignalPrefix = "__Internal_PreAction";

    explicit TutorialPreSignals(DeclarativeUI::Signals& registry);
    ~TutorialPreSignals();
    TutorialPreSignals(const TutorialPreSignals&) = delete;
    TutorialPreSignals& operator=(const TutorialPreSignals&) = delete;

    // Creates and registers the pre-action signal of that name; false for
    // any other name.
    bool CreateSignal(const std::string& name);

    // Sends one pre-signal to the slots of its destination in shared; false,
    // logged ("gui", error), when it could not be delivered. Slots of the
    // signatures (int, int, int) and (string, double) are not served: true,
    // nothing sent.
    bool Send(const PreSignal& signal, DeclarativeUI::SShared& shared);

private:
    struct Store;

    DeclarativeUI::Signals& mRegistry;
    std::unique_ptr<Store> mStore;
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
