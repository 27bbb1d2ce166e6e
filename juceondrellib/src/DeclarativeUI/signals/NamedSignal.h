#pragma once

#include "SignalType.h"

#include <boost/signals2/signal.hpp>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A signal of one of the thirteen signatures. Headers declare it ahead and
// hold it by pointer, so that boost/signals2 stays in the sources that create
// or emit signals. It is a boost::signals2::signal: the registry records the
// address of that base.
template <typename Sig>
class NamedSignal : public boost::signals2::signal<Sig> {
public:
    using boost::signals2::signal<Sig>::signal;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI

// Instantiated once, in NamedSignal.cpp.
#define ORVEX_NAMED_SIGNAL_EXTERN(...) extern template class boost::signals2::signal<__VA_ARGS__>;
ORVEX_FOR_EACH_SIGNAL_SIGNATURE(ORVEX_NAMED_SIGNAL_EXTERN)
#undef ORVEX_NAMED_SIGNAL_EXTERN
