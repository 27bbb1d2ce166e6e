#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib::Easing {

// The named easing curves, in the order of their names (kEasingNames).
enum EasingType : int32_t {
    Linear = 0, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InQuint,
    OutQuint, InOutQuint, SineEaseIn, SineEaseOut, SineEaseInOut, CircularEaseIn, CircularEaseOut,
    CircularEaseInOut, ExponentialEaseIn, ExponentialEaseOut, ExponentialEaseInOut, ElasticEaseIn, ElasticEaseOut,
    ElasticEaseInOut, BackEaseIn, BackEaseOut, BackEaseInOut, BounceEaseIn, BounceEaseOut, BounceEaseInOut
};

// The curve of that exact (case-sensitive) name; Linear for any other text.
EasingType GetEasingTypeFromString(const std::string& name);

// The eased progress at p (0 at 0, 1 at 1; back and elastic curves overshoot
// in between). Single precision; a type outside the list is Linear.
float ApplyEasing(EasingType type, float p);

} // namespace Ondrel::JuceOndrelLib::Easing
