#pragma once

namespace Ondrel::JuceOndrelLib {

class CableRope;

// One point mass of a cable's chain; screen axes, y downwards.
struct CableParticle {
    double forceX = 0.0;
    double forceY = 0.0;
    double gravityFactor = 1.0;
    double x = 0.0;
    double y = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double mass = 0.0;
    double inverseMass = 0.0;
    bool movable = true;
    CableParticle* previous = nullptr;
    CableParticle* next = nullptr;
    CableRope* owner = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
