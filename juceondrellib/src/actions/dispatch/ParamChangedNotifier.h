#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "xml/XmlForward.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class SShared;

// Sends "oneParamChanged" when one of its parameters changes, at most once
// per timer interval: a change sends at once unless one was sent and the
// timer has not run out since; every change restarts the timer.
class ParamChangedNotifier : public IViewControlled, public ISmartComponentListener, public Signals {
public:
    // The node's parameters ("param", "multi-param", listed ones) and
    // "timer-interval" in milliseconds (default 1500, truncated).
    static ParamChangedNotifier* Create(rapidxml::xml_node<char>* node, const std::string& name, SShared& shared);
    ParamChangedNotifier(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                         const std::string& notifierName, int intervalMs);
    ~ParamChangedNotifier() override;

    void UpdateViewFromModel(ParamId id) override;

    int GetIntervalMs() const { return mIntervalMs; }
    bool IsPending() const { return mPending; }
    // The timer ran out: the next change sends again.
    void TimerExpired() { mPending = false; }

private:
    class Timer;

    int mIntervalMs;
    bool mPending = false;
    std::unique_ptr<NamedSignal<void()>> mSignal;
    std::unique_ptr<Timer> mTimer;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
