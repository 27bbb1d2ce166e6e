#pragma once

#include "DeclarativeUI/views/ViewComp.h"

#include <climits>
#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

class JucedBaseView;
class SizeUpdaterTimer;

// The root of the editor's GUI ("JUCED_VIEW_COMP"): the view component the UI
// builder fills, installed in the editor's base view. It offers the GUI XML
// the editor's signals and slots (zoom, about box, audio settings, automatic
// mapping, search, optimal size), turns the arrow keys into signals, and keeps
// its height within the display that shows it. Message thread only.
class JucedViewComp : public JuceOndrelLib::DeclarativeUI::ViewComp {
public:
    static constexpr const char* kName = "JUCED_VIEW_COMP";
    // Sizes in design pixels.
    static constexpr int kMinimumAvailableHeight = 1150;
    static constexpr int kNksMinimumHeight = 500;
    static constexpr int kNksBottomMargin = 13;
    static constexpr int kUnlimitedHeight = INT_MAX;
    static constexpr int kLogicHostKind = 7;

    JucedViewComp();
    ~JucedViewComp() override;

    // Installs the base view; an editor's base view gets a size updater.
    void SetBaseView(JuceOndrelLib::DeclarativeUI::BaseView* baseView);
    void SetGuiVariation(const std::string& name);

    bool keyPressed(const juce::KeyPress& key) override;
    void InheritContextFromParent() override;
    void LayoutChildren() override;
    int GetSpaceBelowOnDisplay() const override;
    // The editor's form of fitting the base view: it then tells the host.
    void ResizeBaseViewToFit() override;

    // The periodic size update (the size updater's timer 0).
    void UpdateSize();
    // The height last asked for, or the current one when none was asked.
    int RequestedHeight() const;

    // Signals the controller and the editor emit.
    void EmitCurrentGuiBuildInvalid();
    void EmitCurrentSlotEdited(int slot);
    void EmitSlotLoaded();
    void EmitKeyPressedEchap();
    void EmitSetAudioSettingsEnabled(int enabled);
    void EmitGuiLoaded();

    JucedBaseView* GetEditorView() const;
    SizeUpdaterTimer* GetSizeUpdater() const { return mSizeUpdater.get(); }
    bool mApplyAvailableHeight = false;
    bool mRepaintEveryTick = false;

private:
    struct SignalSet;
    bool IsNksHost() const;
    void RegisterSignalsAndSlots();

    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
    std::unique_ptr<SignalSet> mSignals;
    int mLastAvailableHeight = kUnlimitedHeight;
    float mLastDisplayScale = 0.0f;
    bool mCanOptimizeSize = false;
};

} // namespace Ondrel::WrapperLib
