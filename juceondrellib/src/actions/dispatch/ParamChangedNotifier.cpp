/*
 * Limits how often parameter changes are signalled. A change arrives in UpdateViewFromModel, which
 * sends if mPending is false, then sets mPending and restarts the timer; the timer's callback
 * clears mPending through TimerExpired.
 */
#include "ParamChangedNotifier.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLDoubleAttributes.h"

#include <juce_events/juce_events.h>

#include <limits>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class ParamChangedNotifier::Timer : public juce::Timer {
public:
    explicit Timer(ParamChangedNotifier& owner) : mOwner(owner) {}
    void timerCallback() override
    {
        // A juce::Timer repeats until stopped, so this makes it fire once per start.
        stopTimer();
        mOwner.TimerExpired();
    }

private:
    ParamChangedNotifier& mOwner;
};

ParamChangedNotifier* ParamChangedNotifier::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   SShared& shared)
{
    const ParametersAttributes::SParameterAttribute parameters =
        ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<ParamId> ids = parameters.paramIds;
    // The single id is used only when the list is empty, so it is not added to a list.
    if (ids.empty() && parameters.paramId != kNoParamId)
        ids.push_back(parameters.paramId);
    const double interval = XMLUtils::GetDoubleAttributeWithMax("timer-interval", node, nullptr,
                                                                shared.mNumericConstants, 1500.0,
                                                                std::numeric_limits<double>::max());
    // Truncated toward zero; kept inside the int range (a timer of days is already no timer).
    const double bounded = interval < 0.0 ? 0.0 : std::min(interval, double(std::numeric_limits<int>::max()));
    return new ParamChangedNotifier(shared.mGenerator, ids, name, static_cast<int>(bounded));
}

ParamChangedNotifier::ParamChangedNotifier(IParameterControllerGenerator* generator, const std::vector<ParamId>& ids,
                                           const std::string& notifierName, int intervalMs)
    : IViewControlled(generator, ids, nullptr),
      mIntervalMs(intervalMs),
      mSignal(std::make_unique<NamedSignal<void()>>()),
      mTimer(std::make_unique<Timer>(*this))
{
    name = notifierName;
    RegisterSignal("oneParamChanged", e_void_void, mSignal.get());
}

ParamChangedNotifier::~ParamChangedNotifier()
{
    // The callback writes to this object, so it must not run once destruction has begun.
    mTimer->stopTimer();
}

void ParamChangedNotifier::UpdateViewFromModel(ParamId)
{
    // With an interval of 1500, changes at 0, 1000 and 2000 ms send only at 0; the restarted timer
    // runs out at about 3500, and the next change after that sends again.
    if (!mPending)
        (*mSignal)();
    mPending = true;
    mTimer->startTimer(mIntervalMs);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
