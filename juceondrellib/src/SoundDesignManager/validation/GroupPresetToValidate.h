/*
 * Declares the group that ties a set of results to its widgets. It is the list's model, the
 * listener of its buttons and the parent of both, so the list reads rows straight from mResults.
 * The row components reach the controller and the fixable flag through the group. The tab and the
 * controller are held by reference and must outlive it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

#include "Preset/manager/PresetValidationReport.h"
#include "FixAllRun.h"
#include "SoundDesignManager/window/SDLookAndFeel.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;
class TabPresetValidator;

// The results of one kind: a collapsible header "title (count) " above a
// list with one row per result.
class GroupPresetToValidate : public juce::Component, public juce::ListBoxModel, public juce::Button::Listener {
public:
    static constexpr int kHeaderHeight = 20;
    static constexpr int kBottomMargin = 5;
    static constexpr int kRowHeight = 25;
    static constexpr int kIndent = 12;
    static constexpr int kFixAllWidth = 40;

    GroupPresetToValidate(int kind, std::vector<PresetValidationReport::Entry> results,
                          SoundDesignerModeController& controller, TabPresetValidator& tab, float width,
                          float maximumHeight);
    ~GroupPresetToValidate() override;

    // Called after a collapse or expand has changed the height; may be left empty.
    std::function<void()> mRelayout;

    int getNumRows() override { return static_cast<int>(mResults.size()); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void buttonClicked(juce::Button* button) override;
    void resized() override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    void LoadPreset(const std::string& path);
    bool IsFixable() const { return mFixable; }
    SoundDesignerModeController& GetController() { return mController; }
    juce::TextButton& GetFixAllButton() { return mFixAll; }
    FixAllRun& GetFixAllRun() { return mFixAllRun; }
    juce::ListBox& GetList() { return mList; }
    juce::Label& GetHeader() { return mHeader; }
    const std::string& GetHelpText() const { return mHelpText; }

private:
    // Declared before the buttons that use it, so it is destroyed after them.
    SDLookAndFeel mLookAndFeel;
    TabPresetValidator& mTab;
    bool mFixable;
    SoundDesignerModeController& mController;
    // Must stay declared before mFixAllRun, which the constructor initialises from this member and
    // not from the moved-from argument.
    std::vector<PresetValidationReport::Entry> mResults;
    juce::ListBox mList;
    // Height of the expanded group, noted when it is collapsed; 0 until then.
    int mSavedHeight = 0;
    juce::ToggleButton mCollapse;
    juce::TextButton mFixAll;
    FixAllRun mFixAllRun;
    juce::Label mHeader;
    std::string mHelpText;
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
