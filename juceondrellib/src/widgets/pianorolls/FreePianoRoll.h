#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/pianorolls/FreePianoRollBlob.h"
#include "widgets/pianorolls/FreePianoRollNote.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMessagePopup;

// "freepianoroll": a free-drawing note editor on a grid of time steps by
// pitches. Notes have real-valued starts and lengths, are snapped to one of
// 18 scales, and live in one 12292-byte data parameter (role "Data"): the
// roll loads them whenever it changes and writes the whole blob after each
// committed edit. Every gesture edits a preview rebuilt from the committed
// notes on each event. A velocity lane and a range display follow it as
// companions. Message thread only; editing never allocates.
template <>
class FreePianoRoll<1024> : public DeclarativeUI::SmartComponent,
                            public DeclarativeUI::IViewControlledWithParamList,
                            public juce::Timer {
public:
    using NoteList = FreePianoRollNotes;
    using Listener = FreePianoRollListener<1024>;

    enum Role : int { kIsRunning = 0, kCurrentPosition, kData, kTrackLength, kScale, kScaleMode, kRoleCount };
    enum PointerMode : int { kNone = 0, kStartEdge, kEndEdge, kBody, kRubberBand, kShiftOnNote, kVelocity };
    static constexpr int kTimerMs = 40;

    // What the element says besides its parameters.
    struct Settings {
        int rows = 128;
        int lowestNote = 0;
        int trackMax = 32;
        juce::Colour bgDark{0xFF4C4C4C};
        juce::Colour bgLight{0xFF545454};
        juce::Colour inactive{0xFF404040};
        juce::Colour lines{0xFF404040};
        juce::Colour notes{0xFF202020};
        juce::Colour editedNote{0xFFFFFFFF};
        juce::Colour trackLength{0xFFFFFFFF};
        juce::Colour playbackLine{0xFFFF4040};
        juce::Colour cursor{0xFFFFFFFF};
    };

    static const std::vector<std::string>& ExpectedNames();

    // Throws Ondrel::CException for rows outside 1..128, a negative or too
    // high lowest note, a negative track maximum or a "Data" parameter that
    // is not 12292 bytes long.
    FreePianoRoll(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters,
                  const Settings& settings);
    ~FreePianoRoll() override;

    // The creator of "freepianoroll".
    static std::unique_ptr<FreePianoRoll> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
    static Settings ReadSettings(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                 const DeclarativeUI::SShared& shared);

    // --- companions ------------------------------------------------------------
    void AddListener(Listener* listener);
    void SetEditedRange(float start, float end, Listener* except);
    void ShowPreview(const NoteList& notes, Listener* except);
    void CommitNotes(const NoteList& notes, Listener* except);

    // --- component ---------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void PaintContent(juce::Graphics& g) override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void timerCallback() override;
    virtual juce::Colour GetNoteColour(float velocityFraction) const;

    // --- slots (also reachable by name) ------------------------------------
    void Clear();
    void Legato();
    void LoadMidiFile(const std::string& path);
    void Duplicate();
    void ApplyScale();
    void Transpose(int semitones);

    // --- state ---------------------------------------------------------------
    const NoteList& GetShownNotes() const { return mEditPending ? mPreview : mCommitted; }
    const NoteList& GetCommittedNotes() const { return mCommitted; }
    const NoteList& GetClipboard() const { return mClipboard; }
    std::pair<float, float> GetRange() const { return {mRange[0], mRange[1]}; }
    std::pair<float, float> GetPreviewRange() const { return {mPreviewRange[0], mPreviewRange[1]}; }
    bool IsEditPending() const { return mEditPending; }
    int GetPointerMode() const { return mMode; }
    int GetHoveredNote() const { return mHovered; }
    int GetTrackLength() const { return mTrackLength; }
    int GetTrackMax() const { return mTrackMax; }
    int GetRows() const { return mRows; }
    int GetLowestNote() const { return mLowest; }
    int GetNudgeAnchor() const { return mAnchorIndex; }
    // The strip repainted for a position: full height, 10 units wide from 2 units left of x.
    juce::Rectangle<int> StripAt(float steps) const;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

private:
    struct GridPoint {
        float time = 0.0f;
        float row = 0.0f;
    };

    // --- model ---------------------------------------------------------------
    NoteList& Shown() { return mEditPending ? mPreview : mCommitted; }
    float* RangeInUse() { return mPreviewRangeInUse ? mPreviewRange : mRange; }
    int Snap(int pitch) const;
    void Normalise(NoteList& notes) const;
    void RemoveNote(FreePianoRollNote& note) const { note.start = static_cast<float>(mTrackMax) + 1.0f; }
    void ResolveOverlaps(NoteList& notes, std::size_t k) const;
    void SnapAndWrite();
    void WriteData(const NoteList& notes);
    void WriteTrackLength();
    void CommitPendingEdit();
    void ResetNudge();
    void RetakeAnchor();
    void ClearPointerState();
    void LoadFromData();
    // The selected notes' span widening [lo, hi] (lo raised to 0 first); {0, 0} when empty.
    void WidenToSelection(const NoteList& notes, float& lo, float& hi) const;
    void SelectAll(NoteList& notes, bool selected) const;
    bool ShiftPitches(int semitones);
    void FitImportedOctaves();
    void ShowError(const std::string& text);

    void NotifyNotes(const NoteList& notes, Listener* except = nullptr);
    void NotifyRange(const float range[2], Listener* except = nullptr);
    void EmitHoveredNote(int pitch);

    // --- editing -------------------------------------------------------------
    GridPoint ToGrid(juce::Point<float> position) const;
    float StepWidth() const;
    float RowHeight() const;
    void HitTestNote(const juce::MouseEvent& e);
    float SnappedStep(float dt, float reference) const;
    float EdgeStep(float dt, float reference) const;
    float BodyStep(float dt, float reference) const;
    float HoveredCommittedStart() const;
    float HoveredCommittedEnd() const;
    void PressOffNotes(float time, bool shift);
    void PressOnNote(bool shift);
    void DragStartEdges(float dt);
    void ResizeSelectedEnds(float steps, bool resolveOverlaps);
    void MoveSelected(float steps, int rows);
    void DragVelocities(float dyPixels);
    void DragRubberBand(GridPoint now);
    void CommitPreviewAfterDrag();
    void DuplicateSelectedForAltDrag();
    void DeleteSelected();
    void Copy();
    void PasteClipboard(bool deselectAfterwards);
    void DuplicateSelection();
    void SelectAllByKey();
    bool Nudge(int keyCode, const juce::ModifierKeys& mods);

    // --- painting ------------------------------------------------------------
    void PaintCells(juce::Graphics& g) const;
    void PaintGrid(juce::Graphics& g) const;
    void PaintNotes(juce::Graphics& g) const;
    void RepaintStrip(float steps);
    void FullHeightBar(juce::Graphics& g, float x, float width) const;

    GridPoint mDown;
    float mPressY = 0.0f; // pixels, for velocity drags
    int mHovered = -1;
    DeclarativeUI::SmartComponent* mTop = nullptr;
    IMessagePopup* mPopup = nullptr;
    bool mPopupSearched = false;
    std::vector<Listener*> mListeners;
    int mRows;
    int mTrackMax;
    int mLowest;
    bool mEditPending = false;
    NoteList mCommitted;
    NoteList mPreview;
    NoteList mClipboard;
    float mClipboardLength = 0.0f;
    float mRubberBand[4]{}; // time, row, width (steps), height (rows)
    // Keyboard nudges: offsets from the committed notes of the series.
    float mAnchorFraction = 0.0f;
    int mAnchorIndex = -1;
    float mNudgeTime = 0.0f;
    int mNudgePitch = 0;
    float mNudgeLength = 0.0f;
    bool mOnGrid = false;
    NoteList mNudgeBaseline;
    FreePianoRollBlob mBlob;
    int mMode = kNone;
    bool mRunning = false;
    bool mPreviewRangeInUse = false;
    float mRange[2]{};
    float mPreviewRange[2]{};
    float mPosition = 0.0f;
    int mTrackLength = 0;
    Settings mColours;
    bool mLatched = false;
    bool mNoSnap = false;
    int mScale = 0;
    int mScaleMode = 0;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHoveredNoteSignal;
};

} // namespace Ondrel::JuceOndrelLib
