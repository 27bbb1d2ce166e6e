/*
 * Drives a grid of sliders, one for each note slot of a step sequence, from the sequence's
 * parameters. Create builds the roll and checks its parameters, and UpdateAfterChildrenLoading
 * fills mSliders, on which the rest depends. A slot's position there is step times mNotes plus
 * note index, and the methods convert between the two forms. Parameter changes and layout reach
 * the sliders through UpdateSlider. Mouse events come back through the listener callbacks, where a
 * click changes mSelected and a press, drag or release is passed on to the other selected sliders.
 */
#include "widgets/pianorolls/VelocityRollWithFloatParams.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/sliders/core/ISlider.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
using DeclarativeUI::SmartComponent;

namespace {

// One row for each pitch from 0 to 127, the range that UpdateSlider accepts as a note.
constexpr unsigned kVelocityRows = 128;
constexpr float kSelectedBorder = 2.0f;

// Sets one of the slider's named attributes when its class has it.
void SetSliderAttribute(ISlider& slider, std::string_view name, const AttributeValue& value)
{
    const auto* entry = slider.GetAttributesMap().Find(name);
    if (entry != nullptr && entry->setter)
        entry->setter(slider, value);
}

} // namespace

VelocityRollWithFloatParams::VelocityRollWithFloatParams(const std::string& name,
                                                         DeclarativeUI::IParameterControllerGenerator* generator,
                                                         const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                                                         unsigned steps, unsigned notes, SOptions options,
                                                         ParamsIdx indices)
    : PianoRoll(name, generator, parameters, kVelocityRows, steps, options), mNotes(notes), mIndices(indices),
      mNoteChangedSignal(std::make_unique<DeclarativeUI::NamedSignal<void(int, int)>>())
{
    ISmartComponentListener::name = name;
    mRoleIndex = {0, 1, 2, -1, -1, -1, static_cast<int>(indices.trackLength), -1, static_cast<int>(indices.onOff)};
    // The slot and the signal below take the same two integers, step and note index, so the signal
    // of one roll can feed the slot of another.
    RegisterSlot("SetEditedNote", DeclarativeUI::e_void_int_int,
                 std::function<void(int, int)>([this](int step, int note) { SetEditedNote(step, note); }));
    RegisterSignal("CurentNoteChanged", DeclarativeUI::e_void_int_int, mNoteChangedSignal.get());
    mSettings.maxStepsPerColumn = static_cast<int>(notes);
}

// The listener part detaches itself from every slider still alive.
VelocityRollWithFloatParams::~VelocityRollWithFloatParams() = default;

std::unique_ptr<SmartComponent> VelocityRollWithFloatParams::Create(rapidxml::xml_node<char>* node,
                                                                    const std::string& name,
                                                                    DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto attribute = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto& constants = shared.mNumericConstants;
    constexpr int kMaxInt = 2147483647;
    const int steps = XMLUtils::GetAttribute<int>("steps-count", node, style, constants, 64, kMaxInt);
    const int notes = XMLUtils::GetAttribute<int>("max-steps-per-column", node, style, constants, 6, kMaxInt);
    // Comes before the casts to unsigned, which would turn a negative count into a huge one.
    PianoRollWithFloatParams::CheckCounts(static_cast<int>(kVelocityRows), steps, notes);
    SOptions options;
    // Names and values are passed with their sizes because rapidxml strings need not end in a zero
    // character. Without the attribute the default of SOptions stays.
    if (const auto* edit = node->first_attribute("edit"))
        options.edit = xml_tools::GetBoolAttributeValue({edit->value(), edit->value_size()},
                                                        {node->name(), node->name_size()}, "edit");
    const auto s = static_cast<unsigned>(steps), n = static_cast<unsigned>(notes);
    // The index layout and the role names below are built from the same two counts and must stay
    // so, or a role's index would point at another parameter.
    const ParamsIdx indices = ParamsIdx::For(s, n);
    auto roll = std::make_unique<VelocityRollWithFloatParams>(
        name, shared.mGenerator,
        DeclarativeUI::ParamAttributesWithExpectedNames{PianoRollWithFloatParams::RoleNames(s, n), attribute.paramNames,
                                                        attribute.paramIds, shared.mGenerator},
        s, n, options, indices);
    if (!PianoRollWithFloatParams::HasNoteRoles(*roll, indices))
        throw Ondrel::CException("Velocity Roll : unable to find mandatory parameter : IsRunning, "
                                 "PositionPointerCurrentStep, PositionPointerInStep, Pitch_Sx, Length_Sx, and Velocity_Sx",
                                 __FILE__, __LINE__);
    roll->mState.Resize(kVelocityRows, s, 0.0f);
    roll->mParam1.Resize(kVelocityRows, s, 1.0f);
    roll->mParam2.Resize(kVelocityRows, s, 0.8f);
    roll->ReadAttributes(node, style, shared);
    return roll;
}

