#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Mapping/IMacroPanel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class BasicMultiPointEnvelopEditor;
class Button;
class ISlider;
class TextBoxControlled;
namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::WrapperLib {

class ParamMappingMgr;
struct MappedParameterModel;

// The view of the macro being edited ("macro-content-panel"): one row per destination
// place of the macro "Macro Edited" selects (a selectable button with the destination's
// name and its range knobs, an envelope editor and a macro-view slider), plus the macro
// knobs, names and toolbar sliders of the current slot, which it enables when their
// macro drives something. Every widget is declared in the GUI XML and found by name
// once the GUI is built; the panel only listens to them. Message thread only.
class MacroContentPanel : public JuceOndrelLib::DeclarativeUI::SmartComponent,
                          public JuceOndrelLib::DeclarativeUI::ISmartComponentListener,
                          public IMacroPanel {
public:
    struct MacroRow {
        JuceOndrelLib::Button* mButton = nullptr;
        JuceOndrelLib::ISlider* mMinSlider = nullptr;
        JuceOndrelLib::ISlider* mMaxSlider = nullptr;
        JuceOndrelLib::ISlider* mMacroViewSlider = nullptr;
        JuceOndrelLib::BasicMultiPointEnvelopEditor* mMacroEnv = nullptr;
    };
    struct MacroKnobs {
        JuceOndrelLib::ISlider* mKnob = nullptr;
        JuceOndrelLib::TextBoxControlled* mName = nullptr;
        JuceOndrelLib::ISlider* mToolbarSlider = nullptr;
        JuceOndrelLib::ISlider* mInfoKnob = nullptr;
    };
    // The popup menu's one item.
    static constexpr int kResultDelete = 1;

    // Records itself as the manager's macro panel.
    MacroContentPanel(const std::string& name, ParamMappingMgr& manager);
    ~MacroContentPanel() override;

    // Finds and binds the rows and the macro widgets; a missing row widget, "macroPanel"
    // or "Panel Macro Add Destination" throws Ondrel::CException, as does a missing
    // "MIDI Assign" parameter.
    void InitAfterAllGUILoaded(JuceOndrelLib::DeclarativeUI::SShared& shared) override;

    // IMacroPanel. A missing "MIDI Assign" counts as learn off here (logged).
    void UpdateMappingRows() override;
    void UpdateMacroKnobs() override;
    void RebindMappingRows(uint32_t slot) override;
    void RepaintAssignButton() override;
    void EmitOpenEditViewPanel(int part) override;
    void EmitOpenMacroPanel() override;
    void EmitCloseMacroPanel() override;

    // Assign mode off, its target and the announced destination cleared.
    void LeaveAssignMode();

    void onSmartComponentDeleted(JuceOndrelLib::DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentClicked(JuceOndrelLib::DeclarativeUI::SmartComponent* component,
                                 const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Presses inside a row's envelope editor bracket an edit of the row's minimum.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void NotifyShowingChanged(bool showing) override;

    bool IsInitialized() const { return mInitialized; }
    int32_t GetAnchorRow() const { return mAnchorRow; }
    const std::vector<MacroRow>& GetRows() const { return mRows; }
    const std::vector<MacroKnobs>& GetMacroKnobs() const { return mMacroKnobs; }
    JuceOndrelLib::Button* GetAddDestination() const { return mAddDestination; }

private:
    using VoidSignal = JuceOndrelLib::DeclarativeUI::NamedSignal<void()>;
    using IntSignal = JuceOndrelLib::DeclarativeUI::NamedSignal<void(int)>;

    void UpdateMacroKnobs(bool throwWhenLearnMissing);
    // Rows below min(number of sources, number of rows).
    std::size_t BoundRowCount(const MappedParameterModel& model) const;
    void BindRowSliders(const MacroRow& row, const MappedParameterModel& model, std::size_t r) const;
    void BindRowEnvelope(const MacroRow& row, const MappedParameterModel& model, std::size_t r) const;
    void BindMacroKnobs(uint32_t slot) const;
    // The row button's text: the destination's name, with its part prefix when shown.
    std::string RowText(int32_t destination, bool prefixes) const;
    void ClickAddDestination();
    void ClickRowForMenu(JuceOndrelLib::DeclarativeUI::SmartComponent* component);
    void ClickRow(JuceOndrelLib::DeclarativeUI::SmartComponent* component, const juce::ModifierKeys& modifiers);
    void DeleteRowMappings(std::size_t clicked);
    // The mappings of every selected row below n are removed, one by one.
    void DeleteSelectedRowMappings(const MappedParameterModel& model);
    void RemoveRowMapping(const std::vector<int32_t>& sources, std::size_t row);
    // The row whose envelope editor holds the event's component; none: -1.
    int FindEnvelopeRow(const juce::MouseEvent& e) const;
    int32_t MinimumParamOfRow(int row) const;
    void StopListening();

    ParamMappingMgr& mManager;
    bool mInitialized = false;
    bool mDeleting = false;
    JuceOndrelLib::Button* mAddDestination = nullptr;
    int32_t mAnchorRow = -1;
    std::vector<MacroRow> mRows;
    std::vector<MacroKnobs> mMacroKnobs;
    std::vector<juce::Component::SafePointer<juce::Component>> mListenedEditors;
    std::unique_ptr<VoidSignal> mOpenMacroPanel;
    std::unique_ptr<VoidSignal> mCloseMacroPanel;
    std::unique_ptr<IntSignal> mOpenEditViewPanel;
};

} // namespace Ondrel::WrapperLib
