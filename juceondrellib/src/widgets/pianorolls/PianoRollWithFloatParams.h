#pragma once

#include "widgets/pianorolls/PianoRoll.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "pianoroll" with "param-type" "float": the step piano roll over plain float
// parameters. Each of the S steps owns N note slots of three parameters (pitch,
// length in half steps, velocity) and one on/off parameter; rows are pitches,
// the highest at the top. The roll translates between those parameters and
// its grids (param1: pitch / R, param2: velocity) and tells, through
// "CurentNoteChanged" (step, note index), which notes it edits, so that a
// velocity roll over the same parameters can follow it ("SetEditedNote").
class PianoRollWithFloatParams : public PianoRoll {
public:
    // Where each group of roles starts in the role list (M = steps x notes).
    struct ParamsIdx {
        unsigned isRunning = 0;
        unsigned currentStep = 1;
        unsigned inStep = 2;
        unsigned firstPitch = 3;
        unsigned firstLength = 3;
        unsigned firstVelocity = 3;
        unsigned firstStepState = 3;
        unsigned trackLength = 3;
        unsigned onOff = 4;
        unsigned count = 5;

        static ParamsIdx For(unsigned steps, unsigned notes);
        // The note slot (s x N + i) of a Pitch, Length or Velocity role; -1 for any other role.
        int SlotOf(unsigned role) const;
        // The step of a StepState role; -1 for any other role.
        int StepOf(unsigned role) const;
    };

    // "IsRunning", the two positions, Pitch_S<s>_I<i>, Length_..., Velocity_..., StepState_S<s>, "TrackLength", "OnOff".
    static std::vector<std::string> RoleNames(unsigned steps, unsigned notes);

    PianoRollWithFloatParams(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             const DeclarativeUI::ParamAttributesWithExpectedNames& parameters, unsigned rows,
                             unsigned steps, unsigned notes, SOptions options, ParamsIdx indices);
    ~PianoRollWithFloatParams() override;

    // The "float" branch of PianoRoll::Create. Bad XML throws Ondrel::CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared,
                                                                 const rapidxml::xml_node<char>* style,
                                                                 const std::vector<std::string>& paramNames,
                                                                 const std::vector<DeclarativeUI::ParamId>& paramIds,
                                                                 SOptions options);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void PushStateToParameters() override;
    void NotifyEditedNote() override;
    int GetParam1Range() const override { return 128; }
    // The steps colour with its saturation times 0.4 + 0.6 x velocity (at most 1).
    static juce::Colour VelocityColour(juce::Colour steps, float velocity);
    // Throws Ondrel::CException for counts outside 0..4096 or more than 16384 note slots.
    static void CheckCounts(int rows, int steps, int notes);
    // Whether the three playback roles and every Pitch, Length and Velocity role are bound.
    static bool HasNoteRoles(const DeclarativeUI::IViewControlled& binding, const ParamsIdx& indices);
    bool ApplyParam1Drag(unsigned row, unsigned step, float delta) override;
    juce::Colour GetParam2Colour(float value) const override;
    // Rebuilds one step of the grids from its parameters (the caller repaints).
    virtual void ReadStepFromParameters(unsigned step);

    // The slot "SetEditedNote": (-1, -1) clears the edit state.
    void SetEditedNote(int step, int noteIndex);

    unsigned GetNotesPerStep() const { return mNotes; }
    const ParamsIdx& GetIndices() const { return mIndices; }
    bool GetPitchReset() const { return mPitchReset; }
    std::pair<int, int> GetLastSetNote() const { return mLastSetNote; }
    // The index of the note starting at (row, step) among the notes of its step, lowest pitch first.
    int NoteIndexOf(unsigned row, unsigned step) const;

protected:
    // The controllers of a slot's roles (null when unbound or outside the list).
    DeclarativeUI::IParameterController* Pitch(unsigned step, unsigned slot) const;
    DeclarativeUI::IParameterController* Length(unsigned step, unsigned slot) const;
    DeclarativeUI::IParameterController* Velocity(unsigned step, unsigned slot) const;
    DeclarativeUI::IParameterController* StepState(unsigned step) const;
    // Writes a float role without notification, only when its value differs.
    void WriteIfChanged(std::size_t index, float value);
    void ClearEditState();

    unsigned mNotes;
    ParamsIdx mIndices;
    unsigned mPitchSpan;
    int mHighestPitch;
    bool mPitchReset = true;
    std::pair<int, int> mLastSetNote{-1, -1};

private:
    void EmitNoteOf(const Cell& cell);
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mNoteChangedSignal;
};

} // namespace Ondrel::JuceOndrelLib
