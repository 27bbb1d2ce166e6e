// The adapters from a signal of signature void(double, double) to a slot of each signature.
#include "DeclarativeUI/signals/SignalAdapter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
ORVEX_SIGNAL_ADAPTERS_FROM(void(double, double))
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
