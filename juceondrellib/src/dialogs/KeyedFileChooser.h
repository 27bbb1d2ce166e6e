#pragma once

#include "DeclarativeUI/component/OpeningKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

// JUCE's file browser in a dialog window of its own, whose file name box has the keys from the
// moment the dialog opens: a name typed at first sight replaces the one offered, and Return takes
// it, as in every other name box of the panel. It lives until its answer has been given. Message
// thread only.
class KeyedFileChooser {
public:
    using Done = std::function<void(const juce::Array<juce::File>&)>;

    // Opens the dialog (flags: juce::FileBrowserComponent's); done runs once, with the files chosen
    // (empty: cancelled).
    static void Launch(const std::string& title, const juce::File& start, const std::string& patterns, int flags,
                       Done done);

    ~KeyedFileChooser();
    KeyedFileChooser(const KeyedFileChooser&) = delete;
    KeyedFileChooser& operator=(const KeyedFileChooser&) = delete;

    // The dialog's window and its file name box (none when the browser shows none).
    juce::Component& Window() { return mDialog; }
    juce::TextEditor* NameBox() const;

private:
    KeyedFileChooser(const std::string& title, const juce::File& start, const std::string& patterns, int flags);
    // The name box takes the keys, its text selected: what is typed replaces it.
    void GiveNameBoxTheKeys();
    juce::Array<juce::File> Chosen(int result) const;

    juce::WildcardFileFilter mFilter;
    juce::FileBrowserComponent mBrowser;
    juce::FileChooserDialogBox mDialog;
    DeclarativeUI::OpeningKeys mKeys{mDialog, [this] { GiveNameBoxTheKeys(); }};
};

} // namespace Ondrel::JuceOndrelLib
