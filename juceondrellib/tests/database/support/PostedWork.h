#pragma once

#include <functional>
#include <utility>
#include <vector>

// Work a controller posts to the message thread, kept for the test to run
// when it chooses (the tests have no message loop).
class PostedWork {
public:
    std::function<void(std::function<void()>)> Poster()
    {
        return [this](std::function<void()> work) { mWork.push_back(std::move(work)); };
    }
    // Runs what was posted so far; how many there were.
    int Run()
    {
        auto work = std::move(mWork);
        mWork.clear();
        for (auto& item : work)
            item();
        return static_cast<int>(work.size());
    }

private:
    std::vector<std::function<void()>> mWork;
};
