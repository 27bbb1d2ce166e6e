#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// One grid of the step roll: rows x steps floats, row-major (the cell
// (row, step) at step + row * steps), stored byte for byte in a data parameter.
struct StepGrid {
    std::vector<float> cells;
    unsigned rows = 0;
    unsigned steps = 0;

    float& At(unsigned row, unsigned step) { return cells[step + row * steps]; }
    float At(unsigned row, unsigned step) const { return cells[step + row * steps]; }
    void Resize(unsigned rowCount, unsigned stepCount, float value = 0.0f);
};

// "pianoroll": a step sequencer's piano roll whose whole grid lives in data
// parameters. A state cell above 0 starts a note and holds its length in
// steps; two optional value grids hold one value per cell ("param1", shown
// as a number or a note name, "param2", shown as a velocity). The roll
// follows the playback position and per-row track lengths, edits notes with
// the mouse and keys, writes every edit back and reports the edited note
// through named signals. Message thread only.
class PianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList {
public:
    enum Role : int {
        kIsRunning = 0,
        kCurrentStep,
        kPositionInStep,
        kState,
        kParam1,
        kParam2,
        kTrackLength,
        kPolyrhythm,
        kOnOff,
        kRoleCount
    };
    enum DragMode : int {
        DragNone = 0,
        DragNoteStart,
        DragNoteEnd,
        DragMove,
        DragTrackLength,
        DragParam1,
        DragParam2,
        DragRubberBand,
        DragFreeDraw
    };
    struct SOptions {
        bool edit = false;
    };
    // A cell or a note start (row, step); (-1, -1) is none.
    struct Cell {
        int row = -1;
        int step = -1;
        bool operator==(const Cell& other) const { return row == other.row && step == other.step; }
        bool operator!=(const Cell& other) const { return !(*this == other); }
    };
    struct RubberBand {
        unsigned step = 0, row = 0, width = 0, height = 0;
    };
    // What the element says besides its parameters and geometry.
    struct Settings {
        juce::Colour bgDark{0xff4c4c4c};
        juce::Colour bgLight{0xff545454};
        juce::Colour inactive{0xff404040};
        juce::Colour lines{0xff404040};
        juce::Colour steps{0xff202020};
        juce::Colour editedNote{0xffffffff};
        juce::Colour trackLength{0xffffffff};
        juce::Colour playbackLine{0xffff4040};
        bool stepEdit = true;
        bool showParamInStep = false;
        bool showSelectedStep = true;
        bool param1AsNote = false;
        bool param2AsVelocity = false;
        bool resetParam2 = true;
        float param1Default = 0.0f;
        float param2Default = 0.0f;
        float param1Sensitivity = 0.004f;
        float param2Sensitivity = 0.004f;
        bool colourKeyRows = false;
        int colourKeyRowsOffset = 0;
        bool multiSelect = false;
        bool freeDraw = false;
        bool dragTopStep = true;
        bool halfSteps = false;
        int maxStepsPerColumn = 0;
        bool delKey = false;
        bool selectAll = false;
        bool notesResizing = true;
    };

    // The nine role names, in role order.
    static const std::vector<std::string>& RoleNames();

    PianoRoll(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
              const DeclarativeUI::ParamAttributesWithExpectedNames& parameters, unsigned rows, unsigned steps,
              SOptions options);
    ~PianoRoll() override;

    // The creator of "pianoroll". Bad XML throws Ondrel::CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared);

    // Checks the data size of a grid role's parameter and sizes the grid (an unbound role: nothing).
    void InitStateGrid(unsigned role, StepGrid& grid);
    void ReadAttributes(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                        const DeclarativeUI::SShared& shared);
    // The start step of the note covering (row, step); -1 outside the grid or on an empty cell.
    int FindNoteStart(int row, int step) const;

    // --- component -------------------------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override {}
    void PaintContent(juce::Graphics& g) override;
    // Shows the roll and re-reports the edited note.
    void Open() override;

    // --- model -----------------------------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual void PushStateToParameters();
    virtual void NotifyEditedNote();
    virtual int GetParam1Range() const { return 127; }
    virtual bool ApplyParam1Drag(unsigned row, unsigned step, float delta);
    virtual juce::Colour GetParam2Colour(float value) const;

    // --- grid operations ---------------------------------------------------------
    void UpdateDragMode(float x, float y);
    bool AddNote(unsigned row, int step);
    bool RemoveNote(unsigned row, int step, bool updateSelection);
    bool SetNoteStart(unsigned row, int start, unsigned newStart);
    bool SetNoteEnd(unsigned row, int start, unsigned lastStep);
    bool SetNoteEndHalf(unsigned row, int start, float endPosition);
    bool MoveNote(unsigned row, unsigned start, unsigned toRow, unsigned toStep, bool copy, float length);
    void SelectInRectangle(unsigned firstStep, unsigned firstRow, unsigned width, unsigned height);

