#pragma once

namespace Ondrel::JuceOndrelLib {

// The rope physics of one cable manager, shared by all of its ropes. The
// manager fills it from its XML node; the finger position follows the pointer.
struct Physics {
    double gravity = 500.0;
    double springDamping = 2.0;
    double airDamping = 0.04;
    double springStrength = 15.0;
    double deltaTime = 0.01;
    bool fingerActive = true;
    double fingerSize = 20.0;
    double fingerStrength = 50.0;
    double cableTension = 1.3;
    double mass = 0.01;
    double fingerX = -40.0;
    double fingerY = -40.0;
    // Read by nothing yet; kept with the record the manager fills.
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    double reserved3 = 0.0;
};

} // namespace Ondrel::JuceOndrelLib
