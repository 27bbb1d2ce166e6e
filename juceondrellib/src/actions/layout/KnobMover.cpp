/*
 * Replays knob and component changes on fakes inside a container, so the real widgets are only
 * read. Create parses the XML node, builds the mover and has GetComponents fill it with one hidden
 * fake for each child. StartAnimation copies the present bounds and values of the real widgets
 * into the fakes, shows the container and starts the timer; timerCallback then advances the fakes
 * by equal parts, emits its signals near and at the end, and hides the container. The fakes are
 * owned here but are children of the container, and both the container and the real widgets can be
 * destroyed first, so the mover listens to them and drops its pointers in onSmartComponentDeleted.
 */
#include "KnobMover.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XMLUtils.h"
#include "actions/params/FakeComponent.h"
#include "actions/params/FakeSlider.h"
#include "widgets/sliders/core/Slider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <utility>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// A required integer attribute: its leading decimal digits (0 when there are none).
int KnobMoverInteger(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    const std::string_view text(attribute->value(), attribute->value_size());
    int value = 0;
    // The result of from_chars is ignored on purpose of the default: "250ms" gives 250, while text
    // without leading digits or a number too large for int leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The child's component and its name as looked up.
std::pair<SmartComponent*, std::string> KnobMoverChild(const rapidxml::xml_node<char>* child,
                                                       DeclarativeUI::SShared& shared)
{
    const auto* title = child->first_attribute("title");
    XMLUtils::ThrowIfAttributeMissing(title, __FILE__, __LINE__, "title", {});
    const std::string childName = shared.ReplaceConstants(std::string(title->value(), title->value_size()));
    const auto found = shared.mComponents.find(childName);
    // A name that is registered with a null component counts as not found, so the pointer returned
    // is never null.
    if (found == shared.mComponents.end() || found->second == nullptr)
        throw Ondrel::CException("The child component " + childName + " has not been found.", __FILE__, __LINE__);
    return {found->second, childName};
}

// The real knob's position as the fake shows it: discrete knobs by item, reversed ones mirrored.
float KnobMoverPosition(Slider& slider)
{
    // Without a controller there is no value to read; the middle makes the start and the target
    // equal, so such a knob stands still during the animation.
    if (!slider.HasController())
        return 0.5f;
    DeclarativeUI::IParameterController& controller = slider.GetParameterController(DeclarativeUI::kNoParamId);
    float value = controller.GetValue();
    if (const int steps = slider.mNbDiscretizationSteps; steps > 0) {
        const int items = controller.GetItemCount();
        // With 5 items and 5 steps a value of 0.5 gives item 2 and position 2 / 4 = 0.5. A value
        // of 1.0 would give item 5, one past the end, and is clamped to 4, which is position 1.0.
        const int item = items < 1 ? 0 : std::clamp(static_cast<int>(value * static_cast<float>(items)), 0, items - 1);
        // A single step has only one position, and dividing by steps - 1 would divide by zero.
        value = steps == 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(steps - 1);
    }
    return slider.mReverse ? 1.0f - value : value;
}

// Called at each start because the real widget may have moved since the fake was built. When the
// real one is gone, the fake keeps its last bounds.
void KnobMoverPlace(SmartComponent& fake, const SmartComponent* real)
{
    if (real != nullptr && fake.getBounds() != real->getBounds())
        fake.setBounds(real->getBounds());
    fake.setVisible(true);
}

} // namespace

KnobMover* KnobMover::Create(const rapidxml::xml_node<char>* node, const std::string& name, SmartComponent* container,
                             DeclarativeUI::SShared& shared)
{
    const int timeMs = KnobMoverInteger(node, "time-ms");
    const int nbStep = KnobMoverInteger(node, "nb-step");
    const auto* typeAttribute = node->first_attribute("type");
    XMLUtils::ThrowIfAttributeMissing(typeAttribute, __FILE__, __LINE__, "type", {});
    std::string type(typeAttribute->value(), typeAttribute->value_size());
    if (type != "show" && type != "hide")
        throw Ondrel::CException("Invalid type for knob mover: valid types are 'show' and 'hide'.", __FILE__,
                                 __LINE__);
    // The step period divides by nb-step.
    if (nbStep < 1)
        throw Ondrel::CException("Knob mover " + name + ": nb-step must be at least 1", __FILE__, __LINE__);
    if (container == nullptr)
        throw Ondrel::CException("Knob mover " + name + " has no container", __FILE__, __LINE__);
    // Held by a unique_ptr until the children are read: GetComponents throws for a bad child, and
    // the half-built mover is then destroyed instead of leaked.
    auto mover = std::make_unique<KnobMover>(name, container, timeMs, nbStep, std::move(type));
    mover->GetComponents(node, shared);
    return mover.release();
}

