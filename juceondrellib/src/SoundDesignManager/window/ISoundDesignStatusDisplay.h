#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

// The status line as the controller sees it: restarted for every new
// message or task (cancel button shown, fade reset, polling timer on).
class ISoundDesignStatusDisplay {
public:
    virtual void RestartDisplay() = 0;
    // A help text on goldenrod until HideHelp restores the message.
    virtual void ShowHelpText(const std::string& text) = 0;
    virtual void HideHelp() = 0;

protected:
    ~ISoundDesignStatusDisplay() = default;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