// --- sliders -------------------------------------------------------------------------

void VelocityRollWithFloatParams::UpdateAfterChildrenLoading()
{
    // Slot k belongs to step k / mNotes and note k % mNotes. With 6 notes per step, slot 13 is the
    // child ending in _Slider_S2_I1.
    const std::size_t count = static_cast<std::size_t>(mSteps) * mNotes;
    mSliders.assign(count, nullptr);
    const std::string prefix = getName().toStdString() + "_Slider_S";
    for (std::size_t k = 0; k < count; ++k)
        mSliders[k] = dynamic_cast<ISlider*>(
            FindChild(prefix + std::to_string(k / mNotes) + "_I" + std::to_string(k % mNotes), true));
    // One missing slider empties the whole list, so no half-filled grid is left behind. Listeners
    // are added only after this test, when every entry is known to be valid.
    if (std::find(mSliders.begin(), mSliders.end(), nullptr) != mSliders.end()) {
        mSliders.clear();
        throw Ondrel::CException("Missing sliders", __FILE__, __LINE__);
    }
    for (ISlider* slider : mSliders)
        slider->AddListener(this);
}

void VelocityRollWithFloatParams::onSmartComponentDeleted(SmartComponent* component)
{
    // The entry is set to null and not erased, because erasing it would move all later sliders to
    // another step and note. A component that is no slider casts to null, and the call then
    // changes nothing.
    std::replace(mSliders.begin(), mSliders.end(), static_cast<ISlider*>(dynamic_cast<ISlider*>(component)),
                 static_cast<ISlider*>(nullptr));
}

// Shows, colours and sizes one slider from its slot's parameters. An index past the end or a
// deleted slider is ignored.
void VelocityRollWithFloatParams::UpdateSlider(std::size_t index)
{
    ISlider* slider = GetSlider(index);
    if (slider == nullptr || mNotes == 0)
        return;
    const auto step = static_cast<unsigned>(index / mNotes);
    const std::size_t at = index;
    const IParameterController* pitch = ControllerAt(mIndices.firstPitch + at);
    const IParameterController* length = ControllerAt(mIndices.firstLength + at);
    const IParameterController* velocity = ControllerAt(mIndices.firstVelocity + at);
    const IParameterController* stepState = ControllerAt(mIndices.firstStepState + step);
    // A pitch index above 127 means the slot holds no note. A step without a state parameter
    // counts as active; one whose state is 0 closes all its sliders.
    if (pitch == nullptr || length == nullptr || velocity == nullptr || pitch->GetItemIndex() > 127 ||
        (stepState != nullptr && stepState->GetValue() == 0.0f)) {
        slider->Close();
        return;
    }
    slider->Open();
    SetSliderAttribute(*slider, "fader-color", AttributeValue(GetParam2Colour(velocity->GetValue())));
    // The width is half that of the steps the note covers, with length index 0 meaning one step.
    // In a roll 640 pixels wide with 64 steps, length index 3 gives 640 * 0.5 * 4 / 64 = 20
    // pixels. The max treats a negative index as 0.
    if (mSteps > 0)
        slider->SetWidth(static_cast<int>(static_cast<float>(getWidth()) * 0.5f *
                                          static_cast<float>(std::max(0, length->GetItemIndex()) + 1) /
                                          static_cast<float>(mSteps)));
}

