#pragma once

#include <functional>
#include <memory>

namespace Ondrel::WrapperLib {

// Keeps JUCE's message thread still for the holder's scope: taken on a thread other than the
// one serving the loop, it parks that thread in a message of its own until the hold ends, so no
// timer, posted call or event runs meanwhile. What must run on the message thread itself (GUI
// work) the holder hands to the parked thread and waits for; everything else stays on the
// holder's thread. Without a loop served nothing is parked; on the thread serving the loop (a
// host's), the plug-in's own thread does not take the loop over before the hold ends.
class MessageThreadHold {
public:
    MessageThreadHold();
    ~MessageThreadHold();
    MessageThreadHold(const MessageThreadHold&) = delete;
    MessageThreadHold& operator=(const MessageThreadHold&) = delete;

    // On a thread holding a parked hold: runs work on the parked message thread and answers true
    // once it has run (its exception passes through). Elsewhere: false, nothing run.
    static bool RunOnParkedThread(const std::function<void()>& work);

    struct Parked;

private:
    std::shared_ptr<Parked> mParked;
    bool mDefersStart = false;
};

} // namespace Ondrel::WrapperLib
