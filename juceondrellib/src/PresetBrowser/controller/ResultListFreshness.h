#pragma once

#include "MessageThreadPoster.h"
#include "PresetBrowser/database/connection/Database.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Ondrel::JuceOndrelLib {

// Whether the result list still shows what the database holds. The database's change mark is kept
// as the list is read; a write of this instance posts one look to the message thread (one for a
// burst of writes), and the list is looked at again whenever it is shown or stepped through, so
// that what another instance changed in the same file shows there too. Any thread.
class ResultListFreshness {
public:
    using Mark = Database::Mark;

    // The list was read at this mark (none: it could not be read, and the next look reads again).
    void Listed(std::optional<Mark> mark);
    // The list was read once, and the mark moved since (an unreadable mark says nothing).
    bool IsStale(const std::optional<Mark>& mark) const;
    bool WasListed() const { return mListed; }
    // Another connection committed since the list was read (or either mark is unknown).
    bool ChangedElsewhere(const std::optional<Mark>& mark) const;
    // A write of this instance that changes nothing the list shows, between the marks before and
    // after it: a list as fresh as before it stays so, as long as the write was the only change in
    // between (at most `rows` rows of this connection, nothing of another).
    void Absorb(const std::optional<Mark>& before, const std::optional<Mark>& after, int64_t rows);
    // After a write: `look` runs on the message thread, unless one is on its way (it then sees this
    // write too). Nothing before the list was first read.
    void WriteSeen(std::function<void()> look);
    // The look again in a while, on the message thread (another thread's transaction on the shared
    // connection is open: its rows are not all there yet).
    void LookAgainLater(std::function<void()> look);
    static constexpr int kLookAgainMs = 50;
    // Tests without a message loop run the posted looks themselves.
    void SetPoster(MessageThreadPoster::Poster poster)
    {
        mCustomPoster = true;
        mPoster.SetPoster(std::move(poster));
    }

private:
    std::atomic<bool> mListed{false};
    mutable std::mutex mMarkMutex;
    std::optional<Mark> mMark;
    std::atomic<bool> mLookPosted{false};
    MessageThreadPoster mPoster;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    bool mCustomPoster = false;
};

} // namespace Ondrel::JuceOndrelLib
