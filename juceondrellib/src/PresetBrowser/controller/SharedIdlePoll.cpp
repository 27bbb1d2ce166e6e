#include "SharedIdlePoll.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace {

// Join and leave may come from the host's thread during the start-up while a round runs: a member
// that leaves waits for the round, and a poll that joins or leaves takes the lock again on its thread.
std::recursive_mutex& Lock()
{
    static std::recursive_mutex lock;
    return lock;
}

class Ticker : public MessageLoopTimer {
public:
    std::vector<MessageLoopTimer*> members;
    bool inRound = false;

    bool Has(const MessageLoopTimer* member) const
    {
        return std::find(members.begin(), members.end(), member) != members.end();
    }
    void timerCallback() override
    {
        const std::lock_guard<std::recursive_mutex> guard(Lock());
        inRound = true;
        // A poll may leave or join: each member still in the list when its turn comes runs once.
        const std::vector<MessageLoopTimer*> round = members;
        for (MessageLoopTimer* member : round)
            if (Has(member))
                member->timerCallback();
        inRound = false;
        if (members.empty())
            stopTimer();
    }
};

// Made for the first member and gone with the last (outside a round), so that no timer outlives the
// message manager.
std::unique_ptr<Ticker>& TheTicker()
{
    static std::unique_ptr<Ticker> ticker;
    return ticker;
}

} // namespace

void SharedIdlePoll::Join(MessageLoopTimer& member)
{
    const std::lock_guard<std::recursive_mutex> guard(Lock());
    std::unique_ptr<Ticker>& ticker = TheTicker();
    if (!ticker)
        ticker = std::make_unique<Ticker>();
    if (!ticker->Has(&member))
        ticker->members.push_back(&member);
    if (!ticker->isTimerRunning())
        ticker->startTimer(kPeriodMs);
}

void SharedIdlePoll::Leave(MessageLoopTimer& member)
{
    std::unique_ptr<Ticker> gone;
    {
        const std::lock_guard<std::recursive_mutex> guard(Lock());
        std::unique_ptr<Ticker>& ticker = TheTicker();
        if (!ticker)
            return;
        auto& members = ticker->members;
        members.erase(std::remove(members.begin(), members.end(), &member), members.end());
        if (members.empty() && !ticker->inRound)
            gone = std::move(ticker);
    }
    // A round picked on the message thread may not have taken the lock yet: it finds no member, and
    // the ticker goes once it has returned (waited for outside the lock the round takes).
    if (gone)
        gone->stopTimerAndWait();
}

} // namespace Ondrel::JuceOndrelLib
