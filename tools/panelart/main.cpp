// panelart <resource folder>: draws the panel's images into one folder per GUI size.
#include "PanelArt.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: panelart <resource folder>\n";
        return 2;
    }
    juce::String error;
    if (!Ondrel::Tools::PanelArt::WriteAll(juce::File(juce::String::fromUTF8(argv[1])), error)) {
        std::cerr << "panelart: " << error << "\n";
        return 1;
    }
    return 0;
}
