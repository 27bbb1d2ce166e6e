#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "Midi/MidiConfigManager.h"
#include "Preset/manager/IPresetManager.h"
#include "xml/XmlForward.h"
#include "widgets/lists/ResultList.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
class IMidiAssignmentManager;
class MidiAssignementCC;
class MidiAssignementChannel;
class MidiMinMaxSlider;
namespace DeclarativeUI {
class UIBuilder;
}

// One listed (channel, controller) slot: the parameter's controller and the
// four cells. A placeholder row (the parameter being learned, not assigned
// yet) has channel and controller -1, range -1 and no cells.
struct MidiAssignmentRow {
    MidiAssignmentRow();
    MidiAssignmentRow(MidiAssignmentRow&&) noexcept;
    MidiAssignmentRow& operator=(MidiAssignmentRow&&) noexcept;
    ~MidiAssignmentRow();

    // "Ch": channel + 1 or "-"; "CC": "-" without a controller (the cell shows the number); "Control": the
    // parameter's display name.
    std::string GetCellText(int column) const;
    bool IsPlaceholder() const { return ccNumber == -1 && !keep; }

    std::unique_ptr<DeclarativeUI::IParameterController> controller;
    int paramId = -1;
    int channel = -1;
    int ccNumber = -1;
    float min = -1.0f;
    float max = -1.0f;
    // Lost its assignment while shown: stays listed until the list is hidden.
    bool keep = false;
    std::unique_ptr<MidiMinMaxSlider> minCell;
    std::unique_ptr<MidiMinMaxSlider> maxCell;
    std::unique_ptr<MidiAssignementChannel> channelCell;
    std::unique_ptr<MidiAssignementCC> ccCell;
};

// What the list reads from its node besides the result-list style.
struct MidiAssignmentListStyle {
    int sliderMargin = 0;
    juce::Colour emptyColour;
    juce::Colour fillColour;
    juce::Colour borderColour;
    float borderThickness = 0.0f;
    juce::Colour textColour;
    float backgroundTransparency = 0.0f;
    bool controllerEditMode = false;
};

// Errors (a required attribute missing) throw Ondrel::CException.
MidiAssignmentListStyle ParseMidiAssignmentListStyle(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared);

// The table of the MIDI assignments of one working configuration (the
// current one, or the hardware controller's fallback one in controller-edit
// mode), one row per (channel, controller), edited in place through its
// cells. Rows follow the store's notifications rather than the edits that
// caused them; a row whose cell is changing the store is rebuilt later by
// timer 2 so that the cell outlives its own handler. Message thread only.
class MidiAssignmentResultList : public ResultList,
                                 public SRows<MidiAssignmentRow>,
                                 public DeclarativeUI::IViewControlled,
                                 public MidiConfigManager::IListener,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public Ondrel::IPresetManager::IListener {
public:
    static constexpr int kRebuildTimer = 2;
    static constexpr int kRebuildPeriodMs = 50;
    static constexpr const char* kAssignButtonName = "Midi Assign From List";

    MidiAssignmentResultList(const std::string& name, const SResultListInfos& infos,
                             Ondrel::IPresetManager* presetManager, IMidiAssignmentManager* store,
                             DeclarativeUI::IParameterControllerGenerator* generator,
                             const MidiAssignmentListStyle& style);
    ~MidiAssignmentResultList() override;

    // With the builder's preset manager and MIDI store, the builder making the rows' controllers.
    static std::unique_ptr<MidiAssignmentResultList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                            DeclarativeUI::UIBuilder& builder);

    // --- components -------------------------------------------------------------
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    // Hidden (itself or a panel holding it): MIDI learn ends and the lost rows go.
    void NotifyShowingChanged(bool showing) override;
    void HandleRowClick(int kind, int row, int x, juce::ModifierKeys mods) override;
    void timerCallback(int timerId) override;

    // --- rows -------------------------------------------------------------------
    // Throws for a column above 4; empty text for a row that does not exist.
    std::string GetCellText(int row, int column) const override;
    int GetRowCount() const override { return SRows::GetRowCount(); }
    void OnRowsChanged() override;
    void RebuildRows();
    void DeleteSelectedRows();

    // --- bindings and notifications ---------------------------------------------
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnMidiConfigChanged() override;
    void OnFallbackConfigChanged() override;
    void OnLearnTargetChanged(int paramId, bool fallback) override;
    void OnAssignmentChanged(unsigned paramId, int controller, int channel, bool fallback, float min,
                             float max) override;
    void OnRangeChanged(int controller, int channel, bool fallback, float min, float max) override;
    void OnRelativeChanged(int controller, bool fallback) override;
    void OnSpareNotification() override;
    void OnPresetManagerChanged() override;
    void OnCurrentPresetChanged() override;

    // The menu of part 0's MIDI-assignable parameters; done gets the chosen id (none when dismissed).
    void ChooseParameterFromMenu(std::function<void(std::optional<int>)> done);
    bool IsControllerEditMode() const { return mStyle.controllerEditMode; }
    bool HasPendingRebuild() const { return mPending.has_value(); }
    const MidiAssignmentListStyle& GetStyle() const { return mStyle; }

private:
    // A rebuild of an existing row, found again by its parameter or slot when timer 2 fires.
    struct PendingRowRebuild {
        int paramId = -1;
        int oldCCNumber = -1;
        int oldChannel = -1;
        std::unique_ptr<DeclarativeUI::IParameterController> controller;
        int channel = -1;
        int ccNumber = -1;
    };

    MidiAssignmentRow BuildRow(std::unique_ptr<DeclarativeUI::IParameterController> controller, int channel,
                               int ccNumber, int y);
    MidiAssignmentRow MakePlaceholderRow(int paramId);
    // The looks and settings once, at creation; the bounds again at every layout.
    void StyleRangeSlider(MidiMinMaxSlider& cell);
    void PlaceRangeSlider(MidiMinMaxSlider& cell, int column, int y);
    void StyleControllerCells(MidiAssignementChannel& channelCell, MidiAssignementCC& ccCell);
    void PlaceControllerCells(MidiAssignementChannel& channelCell, MidiAssignementCC& ccCell, int y);
    std::unique_ptr<DeclarativeUI::IParameterController> MakeController(int paramId);
    int FindRowOfParam(int paramId) const;
    int FindRowOfSlot(int ccNumber, int channel) const;
    void ClearSelectionAndMark();
    void Refresh();
    void ShowRowMenu(int row);
    void ApplyRowMenuChoice(int row, int choice);
    void ChangeParameter(int row, int paramId);
    bool IsRowRelative(const MidiAssignmentRow& row) const;
    void ScrollTo(int row);

    Ondrel::IPresetManager* mPresetManager;
    IMidiAssignmentManager* mStore;
    Button* mAssignButton = nullptr;
    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    MidiAssignmentListStyle mStyle;
    std::optional<PendingRowRebuild> mPending;
    bool mInRowClick = false;
};

} // namespace Ondrel::JuceOndrelLib