void VelocityRollWithFloatParams::LayoutChildren()
{
    // The base layout runs first so that the widths computed from the notes are the last ones set.
    // Before the sliders are loaded the loop has nothing to do.
    PianoRoll::LayoutChildren();
    for (std::size_t k = 0; k < mSliders.size(); ++k)
        UpdateSlider(k);
}

void VelocityRollWithFloatParams::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // A negative role means that nothing is left to do here.
    const int role = FollowListedRole(id, mIndices.inStep);
    if (role < 0)
        return;
    const auto listed = static_cast<unsigned>(role);
    // A pitch, length or velocity touches one slider, while a step's state touches all of that
    // step: step 2 with 6 notes refreshes sliders 12 to 17. Other roles lead to the repaint alone.
    if (const int slot = mIndices.SlotOf(listed); slot >= 0)
        UpdateSlider(static_cast<std::size_t>(slot));
    else if (const int step = mIndices.StepOf(listed); step >= 0)
        for (std::size_t i = 0; i < mNotes; ++i)
            UpdateSlider(static_cast<std::size_t>(step) * mNotes + i);
    repaint();
}

void VelocityRollWithFloatParams::PushStateToParameters()
{
    PushTrackLength();
}

juce::Colour VelocityRollWithFloatParams::GetParam2Colour(float value) const
{
    return PianoRollWithFloatParams::VelocityColour(mSettings.steps, value);
}

// --- selection -------------------------------------------------------------------------

int VelocityRollWithFloatParams::IndexOf(const SmartComponent* component) const
{
    // Deleted sliders leave null entries, so a null component has to be refused or it would match
    // one of them.
    const auto found = std::find(mSliders.begin(), mSliders.end(), component);
    return found == mSliders.end() || component == nullptr ? -1 : static_cast<int>(found - mSliders.begin());
}

ISlider* VelocityRollWithFloatParams::SliderOf(const Slot& slot) const
{
    // Negative numbers are tested before the casts, which would make them large positive ones. The
    // result is also null for a slot whose slider was deleted.
    if (slot.first < 0 || slot.second < 0 || static_cast<unsigned>(slot.first) >= mSteps ||
        static_cast<unsigned>(slot.second) >= mNotes)
        return nullptr;
    return GetSlider(static_cast<std::size_t>(slot.first) * mNotes + static_cast<std::size_t>(slot.second));
}

// Adds to the selection and does not replace it, so a caller that wants a single slot sends (-1,
// -1) first, as the click handler does. Slots outside the grid are ignored.
void VelocityRollWithFloatParams::SetEditedNote(int step, int noteIndex)
{
    if (step == -1 && noteIndex == -1)
        ClearSelection();
    else if (SliderOf({step, noteIndex}) != nullptr)
        SelectSlider(step, noteIndex);
}

// A border thickness of 0 hides the frame. Slots whose slider is gone are skipped, but still leave
// the list.
void VelocityRollWithFloatParams::ClearSelection()
{
    for (const Slot& slot : mSelected)
        if (ISlider* slider = SliderOf(slot)) {
            SetSliderAttribute(*slider, "fader-border-thickness", AttributeValue(0.0f));
            slider->repaint();
        }
    mSelected.clear();
}

void VelocityRollWithFloatParams::SelectSlider(int step, int noteIndex)
{
    ISlider* slider = SliderOf({step, noteIndex});
    if (slider == nullptr)
        return;
    SetSliderAttribute(*slider, "fader-border-color", AttributeValue(mSettings.editedNote));
    SetSliderAttribute(*slider, "fader-border-thickness", AttributeValue(kSelectedBorder));
    // Brings the slider above its neighbours, so that they do not cover the frame; false leaves
    // the keyboard focus where it is.
    slider->toFront(false);
    mSelected.emplace_back(step, noteIndex);
}

