/*
 * Steps a discrete parameter through its values, one move per click. Create reads the step, the
 * wrap flag and the skipped values, and checks them against the parameter's item count. A click
 * reaches StepParameter from mouseDown or mouseUp, depending on mClickOnMouseDown; it turns the
 * parameter value into an index, asks NextIndex for the following one and writes that back as a
 * value from 0 to 1. The toggle state marks just the held press. A press taken by MIDI learn is
 * remembered so that its release does nothing either.
 */
#include "widgets/buttons/CircularButton.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

// The distinct integers of a comma-separated list (empty parts ignored).
std::unordered_set<int> ReadSkippedValues(const std::vector<std::string>& parts)
{
    std::unordered_set<int> values;
    for (const std::string& part : parts) {
        // Receives how many characters std::stoi consumed, which tells a whole number from a
        // number with something behind it: "3 " is accepted, while "3x" and "3.5" stop after one
        // character and are refused below.
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(part, &used);
        } catch (const std::exception&) {
            // Text that is no number and a number too large for int both arrive here and share the
            // error below.
            used = 0;
        }
        if (used == 0 || part.find_first_not_of(" \t", used) != std::string::npos)
            throw Ondrel::CException("[CircularButton] values-skipped: " + part + " is not an integer", __FILE__,
                                     __LINE__);
        values.insert(value);
    }
    return values;
}

} // namespace

CircularButton::CircularButton(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               DeclarativeUI::ParamId id)
    : Button(name, 0), IViewControlled(generator, {id}, this)
{
}

CircularButton::~CircularButton() = default;

std::unique_ptr<CircularButton> CircularButton::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       IMidiAssignmentManager* midiAssignment,
                                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const ButtonAttributes toggle = GetToggleAttribute(node, shared);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const int step = XMLUtils::GetAttribute<int>("step", node, style, shared.mNumericConstants, 1, INT_MAX);
    const bool wrap =
        XMLUtils::GetOptionalBoolAttribute("wrap", node, style, shared.mNumericConstants).value_or(true);
    const std::unordered_set<int> skipped = ReadSkippedValues(
        DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "values-skipped", node, style, ","));

    // The button is created before the skipped values are checked, because the item count comes
    // from its controller. If the check throws, the unique_ptr destroys the button.
    auto button = std::make_unique<CircularButton>(name, shared.mGenerator, parameters.paramId);
    button->mStep = step;
    button->mWrap = wrap;
    button->mSkippedValues = skipped;
    // Without a controller the count is 0, and then even an empty list of skipped values fails the
    // check.
    const int count = button->HasController() ? button->GetParameterController(DeclarativeUI::kNoParamId).GetItemCount() : 0;
    if (static_cast<int>(skipped.size()) >= count)
        throw Ondrel::CException("[CircularButton] You should not skip as many values as the number of discrete "
                                 "values of the parameter controlled",
                                 "CircularButton", __LINE__);
    button->SetToggleAttributes(toggle);
    button->InitParameterControllers(node, name, shared, parameters, true);
    button->InitMidiAssignables(midiAssignment);
    return button;
}

int CircularButton::Advance(int index, int delta, int count) const
{
    // The remainder in C++ keeps the sign of the left operand, hence the second addition: from
    // index 0 with delta -1 and count 4, -1 % 4 is -1, plus 4 is 3. Count must be at least 1 here
    // and for the clamp below; NextIndex sees to that.
    if (mWrap)
        return ((index + delta) % count + count) % count;
    return std::clamp(index + delta, 0, count - 1);
}

int CircularButton::NextIndex(int index, int count) const
{
    if (count < 1)
        return 0;
    // The full step is taken first, and skipped values are handled from where it lands. With step
    // 2, count 5 and value 3 skipped, index 1 lands on 3 and moves on to 4.
    int candidate = Advance(index, mStep, count);
    if (mSkippedValues.empty())
        return candidate;
    // The search goes on by single values and not by mStep, which could miss reachable ones: step
    // 2 among 4 values visits just 0 and 2 from 0, while single moves also find 3.
    const int direction = mStep > 0 ? 1 : -1;
    // At most count moves: with every value skipped a wrapping search would never end.
    for (int tries = 0; tries < count && mSkippedValues.count(candidate) != 0; ++tries) {
        const int next = Advance(candidate, direction, count);
        if (next == candidate)
            return candidate; // stopped at an end: used although skipped
        candidate = next;
    }
    // Still on a skipped value while wrapping means that the whole circle is skipped, so the index
    // stays where it was.
    return mSkippedValues.count(candidate) != 0 && mWrap ? index : candidate;
}

void CircularButton::StepParameter()
{
    if (!HasController())
        return;
    DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    const int count = controller.GetItemCount();
    if (count < 1) {
        OLOG("param", CLog::kError, "Parameter is not discrete for circular button");
        return;
    }
    const float value = std::clamp(controller.GetValue(), 0.0f, 1.0f);
    // A value of 1 gives count itself and is clamped to the last index. With 4 values, 2/3 gives
    // 2.67 and so index 2, which the formula below writes back as 2/3.
    const int current = std::clamp(static_cast<int>(static_cast<float>(count) * value), 0, count - 1);
    const int next = NextIndex(current, count);
    // A single value has no range to divide by, so 0 is written instead of dividing by zero.
    const float written = count == 1 ? 0.0f : static_cast<float>(next) / static_cast<float>(count - 1);
    controller.BeginEdit();
    SetSelectedValue(true, written);
    controller.EndEdit();
    // Sent after the edit gesture has ended, with the value just written.
    EmitParameterValueChangedWithParamId(GetParamIdFromIdx(0), written);
}

void CircularButton::SetValueSkipped(int value, int skipped)
{
    if (skipped == 1)
        mSkippedValues.insert(value);
    else
        mSkippedValues.erase(value);
}

void CircularButton::mouseDown(const juce::MouseEvent& e)
{
    if (IsMouseBlocked())
        return;
    // Kept for mouseUp, which must ignore the release of a press that MIDI learn took. A button
    // without a controller stores false.
    mMouseDownTakenByController =
        HasController() && GetParameterController(DeclarativeUI::kNoParamId).SelectForMidiLearn(IsPopupClick(e), false);
    if (mMouseDownTakenByController)
        return; // the press belongs to MIDI learn
    Button::SetToggleState(true);
    // The parameter moves here or in mouseUp, depending on this flag, so that one click makes one
    // step.
    if (mClickOnMouseDown)
        StepParameter();
    SmartComponent::mouseDown(e);
}

void CircularButton::mouseUp(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || mMouseDownTakenByController)
        return;
    // The pressed state ends before the parameter moves, and it ends even when the Alt-click below
    // makes no step.
    Button::SetToggleState(false);
    // Alt-click is the developer tool's.
    if (!mClickOnMouseDown && !(mWatchedByBuilder && e.mods.isAltDown()))
        StepParameter();
    SmartComponent::mouseUp(e);
}

void CircularButton::PaintContent(juce::Graphics& g)
{
    // The content is painted first so that the MIDI-learn mask lies over it.
    Button::PaintContent(g);
    if (HasController())
        PaintMidiLearnMask(g, GetMidiAssignable(DeclarativeUI::kNoParamId));
}

bool CircularButton::RegisterSlotImpl(const std::string& name)
{
    if (name != "SetValueSkipped")
        return Button::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int value, int skipped) { SetValueSkipped(value, skipped); }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
