#pragma once

#include <functional>
#include <memory>

namespace Ondrel::JuceOndrelLib {

// Posts work to the message thread for its owner; work posted before the
// owner went away does nothing. Tests (no message loop) install a poster of
// their own and run the posted work themselves.
class MessageThreadPoster {
public:
    using Poster = std::function<void(std::function<void()>)>;

    MessageThreadPoster() = default;
    MessageThreadPoster(const MessageThreadPoster&) = delete;
    MessageThreadPoster& operator=(const MessageThreadPoster&) = delete;

    void SetPoster(Poster poster) { mPoster = std::move(poster); }
    void Post(std::function<void()> work) const;

private:
    Poster mPoster;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace Ondrel::JuceOndrelLib
