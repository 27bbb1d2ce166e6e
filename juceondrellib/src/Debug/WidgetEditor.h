#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <memory>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib::Debug {

class WidgetEditorAdvancedPanel;
class WidgetEditorCatalogPanel;
class WidgetEditorWindow;

// The content of the widget editor window, built from the tool GUI: it finds
// its named parts once the GUI is built and switches between the template
// catalogue and the advanced panel; exactly one of them is open at a time.
class WidgetEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    WidgetEditor(WidgetEditorWindow* window, Ondrel::IPresetManager* presetManager);
    ~WidgetEditor() override;

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;

    // The tool GUI's component of that name (the window's builder's table); null without one.
    DeclarativeUI::SmartComponent* FindToolComponent(const std::string& name) const;
    WidgetEditorAdvancedPanel* GetAdvancedPanel() const { return mAdvancedPanel.get(); }
    WidgetEditorCatalogPanel* GetCatalogPanel() const { return mCatalogPanel.get(); }
    DeclarativeUI::SmartComponent* GetTemplatesButton() const { return mTemplatesButton; }
    DeclarativeUI::SmartComponent* GetAdvancedButton() const { return mAdvancedButton; }
    WidgetEditorWindow* GetWindow() const { return mWindow; }

private:
    DeclarativeUI::SmartComponent* mTemplatesButton = nullptr;
    DeclarativeUI::SmartComponent* mAdvancedButton = nullptr;
    std::unique_ptr<WidgetEditorAdvancedPanel> mAdvancedPanel;
    std::unique_ptr<WidgetEditorCatalogPanel> mCatalogPanel;
    WidgetEditorWindow* mWindow;
    Ondrel::IPresetManager* mPresetManager;
};

} // namespace Ondrel::JuceOndrelLib::Debug
