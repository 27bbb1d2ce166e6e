#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// The part of a module's parameter record that its construction reads: the
// engine passes it together with a set-up code that says whether to use it.
struct ModuleSetUp {
    int64_t voiceCount = 1;
    int64_t blockLength = 44;
    int64_t historyLength = 12;
};

} // namespace Ondrel::Processor
