/*
 * Rewrites the stops of a JUCE gradient by copying them to a list, changing that list and adding
 * it back; the gradient's end points stay untouched.
 */
#include "GradientStops.h"

#include <algorithm>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace {

struct Stop {
    double position;
    juce::Colour colour;
};

std::vector<Stop> StopsOf(const juce::ColourGradient& gradient)
{
    std::vector<Stop> stops;
    for (int i = 0; i < gradient.getNumColours(); ++i)
        stops.push_back({gradient.getColourPosition(i), gradient.getColour(i)});
    return stops;
}

void SetStops(juce::ColourGradient& gradient, const std::vector<Stop>& stops)
{
    gradient.clearColours();
    for (const Stop& stop : stops)
        gradient.addColour(stop.position, stop.colour);
}

} // namespace

void ReverseColourStops(juce::ColourGradient& gradient)
{
    std::vector<Stop> stops = StopsOf(gradient);
    // Keeps the positions ascending after the flip: 0, 0.3, 1 becomes 0, 0.7, 1. Otherwise the
    // stop at 0 would be added last and replace another entry.
    std::reverse(stops.begin(), stops.end());
    for (Stop& stop : stops)
        stop.position = 1.0 - stop.position;
    SetStops(gradient, stops);
}

void StretchColourStops(juce::ColourGradient& gradient, float factor)
{
    if (gradient.getNumColours() == 0 || factor == 1.0f)
        return;
    const std::vector<Stop> stops = StopsOf(gradient);
    std::vector<Stop> stretched;
    for (const Stop& stop : stops)
        if (stop.position * factor <= 1.0)
            stretched.push_back({stop.position * factor, stop.colour});
    // Factor 0.5 moves a stop at 1 to 0.5 and repeats its colour at 1. Factor 2 drops a stop at
    // 0.8 and takes the colour at 0.5 for the new end, read while gradient still has its original
    // stops.
    if (factor < 1.0f)
        stretched.push_back({1.0, stops.back().colour});
    else if (stretched.empty() || stretched.back().position < 1.0)
        stretched.push_back({1.0, gradient.getColourAtPosition(1.0 / factor)});
    SetStops(gradient, stretched);
}

} // namespace Ondrel::JuceOndrelLib
