#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>
#include <vector>

// What a validator does to a hosted plug-in, many times over: the message thread floods every
// parameter with values (as earlier tests leave it), a worker thread sets every parameter to several values (with value-text round trips), the message thread takes the
// state, the worker moves the parameters, the message thread restores the state. After every
// save the host's values must be those of the saved state; after every restore the host must
// show the saved values at once and still after the message loop has run.
class StateAgreementCheck {
public:
    struct Settings {
        int rounds = 20;
        int valuesPerParameter = 5;
        int floodRounds = 0;      // values per parameter from the message thread before the worker's
        int loadThreads = 0;      // threads spinning in this process meanwhile
        bool lateRefresh = false; // values-changed restarts re-read later, as JUCE 8's hosting does
        // Run after each round's restore and check (the editor opened and closed, say); none when empty.
        std::function<void()> betweenRounds;
        // Before the rounds, with the editor open (openEditor, then closeEditor): a worker thread
        // sets every parameter the host lists (program-change and hidden ones too) this many times,
        // floodPause milliseconds apart, as a validator's editor test does; none when 0.
        int editorFlood = 0;
        int floodPause = 10;
        std::function<void()> openEditor;
        std::function<void()> closeEditor;
    };

    struct Result {
        int rounds = 0;
        int disagreeingAfterSave = 0; // host value and edit controller's value differ after getState
        int notRestoredAtOnce = 0;    // host value right after setState differs from the saved one
        int notRestoredLater = 0;     // the same once the message loop has run
        int disagreeingLater = 0;     // a listed parameter's host value is not the edit controller's then
        int disagreeingAfterFlood = 0; // the same once the editor's flood is over and the loop has run
        int refreshes = 0;            // values-changed restarts the late handler answered
        std::vector<std::string> faults;  // the first few, described
        std::vector<std::string> notKept; // parameters a state does not keep, left out
        bool Good() const
        {
            return disagreeingAfterSave == 0 && notRestoredAtOnce == 0 && notRestoredLater == 0 &&
                   disagreeingLater == 0 && disagreeingAfterFlood == 0;
        }
    };

    static Result Run(juce::AudioPluginInstance& plugin, const Settings& settings);
};
