#pragma once

#include "xml/XmlForward.h"

#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
}

// The multi loader's XML attributes: "nb-child" (required), "single-type"
// (the word for one voice in the reset question) and "reset-preset-name"
// (the factory preset a reset loads; empty: back to the defaults).
struct PresetMultiLoaderAttributes {
    int mChildCount = 0;
    std::string mSingleType = "single";
    std::string mResetPresetName;

    // A missing "nb-child" throws the attribute reader's error.
    static PresetMultiLoaderAttributes Read(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
};

} // namespace Ondrel::JuceOndrelLib
