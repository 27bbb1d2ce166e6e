#pragma once

#include "DirtyLog.h"
#include "GestureLog.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class EditorSession;
class RealtimeAudioThread;

// Lets a script drive the open editor as a user and a host would, one command a line from a
// descriptor (stdin or a FIFO), each answered on the reply descriptor by its data lines and a last
// line "ok" or "error: why":
//   get Name                      the parameter's normalised value as the host reads it: "value v"
//   state Name                    the value of that name in the state the host would save (the
//                                 plug-in's own values too, such as its patch cables): "value v"
//   cc channel controller value   a MIDI controller (channel 1 to 16; 128 channel pressure, 129 pitch
//                                 bend) into the next audio block
//   note on|off channel note velocity
//   component Name                the named component of the GUI (":focused": the one with the
//                                 keyboard focus; ":smallest-text": the one whose text is drawn
//                                 the smallest): its place in the plug-in's
//                                 window and what it shows (the plug-in's editor probe)
//   gestures Name                 what the host heard of the parameter's edit gestures since the
//                                 editor opened: "gestures begun B ended E in-gesture G outside O"
//                                 (G and O: value changes heard while a gesture was open or not)
//   dirty                         how often the plug-in told the host its state changed since the
//                                 commands began, and how often off the host's thread: "dirty D off O"
//   size                          the editor's size: "size WxH"
//   snapshot file.png             the window's pixels as a PNG
//   close                         the editor's window closes, as a user closes it; the host runs on
//                                 (what it heard stays readable)
//   quit
// MIDI commands answer once the audio thread has played them; later commands wait until then, so
// replies keep the order of the commands. Message thread.
class EditorDriver {
public:
    EditorDriver(juce::AudioPluginInstance& plugin, EditorSession& editor, RealtimeAudioThread& audio, int commandFd,
                 int replyFd);
    ~EditorDriver();
    EditorDriver(const EditorDriver&) = delete;
    EditorDriver& operator=(const EditorDriver&) = delete;

    // Tells the script that commands are welcome: "ready window <X window of the plug-in> size WxH".
    void AnnounceReady();
    // Runs the message loop until "quit", the end of the commands or stop() (asked every 10 ms).
    void Run(const std::function<bool()>& stop);

    // The longest command line taken; a longer one is answered with an error and dropped.
    static constexpr std::size_t kLongestLine = 4096;

private:
    void OnReadable();
    // Runs the waiting lines in order until one waits for the audio thread.
    void RunWaitingLines();
    // The reply's data lines, or throws std::runtime_error with the error's text.
    std::vector<std::string> Execute(const std::string& line);
    std::string SavedValue(const std::string& name) const;
    std::vector<std::string> QueueMidi(const std::vector<std::string>& words);
    std::vector<std::string> DescribeComponent(const std::string& name) const;
    void Reply(const std::vector<std::string>& lines, const std::string& last);

    juce::AudioPluginInstance& mPlugin;
    EditorSession& mEditor;
    GestureLog mGestures;
    DirtyLog mDirty;
    RealtimeAudioThread& mAudio;
    const int mCommandFd;
    const int mReplyFd;
    std::string mPartial;
    bool mDiscardingLongLine = false;
    // The lines not run yet; none for a line that was too long.
    std::deque<std::optional<std::string>> mWaitingLines;
    // The message number the reply in progress waits for (0: none).
    std::uint64_t mAwaitedMessage = 0;
    bool mClosing = false; // "close" waits for the loop's next turn
    bool mFinished = false;
};
