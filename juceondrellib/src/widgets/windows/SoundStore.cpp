/*
 * Constructs the component and registers its two closing signals, which carry no arguments, by
 * name; the popup pointers stay null here.
 */
#include "widgets/windows/SoundStore.h"

#include "DeclarativeUI/SignalType.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

SoundStore::SoundStore(const std::string& name) : SmartComponent(name)
{
    RegisterSignal("ClosePackPage", e_void_void, &mClosePackPage);
    RegisterSignal("CloseStore", e_void_void, &mCloseStore);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
