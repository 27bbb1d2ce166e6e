#include "DisplayLookup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

DisplayLookup::Source& InstalledSource()
{
    static DisplayLookup::Source source;
    return source;
}

std::vector<DisplayLookup::Display> DesktopDisplays()
{
    std::vector<DisplayLookup::Display> result;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        result.push_back({display.totalArea, display.userArea, display.scale});
    return result;
}

} // namespace

std::vector<DisplayLookup::Display> DisplayLookup::All()
{
    const Source& source = InstalledSource();
    return source ? source() : DesktopDisplays();
}

std::optional<DisplayLookup::Display> DisplayLookup::Containing(juce::Point<int> point)
{
    for (const Display& display : All())
        if (display.totalArea.contains(point))
            return display;
    return std::nullopt;
}

std::optional<DisplayLookup::Display> DisplayLookup::ContainingOrNearest(juce::Point<int> point)
{
    std::optional<Display> nearest;
    int best = std::numeric_limits<int>::max();
    for (const Display& display : All()) {
        if (display.totalArea.contains(point))
            return display;
        const int distance = display.totalArea.getConstrainedPoint(point).getDistanceSquaredFrom(point);
        if (distance < best) {
            best = distance;
            nearest = display;
        }
    }
    return nearest;
}

void DisplayLookup::SetSource(Source source)
{
    InstalledSource() = std::move(source);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
