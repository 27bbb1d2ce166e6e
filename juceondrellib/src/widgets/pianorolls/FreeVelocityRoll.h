#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/pianorolls/FreePianoRollNote.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// "freevelocityroll": the velocity lane under a free piano roll, linked to it
// by component name once the GUI is built. One marker per note at the
// note's velocity; a click selects a note, a drag on empty space selects by
// rubber band (over the notes' first 0.05 step), a vertical drag changes the
// selected velocities. Each gesture is shown in the roll as its preview and
// committed to it at the release (or when the pointer leaves). Reports the
// selection's lowest and highest velocity as "SelectedVelocityRangeChanged"
// ((128, -1) for none). Unlinked, it works on its own notes. Message thread only.
template <>
class FreeVelocityRoll<1024> : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::IViewControlledWithParamList,
                               public FreePianoRollListener<1024> {
public:
    using NoteList = FreePianoRollNotes;
    enum Role : int { kIsRunning = 0, kCurrentPosition, kTrackLength };

    struct Settings {
        int trackMax = 32;
        std::string pianoRollName;
        bool prettyAlpha = false;
        float prettyAlphaAmount = 0.1f;
        juce::Colour prettyAlphaColour{0xFFFFFFFF};
        juce::Colour selectedPrettyAlphaColour{0xFFFFFFFF};
        float notesHeight = 20.0f;
        bool drawCircles = true;
        juce::Colour bgDark{0xFF4C4C4C};
        juce::Colour bgLight{0xFF545454};
        juce::Colour inactive{0xFF404040};
        juce::Colour lines{0xFF404040};
        juce::Colour notes{0xFF202020};
        juce::Colour hoveredNote{0xFFFFFFFF};
        juce::Colour editedNote{0xFFFFFFFF};
        juce::Colour trackLength{0xFFFFFFFF};
        juce::Colour playbackLine{0xFFFF4040};
    };

    static const std::vector<std::string>& ExpectedNames();
    const Settings& GetSettings() const { return mSettings; }

    FreeVelocityRoll(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                     Settings settings);
    ~FreeVelocityRoll() override;

    // The creator of "freevelocityroll".
    static std::unique_ptr<FreeVelocityRoll> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                    DeclarativeUI::SShared& shared);
    static Settings ReadSettings(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                 const DeclarativeUI::SShared& shared);

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void OnNotesChanged(const NoteList& notes) override;
    void OnRangeChanged(const float range[2]) override;
    virtual juce::Colour GetVelocityColour(float velocityFraction) const;

    // The note under a point (pixels), a selected one first; -1 for none.
    int FindNoteAt(juce::Point<float> position) const;
    const NoteList& GetNotes() const { return mNotes; }
    const NoteList& GetShownNotes() const { return mEditing ? mWorking : mNotes; }
    std::pair<float, float> GetSelectedRange() const { return {mRange[0], mRange[1]}; }
    bool IsRubberBandActive() const { return mRubberBandActive; }
    bool IsEditing() const { return mEditing; }

private:
    float ColumnWidth() const;
    void CommitGesture();
    void EmitSelection(const NoteList& notes);
    void ShowInRoll();
    void RepaintStrip(float steps);
    void PaintNote(juce::Graphics& g, const FreePianoRollNote& note, bool selected, bool hovered) const;

    Settings mSettings;
    bool mPlaying = false;
    float mPosition = 0.0f;
    int mTrackLength = 0;
    bool mEditing = false;
    NoteList mNotes;
    NoteList mWorking;
    bool mRubberBandActive = false;
    juce::Point<float> mPress;  // x in steps, y as a fraction of the height
    float mRubberBand[4]{};     // x (steps), y (fraction), width (steps), height (fraction)
    float mRange[2]{};
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int, int)>> mSelectionSignal;
};

} // namespace Ondrel::JuceOndrelLib
