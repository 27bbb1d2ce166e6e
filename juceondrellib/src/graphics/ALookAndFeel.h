#pragma once

#include "CSingleton.h"
#include "graphics/BaseLookAndFeel.h"

namespace Ondrel::JuceOndrelLib {

// The process-wide look and feel of the plug-in window. Its colours are the
// named colours of the GUI description, which its "lookandfeel" element may
// change; every GUI build sets the customisable JUCE ids from them.
class ALookAndFeel : public BaseLookAndFeel, public CSingleton<ALookAndFeel> {
public:
    ALookAndFeel();
    // The named-colour and font tables go with it; both come back with their defaults.
    ~ALookAndFeel() override;

    bool InitFromXML(const rapidxml::xml_node<char>* node, const BasicShared& context) override;
};

} // namespace Ondrel::JuceOndrelLib
