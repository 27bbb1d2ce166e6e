#pragma once

#include "Midi/OutputMidiManager.h"
#include "xml/XmlDocument.h"
#include "xml/xml_tools.h"

#include <string>

namespace MidiTest {

// A controller definition on a device of its own name, with the given child elements.
inline std::string ControllerOnItsDevice(const std::string& name, const std::string& children = "")
{
    return "<controller name=\"" + name + "\" midiname=\"" + name + "\">" + children + "</controller>";
}

// Loads the definitions as a controllers file with these children of its root would give them,
// replacing the loaded ones; the load selects "None" (defined empty unless the text defines it).
inline bool LoadDefinitions(Ondrel::WrapperLib::OutputMidiManager& manager, const std::string& controllers,
                            const Ondrel::WrapperLib::ControllerParamInfo& params = {})
{
    const auto document = xml_tools::ParseString(
        R"(<rootnode><defaultcontroller name="None"/>)" + controllers + "</rootnode>", false);
    return manager.LoadMIDIControllers(document->Root(), "controllers.prefmidi.xml", params, "");
}

// The definitions of these controllers loaded, then the named one selected as the "MIDI
// Controller" choice would select it (on the message thread).
inline bool UseDefinedController(Ondrel::WrapperLib::OutputMidiManager& manager, const std::string& name,
                                 const std::string& controllers)
{
    return LoadDefinitions(manager, controllers) && manager.SelectControllerOnMessageThread(name)
           && manager.GetCurrentControllerName() == name;
}

} // namespace MidiTest
