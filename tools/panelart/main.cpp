// panelart <layout table> <resource folder>: draws the panel's images into one folder per GUI size,
// at the sizes the layout table's resolution rows give.
#include "PanelArt.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: panelart <layout table> <resource folder>\n";
        return 2;
    }
    juce::String error;
    const auto resolutions =
        Ondrel::Tools::PanelArt::ReadResolutions(juce::File(juce::String::fromUTF8(argv[1])), error);
    if (resolutions.empty()
        || !Ondrel::Tools::PanelArt::WriteAll(juce::File(juce::String::fromUTF8(argv[2])), resolutions, error)) {
        std::cerr << "panelart: " << error << "\n";
        return 1;
    }
    return 0;
}