void VelocityRollWithFloatParams::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    const int index = IndexOf(component);
    if (index < 0 || mNotes == 0)
        return;
    const Slot slot{index / static_cast<int>(mNotes), index % static_cast<int>(mNotes)};
    // A click on a selected slider keeps the whole group, which lets the user drag several sliders
    // together.
    if (std::find(mSelected.begin(), mSelected.end(), slot) != mSelected.end())
        return;
    (*mNoteChangedSignal)(-1, -1);
    (*mNoteChangedSignal)(slot.first, slot.second);
    // Comes after the signals, so whatever a connected slot did to this selection meanwhile, only
    // the clicked slot remains.
    ClearSelection();
    SelectSlider(slot.first, slot.second);
}

// --- group gestures --------------------------------------------------------------------------

void VelocityRollWithFloatParams::ReplayOnSelected(Replay kind, SmartComponent* source, const juce::MouseEvent& e)
{
    // The replayed events make the other sliders call this listener again. The flag stops those
    // calls, which would otherwise replay without end.
    if (mForwarding || IndexOf(source) < 0)
        return;
    mForwarding = true;
    if (kind == Replay::Down)
        mAnchors.clear();
    // The distance from the press, rounded to whole pixels, is the same for all sliders. A move of
    // (0.4, -7.3) becomes (0, -7), so an anchor at (5, 60) leads to (5, 53).
    const juce::Point<float> offset = (e.position - e.mouseDownPosition).roundToInt().toFloat();
    std::size_t j = 0;
    // A copy: a replayed event may change the selection (a click reported on release).
    const std::vector<Slot> selected = mSelected;
    for (const Slot& slot : selected) {
        ISlider* slider = SliderOf(slot);
        if (slider == nullptr || slider == source)
            continue;
        juce::Point<float> at;
        // Each slider is pressed at the centre of its own value area, not where the source was
        // pressed, so each starts from its own value. That point becomes its anchor.
        if (kind == Replay::Down) {
            const float value = slider->GetDisplayValue(slider->GetMainParamId());
            at = slider->GetValueRect(value, 2.0f).getCentre();
            mAnchors.push_back(at);
        } else {
            // A slider without an anchor, as when no press was recorded, ends the replay. The test
            // also protects the reading of mAnchors[j] below.
            if (j >= mAnchors.size())
                break;
            at = mAnchors[j] + offset;
        }
        // The press position stays at the anchor for the whole gesture, so each slider sees the
        // same drag distance as the source.
        const juce::Point<float> down = kind == Replay::Down ? at : mAnchors[j];
        const juce::MouseEvent replayed(e.source, at, e.mods, e.pressure, e.orientation, e.rotation, e.tiltX, e.tiltY,
                                        slider, slider, e.eventTime, down, e.mouseDownTime, e.getNumberOfClicks(),
                                        e.mouseWasDraggedSinceMouseDown());
        if (kind == Replay::Down)
            slider->mouseDown(replayed);
        else if (kind == Replay::Drag)
            slider->mouseDrag(replayed);
        else
            slider->mouseUp(replayed);
        // Counts replayed sliders and not slots. The source is skipped in every phase, so anchors
        // and sliders stay paired while the selection is unchanged.
        ++j;
    }
    mForwarding = false;
}

void VelocityRollWithFloatParams::onSmartComponentMouseDown(SmartComponent* component, const juce::MouseEvent& e)
{
    ReplayOnSelected(Replay::Down, component, e);
}

void VelocityRollWithFloatParams::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    ReplayOnSelected(Replay::Drag, component, e);
}

// The anchors are kept after the release and cleared by the next press.
void VelocityRollWithFloatParams::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& e)
{
    ReplayOnSelected(Replay::Up, component, e);
}

} // namespace Ondrel::JuceOndrelLib
