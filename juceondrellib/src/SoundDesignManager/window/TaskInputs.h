#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// What a sound-design task works on, copied on the message thread when it
// starts: a later choice in the toolbar or the tabs never reaches a running
// task, and the worker never reads what the message thread writes.
struct TaskInputs {
    std::string pack;
    bool useResultList = false;
    bool useResultListSelection = false;
    bool singleInstrumentSelection = false;
    bool hostInstrumentSelection = false;
    std::string exportFolder;
    std::string importFilePath;
    std::string importBankName;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
