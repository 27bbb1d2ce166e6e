/*
 * Turns the text of the component's current drawable by a fixed angle on each timer tick. The
 * constructor derives that step from the period, SetSpinning and visibilityChanged start and stop
 * the timer, and timerCallback makes the turn. The angle is not stored here but read back from the
 * drawable's text, so without a drawable there is nothing to turn.
 */
#include "widgets/rulers/Spinner.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ADrawable.h"
#include "graphics/drawables/TextDrawable.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kSource = "juceondrellib/src/widgets/Spinner";
constexpr double kFullTurn = 6.283185307179586;

} // namespace

float Spinner::StepOfPeriod(float period)
{
    // A period of 2 s is 2000 ms and gives 125.66 / 2000 = 0.0628 radians a tick; 100 ticks of 20
    // ms then make one turn. The test for 0 keeps the step from becoming infinite.
    const float milliseconds = period * 1000.0f;
    return milliseconds == 0.0f ? 0.0f : static_cast<float>(kStepFactor / static_cast<double>(milliseconds));
}

Spinner::Spinner(const std::string& name, float period) : SmartComponent(name), mStep(StepOfPeriod(period))
{
    RegisterSlot("SetSpinning", DeclarativeUI::e_void_int, std::function<void(int)>([this](int on) { SetSpinning(on); }));
}

Spinner::~Spinner()
{
    stopTimer();
}

std::unique_ptr<Spinner> Spinner::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    bool spinning = true;
    if (const auto* attribute = XMLUtils::GetAttribute("spinning", node, style))
        spinning = XMLUtils::ReadBoolAttribute(attribute, name, shared);
    const auto* period = XMLUtils::GetAttribute("period", node, style);
    XMLUtils::ThrowIfAttributeMissing(period, kSource, __LINE__, "period", "");
    const auto seconds = static_cast<float>(ArithmeticExpression(period->value()).Evaluate(shared.mNumericConstants));
    // Only a warning: the spinner is still built, with a step of 0.
    if (seconds == 0.0f)
        OLOG("gui", CLog::kWarning, "Spinner ", name, " has a period of 0: it stands still");
    auto spinner = std::make_unique<Spinner>(name, seconds);
    // The constructor starts no timer. This call does if the component is already visible;
    // otherwise visibilityChanged starts it later.
    spinner->SetSpinning(spinning ? 1 : 0);
    return spinner;
}

float Spinner::GetAngle() const
{
    const ADrawable* drawable = GetCurrentDrawable();
    return drawable == nullptr ? 0.0f : drawable->Text().GetRotation();
}

void Spinner::SetAngle(float radians)
{
    ADrawable* drawable = GetCurrentDrawable();
    if (drawable == nullptr)
        return;
    // Each setter changes (and notifies) only what differs.
    TextDrawable& text = drawable->Text();
    text.SetRotation(radians);
    text.SetRotationPivot(TextDrawable::AboutCentre);
}

void Spinner::SetSpinning(int on)
{
    if (on == 0) {
        mSpinning = false;
        stopTimer();
        // Runs after the timer has stopped, so no later tick moves the text away from 0 again.
        SetAngle(0.0f);
        return;
    }
    mSpinning = true;
    // Starting a running timer would restart its countdown, so a repeated "on" leaves it alone.
    if (isVisible() && !isTimerRunning())
        startTimer(kTickMs);
}

void Spinner::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // isShowing also asks whether the parents are visible. Hiding stops the timer but keeps
    // mSpinning and the angle, so the turn goes on from the same place when the spinner shows
    // again.
    if (mSpinning && isShowing())
        startTimer(kTickMs);
    else
        stopTimer();
}

void Spinner::timerCallback()
{
    const float current = GetAngle();
    // The modulo keeps the angle below one turn, so it does not grow until a float can no longer
    // resolve the small step.
    SetAngle(static_cast<float>(std::fmod(static_cast<double>(current + mStep), kFullTurn)));
    RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
