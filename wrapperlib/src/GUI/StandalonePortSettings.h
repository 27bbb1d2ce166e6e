#pragma once

#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// TEMPORARY: the standalone application's MIDI port settings of the controller
// file ("excludedmidiinputs", "excludedmidioutputs", "enablemidioutput",
// "midiinputs", "midioutputs", the open-all flags) and the current
// controller's port names belong to the MIDI output manager, which does not
// read them yet; the controller keeps them here until it does.
struct StandalonePortSettings {
    std::vector<std::string> excludedInputs;
    std::vector<std::string> excludedOutputs;
    bool enableMidiOutput = false;
    bool openAllInputs = false;
    bool openAllOutputs = false;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    // The current controller's first and second port names (chosen, else its definition's first).
    std::string controllerFirstPort;
    std::string controllerSecondPort;
};

} // namespace Ondrel::WrapperLib
