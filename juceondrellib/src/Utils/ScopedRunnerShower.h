#pragma once

#include <utility>

namespace Ondrel::JuceOndrelLib {

// Sets a runner's way of showing (its Shower, through its static SetShower) for
// a scope and restores the previous one at the end: tests answer menus and
// dialogs with it.
template <class Runner>
class ScopedRunnerShower {
public:
    explicit ScopedRunnerShower(typename Runner::Shower shower) : mPrevious(Runner::SetShower(std::move(shower))) {}
    ~ScopedRunnerShower() { Runner::SetShower(std::move(mPrevious)); }
    ScopedRunnerShower(const ScopedRunnerShower&) = delete;
    ScopedRunnerShower& operator=(const ScopedRunnerShower&) = delete;

private:
    typename Runner::Shower mPrevious;
};

} // namespace Ondrel::JuceOndrelLib
