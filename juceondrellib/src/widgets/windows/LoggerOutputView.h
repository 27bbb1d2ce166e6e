#pragma once

#include "log/CLog.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <mutex>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Shows the plug-in's log in a text editor, each line coloured by the level
// named in it. The builder installs it as the logger's sink ("logger_output").
// Lines logged on the message thread are inserted at once; lines of other
// threads wait in a small queue under the view's own lock and are inserted,
// in order, on the message thread: no logging thread ever waits for the
// message thread.
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::AsyncUpdater {
public:
    // One token per line; a level name in the line sets its type (the last of
    // "debug", "info", "notice", "warning", "error", "except", "assert" found),
    // a line naming none keeps the type of the line before.
    class CodeTok : public juce::CodeTokeniser {
    public:
        int readNextToken(juce::CodeDocument::Iterator& source) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int mTokenType = 0;
    };

    explicit LoggerOutputView(const std::string& name);
    // Takes whatever sink the logger has off it.
    ~LoggerOutputView() override;

    void LayoutChildren() override;
    // Any thread.
    void Write(const std::string& line) override;

    juce::CodeDocument& GetDocument() { return mDocument; }
    // Inserts the lines other threads queued (the message thread's async update).
    void FlushQueuedLines();

private:
    void handleAsyncUpdate() override { FlushQueuedLines(); }
    void Insert(const std::string& text);

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor;
    std::mutex mQueueLock;
    std::vector<std::string> mQueued;
};

} // namespace Ondrel::JuceOndrelLib
