// The adapters from a signal of signature void(double, int) to a slot of each signature.
#include "DeclarativeUI/signals/SignalAdapter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
ORVEX_SIGNAL_ADAPTERS_FROM(void(double, int))
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
