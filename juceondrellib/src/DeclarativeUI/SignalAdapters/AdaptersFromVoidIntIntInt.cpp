// The adapters from a signal of signature void(int, int, int) to a slot of each signature.
#include "DeclarativeUI/signals/SignalAdapter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
ORVEX_SIGNAL_ADAPTERS_FROM(void(int, int, int))
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
