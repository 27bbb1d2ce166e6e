// The adapters from a signal of signature void(int, float) to a slot of each signature.
#include "DeclarativeUI/signals/SignalAdapter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
ORVEX_SIGNAL_ADAPTERS_FROM(void(int, float))
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
