#include "ALookAndFeel.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"

namespace Ondrel::JuceOndrelLib {

ALookAndFeel::ALookAndFeel() : BaseLookAndFeel(std::string()) {}

ALookAndFeel::~ALookAndFeel() = default;

bool ALookAndFeel::InitFromXML(const rapidxml::xml_node<char>* node, const BasicShared& context)
{
    ReadLookAndFeelNode(node, context, [](const std::string& name, juce::Colour colour) {
        if (!AColour::GetInstance()->SetExistingColour(name, colour))
            throw CException("Colour " + name + " not defined.", __FILE__, __LINE__);
    });
    const AColour& named = *AColour::GetInstance();
    for (const auto& [name, ids] : CustomisableColours())
        for (const int id : ids)
            setColour(id, named.GetColour(name));
    return true;
}

namespace {
// Installed on JUCE's message thread only.
bool gInstalled = false;
} // namespace

void ALookAndFeel::InstallAsJuceDefault()
{
    if (gInstalled)
        return;
    juce::LookAndFeel::setDefaultLookAndFeel(GetInstance());
    gInstalled = true;
}

bool ALookAndFeel::IsJuceDefault()
{
    return gInstalled;
}

void ALookAndFeel::ResetJuceDefault()
{
    // JUCE keeps its default in its desktop, which opens the X display: never made here only to reset it.
    if (gInstalled)
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    gInstalled = false;
    // The tables go with it here, while everything is alive: at process exit
    // the order in which the singletons' holders are destroyed is not known.
    CSingleton<ALookAndFeel>::DestroyInstance();
    CSingleton<AColour>::DestroyInstance();
    CSingleton<AFont>::DestroyInstance();
}

} // namespace Ondrel::JuceOndrelLib
