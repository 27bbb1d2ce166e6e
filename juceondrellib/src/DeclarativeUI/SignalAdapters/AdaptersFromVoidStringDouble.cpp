// The adapters from a signal of signature void(const std::string&, double) to a slot of each signature.
#include "DeclarativeUI/signals/SignalAdapter.h"

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
ORVEX_SIGNAL_ADAPTERS_FROM(void(const std::string&, double))
} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
