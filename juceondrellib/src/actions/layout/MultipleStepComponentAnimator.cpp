/*
 * Plays timed sequences of rectangles on components and shows them through transforms, leaving
 * their laid-out bounds alone. Create reads the steps from XML; a slot or the position parameter
 * then leads through RequestAll to Animate and StartStep, which keep one entry per component in
 * mRunning. timerCallback advances those entries and asks StartStep for the next step until the
 * sequences have run out, then clears the map and signals the end. While disabled or suspended,
 * ApplyStep places components directly instead. Position changes have no effect until
 * onAllGUILoaded has run.
 */
#include "MultipleStepComponentAnimator.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "actions/params/ActionAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;
using DeclarativeUI::SmartComponent;

namespace {

// The view points into the XML document's own text, so whoever keeps the value must copy it first.
std::string_view MscaText(const rapidxml::xml_attribute<char>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

// An absent attribute counts as 0, so a step that leaves out "final-width" shrinks to zero width.
double MscaFormula(const rapidxml::xml_node<char>* node, const char* attribute, const DeclarativeUI::SShared& shared)
{
    const auto* found = node->first_attribute(attribute);
    if (found == nullptr)
        return 0.0;
    const std::string text(MscaText(*found));
    return ArithmeticExpression(text).Evaluate(shared.mNumericConstants);
}

// "0", "false", "1" or "true" exactly; the action is the node named in the error.
bool MscaStrictBool(const rapidxml::xml_node<char>* node, const char* attribute, bool fallback,
                    const std::string& actionName)
{
    const auto* found = node->first_attribute(attribute);
    if (found == nullptr)
        return fallback;
    return XMLUtils::ResolveBoolWithConstant(MscaText(*found), attribute, actionName, nullptr);
}

MultipleStepComponentAnimator::Step ReadStep(const rapidxml::xml_node<char>* node, double timeMs,
                                             const std::string& actionName, const DeclarativeUI::SShared& shared)
{
    MultipleStepComponentAnimator::Step step;
    // Negative and non-finite times become 0, and a step of 0 ms is finished on its first tick.
    step.timeMs = std::isfinite(timeMs) ? std::max(0.0, timeMs) : 0.0;
    step.easing = Easing::GetEasingTypeFromString(XMLUtils::GetStringAttribute("easing", node, nullptr, "Linear"));
    const auto rectangle = [&](const char* x, const char* y, const char* w, const char* h) {
        return juce::Rectangle<double>(MscaFormula(node, x, shared), MscaFormula(node, y, shared),
                                       MscaFormula(node, w, shared), MscaFormula(node, h, shared));
    };
    step.initial = rectangle("initial-pos-x", "initial-pos-y", "initial-width", "initial-height");
    step.final = rectangle("final-pos-x", "final-pos-y", "final-width", "final-height");
    // "no-start" is a formula where any nonzero result means true, unlike the two strict booleans
    // below.
    step.noStart = MscaFormula(node, "no-start", shared) != 0.0;
    step.toFront = MscaStrictBool(node, "to-front", false, actionName);
    step.drawAsImage = MscaStrictBool(node, "draw-as-image", true, actionName);
    return step;
}

// Without a "component" attribute the shared root component is used; a name that is given must
// resolve, or the build fails.
SmartComponent* FindRoot(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    const auto* attribute = node->first_attribute("component");
    if (attribute == nullptr)
        return shared.mRootComponent;
    const std::string rootName(MscaText(*attribute));
    const auto found = shared.mComponents.find(rootName);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("The Animator root component " + rootName + " has not been found.", __FILE__,
                                 __LINE__);
    return found->second;
}

void ReadComponent(MultipleStepComponentAnimator& animator, const rapidxml::xml_node<char>* child,
                   DeclarativeUI::SShared& shared)
{
    const auto* title = child->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    const std::string componentName = shared.ReplaceConstants(std::string(MscaText(*title)));
    const auto found = shared.mComponents.find(componentName);
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("[MultipleStepComponentAnimator] Unknown component " + componentName, "Create",
                                 __LINE__);
    // Steps without a "time-ms" are left out and take no index. With three step nodes of which the
    // second has no time, init-step="1" means the third node.
    for (const auto* step = child->first_node("step"); step != nullptr; step = step->next_sibling("step")) {
        const auto [hasTime, timeMs] = XMLUtils::GetOptionalNumberAttribute("time-ms", step, nullptr);
        if (hasTime)
            animator.AddStep(found->second, ReadStep(step, timeMs, animator.name, shared));
    }
    if (child->first_attribute("init-step") != nullptr)
        animator.SetInitStep(found->second,
                             XMLUtils::GetAttribute<std::size_t>("init-step", child, nullptr, shared.mNumericConstants,
                                                                 0, std::numeric_limits<std::size_t>::max()));
}

// A list of ids takes precedence over the single id.
std::vector<ParamId> BoundIds(const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    if (!parameters.paramIds.empty())
        return parameters.paramIds;
    // Without "param" the binding holds no parameter.
    if (parameters.paramId == DeclarativeUI::kNoParamId)
        return {};
    return {parameters.paramId};
}

} // namespace

MultipleStepComponentAnimator* MultipleStepComponentAnimator::Create(const rapidxml::xml_node<char>* node,
                                                                     const std::string& name,
                                                                     DeclarativeUI::SShared& shared)
{
    SmartComponent* root = FindRoot(node, shared);
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(
        const_cast<rapidxml::xml_node<char>*>(node), name, shared, "param");
    // The unique_ptr frees the animator if reading a child throws; ownership passes to the caller
    // only at the release below.
    auto animator = std::make_unique<MultipleStepComponentAnimator>(name, shared.mGenerator, BoundIds(parameters), root);
    animator->SetOneWay(ActionAttributes::ReadBool(node, shared, "is-one-way", false));
    for (const auto* child = node->first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
        ReadComponent(*animator, child, shared);
    return animator.release();
}

MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& actionName,
                                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                                             const std::vector<ParamId>& ids, SmartComponent* root)
    : IViewControlled(generator, ids, nullptr),
      mIsRunning(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mEnded(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mDirectionSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>()),
      mRoot(root)
{
    using namespace DeclarativeUI;
    name = actionName;
    IdentifyParameters(ids);
    if (mRoot != nullptr)
        mRoot->AddListener(this);
    // The signals are registered as raw pointers, while the unique_ptr members keep owning them.
    RegisterSignal("mscompanim_isrunning", e_void_int, mIsRunning.get());
    RegisterSignal("mscompanim_ended", e_void_void, mEnded.get());
    RegisterSignal("mscompanim_direction", e_void_int, mDirectionSignal.get());
    RegisterSlot("animate", e_void_int, std::function<void(int)>([this](int value) {
                     mDirection = value > 0;
                     // Every positive value is folded to 1, because StartStep counts upwards only
                     // for a direction of exactly 1.
                     RequestAll(value > 0 ? 1 : value);
                 }));
    RegisterSlot("animateVoid", e_void_void, std::function<void()>([this] {
                     mDirection = true;
                     RequestAll(1);
                 }));
    // Components stay where the last tick showed them and the ended signal is not sent. mIsRunning
    // reports 0 only if the timer was really running, so a second call is silent.
    RegisterSlot("interuptVoid", e_void_void, std::function<void()>([this] {
                     mRunning.clear();
                     if (isTimerRunning()) {
                         stopTimer();
                         (*mIsRunning)(0);
                     }
                 }));
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    // The timer has to stop before the members that timerCallback uses are destroyed.
    stopTimer();
    EndSlotConnections();
}

// A lone parameter is the disable parameter whatever its name. With several, the name decides:
// "Disable" is tested before "Position", so a name holding both counts as disable, and the last
// match of each kind wins.
void MultipleStepComponentAnimator::IdentifyParameters(const std::vector<ParamId>& ids)
{
    if (ids.size() == 1) {
        mDisableParamId = ids.front();
        return;
    }
    for (const ParamId id : ids) {
        const DeclarativeUI::IParameterController* controller = FindParameterController(id);
        if (controller == nullptr)
            continue;
        const std::string parameterName = controller->GetName();
        if (parameterName.find("Disable") != std::string::npos)
            mDisableParamId = id;
        else if (parameterName.find("Position") != std::string::npos)
            mPositionParamId = id;
    }
}

void MultipleStepComponentAnimator::AddStep(SmartComponent* component, const Step& step)
{
    if (component == nullptr)
        return;
    std::vector<Step>& steps = mSteps[component];
    // Listening starts with the first step only, so a component with many steps is not registered
    // again for each one.
    if (steps.empty())
        component->AddListener(this);
    steps.push_back(step);
}

// With a root of 800 x 600, the fractions (0.25, 0.5, 0.5, 0.1) give x 200, y 300, width 400 and
// height 60. Once the root is gone everything scales to 0.
juce::Rectangle<double> MultipleStepComponentAnimator::Scaled(const juce::Rectangle<double>& fractions) const
{
    const double w = mRoot != nullptr ? mRoot->getWidth() : 0.0;
    const double h = mRoot != nullptr ? mRoot->getHeight() : 0.0;
    return {fractions.getX() * w, fractions.getY() * h, fractions.getWidth() * w, fractions.getHeight() * h};
}

// The transform is worked out afresh from the untouched bounds, so repeated calls do not add up.
// Scaling is about the parent's origin and also moves the component, which the translation makes
// up for. Bounds x 100, width 50 shown at x 300, width 100: sx is 2, tx is 200 - 100 = 100, and
// the left edge lands at 100 * 2 + 100 = 300.
void MultipleStepComponentAnimator::Display(SmartComponent& component, const juce::Rectangle<double>& place)
{
    const juce::Rectangle<double> bounds = component.getBounds().toDouble();
    // A component without area cannot be scaled: it keeps its plain transform.
    if (bounds.getWidth() <= 0.0 || bounds.getHeight() <= 0.0)
        return;
    const double sx = place.getWidth() / bounds.getWidth();
    const double sy = place.getHeight() / bounds.getHeight();
    const double tx = (place.getX() - bounds.getX()) - bounds.getX() * (sx - 1.0);
    const double ty = (place.getY() - bounds.getY()) - bounds.getY() * (sy - 1.0);
    component.setTransform(juce::AffineTransform::scale(static_cast<float>(sx), static_cast<float>(sy))
                               .translated(static_cast<float>(tx), static_cast<float>(ty)));
}

// Animate switches this on when a sequence starts from rest, and StartStep switches it off when
// the sequence runs out.
void MultipleStepComponentAnimator::DrawFromSnapshot(SmartComponent& component, bool on)
{
    component.mFrozenToSnapshot = on;
    component.mSnapshotRequested = true;
    if (!on)
        component.repaint();
}

void MultipleStepComponentAnimator::RequestAll(int request)
{
    // The timer is restarted by the direct timerCallback call below, which also shows the first
    // frame without waiting for a tick. While suspended that call returns at once and the timer
    // stays stopped.
    stopTimer();
    for (const auto& [component, steps] : mSteps)
        Animate(component, request);
    (*mDirectionSignal)(request);
    timerCallback();
}

// Must be called with a key of mSteps, since at() throws otherwise. Request 0 means backward, and
// a one-way animator ignores it.
void MultipleStepComponentAnimator::Animate(SmartComponent* component, int request)
{
    if (request == 0 && mIsOneWay)
        return;
    const std::vector<Step>& steps = mSteps.at(component);
    if (mDisabled || mSuspended) {
        // size() - 1 cannot wrap, because AddStep creates a sequence and puts its first step in
        // together.
        if (request != 0)
            ApplyStep(component, steps.size() - 1, true);
        else
            ApplyStep(component, 0, false);
        return;
    }
    if (const auto running = mRunning.find(component); running != mRunning.end()) {
        RunningStep& entry = running->second;
        // An ended sequence waits for the animator to come to rest; any request turns a running step round.
        if (!entry.active)
            return;
        // Turning round swaps the ends and mirrors the time. At 300 of 1000 ms the entry goes on
        // at 700 ms of the way back, which with linear easing is the same place, so nothing jumps.
        // A request for the direction already running turns it round too.
        entry.direction = 1 - entry.direction;
        std::swap(entry.from, entry.to);
        entry.elapsedMs = entry.durationMs - entry.elapsedMs;
        return;
    }
    if (steps.front().drawAsImage)
        DrawFromSnapshot(*component, true);
    // The index passed lies just outside the sequence, and StartStep moves it onto the first or
    // last step: -1 becomes 0, and 3 of three steps becomes 2.
    if (request != 0)
        StartStep(component, request, -1);
    else
        StartStep(component, 0, static_cast<int>(steps.size()));
}

// Takes the index of the step just left and starts its neighbour in the given direction.
void MultipleStepComponentAnimator::StartStep(SmartComponent* component, int direction, int index)
{
    const std::vector<Step>& steps = mSteps.at(component);
    index = direction == 1 ? index + 1 : index - 1;
    RunningStep entry;
    entry.stepIndex = index;
    entry.direction = direction;
    if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) {
        // An ended sequence keeps an inactive entry. Animate then ignores requests for this
        // component until the others have finished too and timerCallback clears the map.
        entry.from = entry.to = {-1.0, -1.0, -1.0, -1.0};
        mRunning[component] = entry;
        if (steps.front().drawAsImage)
            DrawFromSnapshot(*component, false);
        return;
    }
    mCurrentStep[component] = static_cast<std::size_t>(index);
    const Step& step = steps[static_cast<std::size_t>(index)];
    entry.to = Scaled(direction != 0 ? step.final : step.initial);
    // Backward playing runs from final to initial. With noStart the present place counts,
    // transform included, in both directions.
    entry.from = step.noStart ? component->getBoundsInParent().toDouble()
                              : Scaled(direction != 0 ? step.initial : step.final);
    if (step.toFront)
        component->toFront(false);
    entry.durationMs = step.timeMs;
    entry.easing = step.easing;
    entry.active = true;
    // lastTick is still 0 here, so the first tick of a step adds no time and any overrun of the
    // step before is not carried over.
    mRunning[component] = entry;
}

// Jumps to one end of a step without touching mRunning. The index is recorded so that a resize of
// the root can place the component again; an index past the end changes nothing.
void MultipleStepComponentAnimator::ApplyStep(SmartComponent* component, std::size_t index, bool useFinal)
{
    const std::vector<Step>& steps = mSteps.at(component);
    if (index >= steps.size())
        return;
    const Step& step = steps[index];
    if (step.toFront)
        component->toFront(false);
    Display(*component, Scaled(useFinal ? step.final : step.initial));
    mCurrentStep[component] = index;
}

namespace {

// from + (to - from) x eased, never past the destination (a dip before the start stays).
double MscaTowards(double from, double to, float eased)
{
    // From 0 to 100 an eased value of 1.1 gives 110 and is held at 100; -0.1 gives -10 and is
    // kept.
    const double value = from + (to - from) * static_cast<double>(eased);
    return to >= from ? std::min(value, to) : std::max(value, to);
}

} // namespace

// Called by the timer and directly by RequestAll. Suspension is tested before the disabled state,
// so a suspended animator sends no signals from here.
void MultipleStepComponentAnimator::timerCallback()
{
    if (mSuspended)
        return;
    if (mDisabled) {
        stopTimer();
        (*mIsRunning)(0);
        (*mEnded)();
        return;
    }
    if (mRunning.empty())
        return;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(mClock.Now().time_since_epoch()).count();
    for (auto& [component, entry] : mRunning) {
        if (!entry.active)
            continue;
        // Integer division keeps whole milliseconds: 40,900,000 ns adds 40.
        if (entry.lastTick != 0)
            entry.elapsedMs += static_cast<double>((now - entry.lastTick) / 1000000);
        entry.lastTick = now;
        if (entry.from.getX() != entry.to.getX() || entry.from.getY() != entry.to.getY()) {
            // A duration of 0 goes straight to the destination and avoids the division.
            const double p = entry.durationMs > 0.0 ? std::min(1.0, entry.elapsedMs / entry.durationMs) : 1.0;
            const float eased = Easing::ApplyEasing(entry.easing, static_cast<float>(p));
            Display(*component, {MscaTowards(entry.from.getX(), entry.to.getX(), eased),
                                 MscaTowards(entry.from.getY(), entry.to.getY(), eased),
                                 MscaTowards(entry.from.getWidth(), entry.to.getWidth(), eased),
                                 MscaTowards(entry.from.getHeight(), entry.to.getHeight(), eased)});
        }
        // The comparison is strict: with ticks at 0, 40, 80 and 120 ms, an 80 ms step reaches its
        // end at 80 and hands over at 120. StartStep overwrites the entry of an existing key, so
        // the loop over the map stays valid.
        if (entry.elapsedMs > entry.durationMs || entry.durationMs == 0.0)
            StartStep(component, entry.direction, entry.stepIndex);
    }
    startTimer(kTickMs);
    (*mIsRunning)(1);
    // This check follows startTimer, so the last tick reports running 1, then 0, then ended. The
    // map is emptied and the timer stopped before the signals go out, so a slot that requests a
    // new run from there starts afresh.
    if (std::none_of(mRunning.begin(), mRunning.end(), [](const auto& running) { return running.second.active; })) {
        mRunning.clear();
        stopTimer();
        (*mIsRunning)(0);
        (*mEnded)();
    }
}

void MultipleStepComponentAnimator::UpdateViewFromModel(ParamId id)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    const float value = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    if (id == mDisableParamId) {
        // Any value above 0 disables. A run in progress notices at its next tick, which stops the
        // timer.
        mDisabled = value > 0.0f;
        return;
    }
    if (id != mPositionParamId)
        return;
    // 0.5 already means forward and 0.49 backward; a change that stays on the same side starts
    // nothing.
    const bool forward = value >= 0.5f;
    if (forward == mDirection || !mInitialised)
        return;
    mDirection = forward;
    RequestAll(forward ? 1 : 0);
}

