#pragma once

#include "modules/EnvelopeGenerator.h"
#include "modules/Filter.h"
#include "modules/Oscillator.h"
#include "modules/Vca.h"

namespace Ondrel::Processor {

// The module instances of the engine, each next to the small record through
// which the engine talks to it.
struct EngineModules {
    static constexpr int64_t kOscillatorCount = 3;

    OscillatorControl oscillatorControl;
    Oscillator oscillators[kOscillatorCount];
    FilterControl filterControl;
    Filter filter;
    EnvelopeControl envelopeControl;
    Envelope adsr;
    Envelope ar;
    Vca vca;
};

} // namespace Ondrel::Processor