    // --- state -----------------------------------------------------------------
    unsigned GetRows() const { return mRows; }
    unsigned GetSteps() const { return mSteps; }
    const StepGrid& GetStateGrid() const { return mState; }
    const StepGrid& GetParam1Grid() const { return mParam1; }
    const StepGrid& GetParam2Grid() const { return mParam2; }
    const std::vector<float>& GetTrackLengths() const { return mTrackLength; }
    const std::vector<float>& GetCurrentSteps() const { return mCurrentStep; }
    const std::vector<float>& GetPositionsInStep() const { return mPositionInStep; }
    const Settings& GetSettings() const { return mSettings; }
    DragMode GetDragMode() const { return mDragMode; }
    Cell GetEditedNote() const { return mEdited; }
    Cell GetSelectedNote() const { return mSelectedNote; }
    Cell GetHoveredNote() const { return mHovered; }
    const std::vector<Cell>& GetSelection() const { return mSelection; }
    float GetCurrentLength() const { return mCurrentLength; }
    bool IsRunning() const { return mRunning; }
    bool IsOn() const { return mOn; }
    // Where the hover analysis reads Shift from (the real-time modifier state by default).
    void SetShiftProbe(std::function<bool()> probe) { mShiftProbe = std::move(probe); }

protected:
    // The controller of a role (through the role map below); null when the role is unbound.
    DeclarativeUI::IParameterController* RoleController(int role) const;
    // The controller of an entry of the role list; null when it has none.
    DeclarativeUI::IParameterController* ControllerAt(std::size_t index) const;
    // Whether a role is there: the grids once sized, the other roles when bound.
    bool IsBound(int role) const;
    // Copies a data parameter into a buffer, never past either end; false for no data.
    static bool CopyData(const DeclarativeUI::IParameterController& controller, float* target, std::size_t count);
    void SendGrid(int role, const StepGrid& grid);
    // Every row's track length to a data "TrackLength", else the first one as (length - 1) / (steps - 1).
    void PushTrackLength();
    void ResetEditState();
    // The cell under a position (clamped to the widget, the right and bottom edges on the last cell).
    Cell CellAt(juce::Point<float> position) const;
    // The start of the note covering a position in half steps, or -1.
    int FindHalfStepNoteStart(int row, float half) const;
    float HalfStepAt(float x) const;
    // For a roll over a longer role list: a role up to lastPlaybackRole goes to this class's
    // UpdateViewFromModel, OnOff and TrackLength (one discrete length for every row) are followed
    // here. Returns the role list index for the caller, -1 when nothing is left to do.
    int FollowListedRole(DeclarativeUI::ParamId id, unsigned lastPlaybackRole);
    // The state cell, 0 outside the grid.
    float StateAt(int row, int step) const;
    // The state cells from .. to (inclusive, within the grid) become 0, the bound value grids their defaults.
    void ClearCellsToDefault(unsigned row, unsigned from, unsigned to);
    // Rows whose state cell at the step starts a note.
    unsigned CountStartsAt(unsigned step) const;
    // The widget's top-left corner in its top-level component.
    juce::Point<int> OriginInTopLevel() const;
    void CopyValues(unsigned fromRow, unsigned fromStep, unsigned toRow, unsigned toStep);

    // Where each role of the role enumeration sits in the role list (-1: nowhere); a roll with
    // another role list places its roles here.
    std::array<int, kRoleCount> mRoleIndex{0, 1, 2, 3, 4, 5, 6, 7, 8};
    unsigned mRows;
    unsigned mSteps;
    SOptions mOptions;
    StepGrid mState;
    StepGrid mParam1;
    StepGrid mParam2;
    std::vector<float> mTrackLength;
    std::vector<float> mCurrentStep;
    std::vector<float> mPositionInStep;
    bool mRunning = false;
    bool mOn = true;
    bool mPolyrhythm = false;
    Settings mSettings;

    // Edit state.
    Cell mEdited;
    int mStepOffset = 0;
    int mLengthDelta = 0;
    int mRowOffset = 0;
    float mLengthAtPress = 0.0f;
    float mCurrentLength = 0.0f;
    Cell mSelectedNote;
    Cell mHovered;
    DragMode mDragMode = DragNone;
    std::vector<Cell> mSelection;
    RubberBand mRubberBand;
    float mParam1DragBase = -1.0f;
    float mParam2DragBase = -1.0f;
    juce::Point<int> mPressOrigin;
    std::vector<float> mSelectedLengths; // scratch of mouseUp

private:
    void Initialize();
    void RegisterSignalsAndSlots();
    void SetTargetValue(int role, StepGrid& grid, float value);
    // Painting.
    void PaintNotes(juce::Graphics& g) const;
    void PaintEditedOutline(juce::Graphics& g) const;
    void PaintTracks(juce::Graphics& g) const;
    void PaintSelection(juce::Graphics& g) const;
    void DrawNote(juce::Graphics& g, const std::string& text, int justification, juce::Point<float> position,
                  float length, juce::Point<float> cellSize, float rowHeight, float velocity) const;
    const juce::GlyphArrangement& TextLayout(const juce::Font& font, const std::string& text, int width, int height,
                                             int justification) const;
    // The param1 text of a note; false when the note is not to be drawn.
    bool Param1Text(float value, std::string& text, int& justification) const;
    // Mouse helpers.
    void DragStart(unsigned step);
    void DragEnd(float half, unsigned step);
    void DragMoveTo(const juce::MouseEvent& e, const Cell& cell);
    void DragTrackLengthTo(float x);
    void DragParam2By(float dy);
    void DragOther(const Cell& cell);
    void ApplyCursor();

    // Laid-out note texts by text, box size and justification (at the origin), for one font:
    // painting lays out each distinct text once.
    struct TextLayouts {
        juce::Font font;
        std::map<std::string, juce::GlyphArrangement> byKey;
    };
    mutable TextLayouts mTextLayouts;
    std::function<bool()> mShiftProbe;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mNoteOnSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mLengthSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mParam1Signal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(double)>> mParam2Signal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mStepInfoSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mCurrentStepSignal;
};

} // namespace Ondrel::JuceOndrelLib