// Clamps the step count as well, since a mover constructed without Create skips that check and
// GetPeriodMs divides by it.
KnobMover::KnobMover(const std::string& moverName, SmartComponent* container, int timeMs, int nbStep,
                     std::string type)
    : mAnimationEnded(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mAnimationLastStep(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mContainer(container),
      mTimeMs(timeMs),
      mNbStep(std::max(1, nbStep)),
      mType(std::move(type))
{
    using namespace DeclarativeUI;
    name = moverName;
    RegisterSlot("StartAnimation", e_void_void, std::function<void()>([this] { StartAnimation(); }));
    RegisterSlot("StopAnimation", e_void_void, std::function<void()>([this] { StopAnimation(); }));
    RegisterSignal("AnimationEnded", e_void_void, mAnimationEnded.get());
    RegisterSignal("AnimationLastStep", e_void_void, mAnimationLastStep.get());
    // Its destruction must be noticed: the fakes live in it.
    if (mContainer != nullptr)
        mContainer->AddListener(this);
}

KnobMover::~KnobMover()
{
    // The timer stops and the slots are disconnected before the fakes go, so neither a tick nor a
    // signal can reach the mover while it is being taken apart.
    stopTimer();
    EndSlotConnections();
    DeleteFakes();
}

void KnobMover::DeleteFakes()
{
    mFakeSliders.clear();
    mFakeComponents.clear();
}

void KnobMover::GetComponents(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    // A repeated call replaces the earlier fakes instead of adding to them.
    DeleteFakes();
    for (const auto* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        const std::string_view tag(child->name(), child->name_size());
        if (tag == "knob") {
            const auto [real, childName] = KnobMoverChild(child, shared);
            auto* slider = dynamic_cast<Slider*>(real);
            if (slider == nullptr)
                throw Ondrel::CException("The child component " + childName + " is not a slider.", __FILE__,
                                         __LINE__);
            mFakeSliders.push_back(std::make_unique<FakeSlider>(slider));
            // Lets onSmartComponentDeleted tell the fake to forget the widget before its pointer
            // dangles.
            real->AddListener(this);
        } else if (tag == "smartcomponent") {
            SmartComponent* real = KnobMoverChild(child, shared).first;
            mFakeComponents.push_back(std::make_unique<FakeComponent>(real));
            real->AddListener(this);
        } else {
            throw Ondrel::CException("[Fake Animator] Unknown node " + std::string(tag), __FILE__, __LINE__);
        }
    }
    if (mContainer == nullptr)
        return;
    const auto hold = [this](SmartComponent& fake, const SmartComponent* real) {
        if (real != nullptr)
            fake.setBounds(real->getBounds());
        // addChildComponent adds the fake without showing it; the fakes become visible only in
        // StartAnimation.
        mContainer->addChildComponent(fake);
        fake.setVisible(false);
    };
    for (const auto& fake : mFakeSliders)
        hold(*fake, fake->GetSlider());
    for (const auto& fake : mFakeComponents)
        hold(*fake, fake->GetComponent());
    mContainer->setVisible(false);
}

int KnobMover::GetPeriodMs() const
{
    // 250 ms in 20 steps gives 12 ms. With more steps than milliseconds the division gives 0,
    // which is raised to 1, so the animation then lasts longer than time-ms.
    return std::max(1, mTimeMs / mNbStep);
}

void KnobMover::StartAnimation()
{
    if (mContainer == nullptr)
        return;
    stopTimer();
    const bool show = mType == "show";
    for (const auto& fake : mFakeSliders) {
        Slider* slider = fake->GetSlider();
        if (slider == nullptr) {
            fake->mTarget = fake->mStart = fake->mCurrent = 0.5f;
        } else {
            const float value = KnobMoverPosition(*slider);
            // For "show" with a real position of 0.8 the fake runs from 0.5 to 0.8, for "hide"
            // from 0.8 to 0.5. The values are taken once here, so a knob turned during the
            // animation does not change its path.
            fake->mStart = fake->mCurrent = show ? 0.5f : value;
            fake->mTarget = show ? value : 0.5f;
        }
        KnobMoverPlace(*fake, slider);
    }
    for (const auto& fake : mFakeComponents) {
        KnobMoverPlace(*fake, fake->GetComponent());
        fake->setAlpha(show ? 0.0f : 1.0f);
    }
    mContainer->setVisible(true);
    startTimer(GetPeriodMs());
}

void KnobMover::StopAnimation()
{
    stopTimer();
}

void KnobMover::timerCallback()
{
    if (mContainer == nullptr) {
        stopTimer();
        return;
    }
    // Of mNbStep ticks the last one only ends the animation. With 10 steps, ticks 0 to 8 move the
    // fakes and tick 9 finishes; the last-step signal goes out on tick 8. With a single step the
    // first tick finishes at once and that signal is not sent.
    if (mStep < mNbStep - 1) {
        if (mStep == mNbStep - 2)
            (*mAnimationLastStep)();
        const float steps = static_cast<float>(mNbStep);
        // Each tick adds the same share of the whole distance: from 0.5 to 1.0 in 10 steps that is
        // 0.05, so the nine moving ticks end at 0.95.
        for (const auto& fake : mFakeSliders)
            fake->mCurrent += (fake->mTarget - fake->mStart) / steps;
        // Taken before mStep is advanced, so the first tick still has alpha 0 for "show" and 1 for
        // "hide"; with 10 steps the last moving tick gives 0.8 and 0.2.
        const float t = static_cast<float>(mStep) / steps;
        for (const auto& fake : mFakeComponents)
            fake->setAlpha(mType == "hide" ? 1.0f - t : t);
        mContainer->repaint();
        ++mStep;
        return;
    }
    stopTimer();
    for (const auto& fake : mFakeSliders)
        fake->setVisible(false);
    (*mAnimationEnded)();
    mStep = 0;
    // Tested again because a handler of the signal just sent may have destroyed the container,
    // which sets the pointer to null.
    if (mContainer != nullptr)
        mContainer->setVisible(false);
}

void KnobMover::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mContainer) {
        stopTimer();
        // The fakes must go while the container still exists as their parent; with the pointer
        // null, StartAnimation and timerCallback do nothing more.
        DeleteFakes();
        mContainer = nullptr;
        return;
    }
    // No early exit, because several fakes may stand for the same real widget and each holds its
    // own pointer to it.
    for (const auto& fake : mFakeSliders)
        if (fake->GetSlider() == component)
            fake->Forget();
    for (const auto& fake : mFakeComponents)
        if (fake->GetComponent() == component)
            fake->Forget();
}

} // namespace Ondrel::JuceOndrelLib
