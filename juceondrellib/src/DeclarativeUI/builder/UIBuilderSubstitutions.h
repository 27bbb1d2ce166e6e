#pragma once

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// The aliases of one <with> scope, each list in attribute order.
struct UIBuilderSubstitutions {
    std::vector<std::pair<std::string, std::string>> mStrings;
    std::vector<std::pair<std::string, double>> mNumbers;
    std::vector<std::pair<std::string, juce::Colour>> mColours;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
