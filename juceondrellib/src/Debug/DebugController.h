#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {
class Button;
namespace DeclarativeUI {
class BaseView;
}
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::Debug {

class LogLevelEditor;
class SmartComponentMover;
class SmartComponentParamEditor;
class WidgetEditorLauncher;
class WidgetEditorWindow;

// The content of the debug tool window: listens to every named component of
// the plug-in GUI (the UI builder registers it), selects one by Alt-click
// (red overlay) for the component mover and the parameter editor, changes log
// levels, shows repaint zones and rebuilds the GUI from its XML files. Plain
// clicks are left to the GUI. Message thread.
class DebugController : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::SmartComponent,
                        public juce::Timer {
public:
    static constexpr const char* kRebuildButtonName = "Rebuild_Button";
    static constexpr int kDeselectDelayMs = 20;
    static constexpr juce::uint32 kButtonOnColour = 0xFF00BCFA;

    DebugController(Ondrel::IPresetManager* presetManager, bool openWidgetEditor);
    ~DebugController() override;

    // Opens the widget editor window unless it is open already; a tool GUI that does not build
    // leaves none open (logged), and a later request tries again.
    void OpenWidgetEditor();
    WidgetEditorWindow* GetWidgetEditorWindow() const;

    // The root view of the GUI (the UI builder sets it with its listener).
    void SetView(DeclarativeUI::BaseView* view) { mBaseView = view; }
    DeclarativeUI::BaseView* GetView() const { return mBaseView; }
    DeclarativeUI::SmartComponent* GetSelectedComponent() const { return mSelectedComponent; }
    Ondrel::IPresetManager* GetPresetManager() const { return mPresetManager; }

    // Ends the selection: overlay off, both editors detached.
    void DeselectComponent();

    // A button of the debug tools' look, listened to by listener, shown in parent; a toggle
    // button keeps its state between clicks, the others are on only while pressed.
    static std::unique_ptr<Button> CreateButton(juce::Component& parent, DeclarativeUI::ISmartComponentListener* listener,
                                                const std::string& name, const std::string& text, bool toggle = false);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void LayoutChildren() override;
    void timerCallback() override;

    SmartComponentMover& Mover() { return *mComponentMover; }
    SmartComponentParamEditor& ParamEditor() { return *mComponentParamEditor; }
    LogLevelEditor& LogLevels() { return *mLogLevelEditor; }
    Button& RebuildButton() { return *mRebuildButton; }
    Button& DebugRepaintButton() { return *mDebugRepaintButton; }
    Button& WidgetEditorButton() { return *mWidgetEditorButton; }

private:
    void Rebuild();
    void SetRepaintZones(bool on);
    void Select(DeclarativeUI::SmartComponent& component);
    void DetachEditors();
    // An Alt-clicked component is shown in the open widget editor's advanced panel.
    void ShowInWidgetEditor(const DeclarativeUI::SmartComponent& component);

    DeclarativeUI::SmartComponent* mSelectedComponent = nullptr;
    DeclarativeUI::BaseView* mBaseView = nullptr;
    std::unique_ptr<SmartComponentMover> mComponentMover;
    std::unique_ptr<SmartComponentParamEditor> mComponentParamEditor;
    std::unique_ptr<LogLevelEditor> mLogLevelEditor;
    std::unique_ptr<Button> mRebuildButton;
    std::unique_ptr<Button> mDebugRepaintButton;
    std::unique_ptr<Button> mWidgetEditorButton;
    Ondrel::IPresetManager* mPresetManager = nullptr;
    std::unique_ptr<WidgetEditorLauncher> mWidgetEditor;
};

} // namespace Ondrel::JuceOndrelLib::Debug
