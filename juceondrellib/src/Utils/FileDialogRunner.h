#pragma once

#include "Utils/ScopedRunnerShower.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Shows the system's file and folder dialogs for the whole library without a
// modal loop: the dialog opens asynchronously and the chosen paths (none when
// cancelled) reach a callback on the message thread. On Linux JUCE uses zenity
// or kdialog when installed, else its own dialog box. Tests replace the way
// dialogs are shown, to inspect the request and answer paths without a display.
class FileDialogRunner {
public:
    struct Request {
        std::string title;
        juce::File start;
        std::string patterns;
        int flags = 0; // juce::FileBrowserComponent::FileChooserFlags
    };
    using Callback = std::function<void(const juce::Array<juce::File>&)>;
    using Shower = std::function<void(const Request&, Callback)>;

    // Shows the dialog; done runs once with the results (empty: cancelled).
    static void Show(const Request& request, Callback done);
    // Replaces how dialogs are shown (an empty one restores JUCE's); returns the previous one.
    static Shower SetShower(Shower shower);

    // A shower set for a scope, the previous one restored at its end.
    using ScopedShower = ScopedRunnerShower<FileDialogRunner>;
};

} // namespace Ondrel::JuceOndrelLib