void MultipleStepComponentAnimator::onAllGUILoaded()
{
    for (const auto& [component, step] : mInitStep)
        if (const auto steps = mSteps.find(component); steps != mSteps.end() && step < steps->second.size())
            ApplyStep(component, step, false);
    // Must be set before the call below, which would otherwise return early.
    mInitialised = true;
    if (mPositionParamId == DeclarativeUI::kNoParamId)
        return;
    // The saved position is shown without animation.
    const bool disabled = mDisabled;
    // Forcing the disabled state makes Animate jump through ApplyStep. A saved 0.8 shows the final
    // rectangle of the last step, replacing any init step; a saved 0.2 matches the initial
    // backward direction, so the init steps stay. The real state is put back afterwards.
    mDisabled = true;
    UpdateViewFromModel(mPositionParamId);
    mDisabled = disabled;
}

// Every animated component reports here as well, but only the root's size matters to the
// fractions.
void MultipleStepComponentAnimator::onSmartComponentResized(SmartComponent* sender)
{
    if (sender == nullptr || sender != mRoot)
        return;
    // ApplyStep writes back to mCurrentStep under a key that is already there, so the iteration is
    // not disturbed.
    for (const auto& [component, step] : mCurrentStep)
        ApplyStep(component, step, mDirection);
}

// The maps use raw pointers as keys, so a deleted component has to leave all four. Erasing an
// absent key does nothing, which covers a root that is not animated itself.
void MultipleStepComponentAnimator::onSmartComponentDeleted(SmartComponent* sender)
{
    if (sender == mRoot) {
        stopTimer();
        mRoot = nullptr;
    }
    mRunning.erase(sender);
    mSteps.erase(sender);
    mInitStep.erase(sender);
    mCurrentStep.erase(sender);
}

} // namespace Ondrel::JuceOndrelLib
