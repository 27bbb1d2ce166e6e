#pragma once

#include "threads/CSingleton.h"
#include "BaseLookAndFeel.h"

namespace Ondrel::JuceOndrelLib {

// The process-wide look and feel of the plug-in window. Its colours are the
// named colours of the GUI description, which its "lookandfeel" element may
// change; every GUI build sets the customisable JUCE ids from them.
class ALookAndFeel : public BaseLookAndFeel, public CSingleton<ALookAndFeel> {
public:
    ALookAndFeel();
    ~ALookAndFeel() override;

    bool InitFromXML(const rapidxml::xml_node<char>* node, const BasicShared& context) override;

    // The first editor makes it JUCE's default look and feel (JUCE keeps it in its
    // desktop, which connects to the X display: never before an editor is asked for);
    // the last plug-in instance hands JUCE back its own before JUCE shuts down, and the
    // look and feel, named colours and fonts go (rebuilt with their defaults on next use).
    static void InstallAsJuceDefault();
    static bool IsJuceDefault();
    static void ResetJuceDefault();
};

} // namespace Ondrel::JuceOndrelLib
