/*
 * Defines how a typed signal enters the registry and instantiates that method, along with the
 * boost signal class, for each signature of the list. Sources that see the extern declarations
 * link against these copies.
 */
#include "NamedSignal.h"

#include "Signals.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

template <typename Sig>
void Signals::RegisterSignal(std::string_view name, SignalType type, NamedSignal<Sig>* signal)
{
    // Converting first makes SignalValue receive the boost base pointer type, not NamedSignal's.
    boost::signals2::signal<Sig>* base = signal;
    mSignals.Register(name, type, kSignalTypeOf<Sig>, SignalValue(base));
}

#define ORVEX_REGISTER_SIGNAL_INSTANCE(...)                                                                    \
    template void Signals::RegisterSignal<__VA_ARGS__>(std::string_view, SignalType, NamedSignal<__VA_ARGS__>*);
ORVEX_FOR_EACH_SIGNAL_SIGNATURE(ORVEX_REGISTER_SIGNAL_INSTANCE)
#undef ORVEX_REGISTER_SIGNAL_INSTANCE

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

#define ORVEX_NAMED_SIGNAL_INSTANCE(...) template class boost::signals2::signal<__VA_ARGS__>;
ORVEX_FOR_EACH_SIGNAL_SIGNATURE(ORVEX_NAMED_SIGNAL_INSTANCE)
#undef ORVEX_NAMED_SIGNAL_INSTANCE
