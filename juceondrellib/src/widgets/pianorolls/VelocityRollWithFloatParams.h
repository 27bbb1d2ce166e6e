#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "widgets/pianorolls/PianoRollWithFloatParams.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ISlider;

// "velocityroll": the velocities of a float-parameter sequence (the role list
// of the float piano roll) on one slider per note slot, declared as children
// named <roll>_Slider_S<s>_I<i> and bound by their own XML to the Velocity
// parameters. The roll shows a slot's slider while the slot holds a note on an
// active step, as wide as the note and coloured by its velocity, frames the
// selected ones, keeps the selection with a piano roll through
// "CurentNoteChanged" and "SetEditedNote", and replays a press, drag and
// release on one selected slider on the other selected ones. 128 rows always.
class VelocityRollWithFloatParams : public PianoRoll, public DeclarativeUI::ISmartComponentListener {
public:
    using ParamsIdx = PianoRollWithFloatParams::ParamsIdx;
    using Slot = std::pair<int, int>; // (step, note index)

    VelocityRollWithFloatParams(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                const DeclarativeUI::ParamAttributesWithExpectedNames& parameters, unsigned steps,
                                unsigned notes, SOptions options, ParamsIdx indices);
    ~VelocityRollWithFloatParams() override;

    // The creator of "velocityroll". Bad XML throws Ondrel::CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    // Finds the sliders; throws "Missing sliders" when one is absent or not a slider.
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    // Writes the track length only: the sliders write the velocities.
    void PushStateToParameters() override;
    juce::Colour GetParam2Colour(float value) const override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // The slot "SetEditedNote": (-1, -1) clears the selection, any slot is added to it.
    void SetEditedNote(int step, int noteIndex);

    const std::vector<Slot>& GetSelectedSlots() const { return mSelected; }
    ISlider* GetSlider(std::size_t index) const { return index < mSliders.size() ? mSliders[index] : nullptr; }
    const std::vector<juce::Point<float>>& GetDragAnchors() const { return mAnchors; }

private:
    enum class Replay { Down, Drag, Up };

    void UpdateSlider(std::size_t index);
    void ClearSelection();
    void SelectSlider(int step, int noteIndex);
    // The index of a slider among the roll's; -1 for any other component.
    int IndexOf(const DeclarativeUI::SmartComponent* component) const;
    ISlider* SliderOf(const Slot& slot) const;
    void ReplayOnSelected(Replay kind, DeclarativeUI::SmartComponent* source, const juce::MouseEvent& e);

    unsigned mNotes;
    ParamsIdx mIndices;
    std::vector<ISlider*> mSliders;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mNoteChangedSignal;
    std::vector<Slot> mSelected;
    bool mForwarding = false;
    std::vector<juce::Point<float>> mAnchors;
};

} // namespace Ondrel::JuceOndrelLib
