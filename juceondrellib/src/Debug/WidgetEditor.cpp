/*
 * Wires the widget editor's two panels to the components of the tool GUI and switches between
 * them. InitAfterAllGUILoaded looks the parts up by name, creates and initialises both panels and
 * registers for clicks on the two buttons; onSmartComponentClicked then shows one panel and hides
 * the other. The panels get this object as owner, and FindToolComponent offers lookup by name in
 * the window's builder table.
 */
#include "Debug/WidgetEditor.h"

#include "log/CException.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetEditorCatalogPanel.h"
#include "Debug/WidgetEditorPanel.h"
#include "Debug/WidgetEditorWindow.h"
#include "basics/BasicUIBuilder.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilder.h"

namespace Ondrel::JuceOndrelLib::Debug {

WidgetEditor::WidgetEditor(WidgetEditorWindow* window, Ondrel::IPresetManager* presetManager)
    : SmartComponent("Widget Editor Panel"), mWindow(window), mPresetManager(presetManager)
{
    ISmartComponentListener::name = "Widget Editor Panel Listener";
}

WidgetEditor::~WidgetEditor()
{
    // The panels go while this object, their owner, is still a whole WidgetEditor, before its base
    // classes are taken down.
    mCatalogPanel.reset();
    mAdvancedPanel.reset();
}

DeclarativeUI::SmartComponent* WidgetEditor::FindToolComponent(const std::string& name) const
{
    // The table is read at each call, so the answer follows what is registered at that moment.
    DeclarativeUI::UIBuilder* builder = mWindow != nullptr ? mWindow->GetBuilder() : nullptr;
    if (builder == nullptr)
        return nullptr;
    const auto& components = builder->GetShared().mComponents;
    const auto found = components.find(name);
    return found != components.end() ? found->second : nullptr;
}

void WidgetEditor::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    const auto lookUp = [&shared](const std::string& name) -> DeclarativeUI::SmartComponent* {
        const auto found = shared.mComponents.find(name);
        return found != shared.mComponents.end() ? found->second : nullptr;
    };
    const std::pair<const char*, DeclarativeUI::SmartComponent*> parts[] = {
        {"open-templates-panel-button", lookUp("open-templates-panel-button")},
        {"open-advanced-editor-panel-button", lookUp("open-advanced-editor-panel-button")},
        {"advanced-editor-panel", lookUp("advanced-editor-panel")},
        {"catalog-panel", lookUp("catalog-panel")},
    };
    mTemplatesButton = parts[0].second;
    mAdvancedButton = parts[1].second;
    // The parts are checked under their names before the code below uses them; the two buttons are
    // dereferenced there without a further test.
    for (const auto& [name, component] : parts)
        WidgetEditorPanel::CheckComponent(component, name);

    mAdvancedPanel = std::make_unique<WidgetEditorAdvancedPanel>(mPresetManager, parts[2].second, this);
    mAdvancedPanel->Init();
    mCatalogPanel = std::make_unique<WidgetEditorCatalogPanel>(mPresetManager, parts[3].second, this);
    mCatalogPanel->Init();
    mTemplatesButton->AddListener(this);
    mAdvancedButton->AddListener(this);
    // Both panels are initialised by now; the editor opens on the catalogue.
    mCatalogPanel->Show(true);
    mAdvancedPanel->Show(false);
}

void WidgetEditor::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // The panels are null until InitAfterAllGUILoaded has made them; a click before that is
    // ignored.
    if (mCatalogPanel == nullptr || mAdvancedPanel == nullptr)
        return;
    if (component == mTemplatesButton) {
        mCatalogPanel->Show(true);
        mAdvancedPanel->Show(false);
    } else if (component == mAdvancedButton) {
        mAdvancedPanel->Show(true);
        mCatalogPanel->Show(false);
    }
}

} // namespace Ondrel::JuceOndrelLib::Debug
