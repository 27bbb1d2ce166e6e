#pragma once

#include "MessageThreadPoster.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace Ondrel::JuceOndrelLib {

// Whether the result list still shows what the database holds. The database's change mark is kept
// as the list is read; a write of this instance posts one look to the message thread (one for a
// burst of writes), and the list is looked at again whenever it is shown or stepped through, so
// that what another instance changed in the same file shows there too.
class ResultListFreshness {
public:
    // The list was read at this mark (none: it could not be read, and the next look reads again).
    void Listed(std::optional<std::string> mark);
    // The list was read once, and the mark moved since (an unreadable mark says nothing).
    bool IsStale(const std::optional<std::string>& mark) const;
    bool WasListed() const { return mListed; }
    // From any thread, after a write: `look` runs on the message thread, unless one is on its way
    // (it then sees this write too). Nothing before the list was first read.
    void WriteSeen(std::function<void()> look);
    // Tests without a message loop run the posted looks themselves.
    void SetPoster(MessageThreadPoster::Poster poster) { mPoster.SetPoster(std::move(poster)); }

private:
    std::atomic<bool> mListed{false};
    std::optional<std::string> mMark;
    std::atomic<bool> mLookPosted{false};
    MessageThreadPoster mPoster;
};

} // namespace Ondrel::JuceOndrelLib
