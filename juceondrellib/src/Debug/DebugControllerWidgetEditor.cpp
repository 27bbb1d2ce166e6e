/*
 * Connects the controller to the widget editor: the launcher opens the window with the
 * controller's preset manager, and an Alt-clicked component is passed on to the advanced panel by
 * name.
 */
#include "Debug/DebugController.h"

#include "Debug/WidgetEditor.h"
#include "Debug/WidgetEditorAdvancedPanel.h"
#include "Debug/WidgetEditorLauncher.h"
#include "Debug/WidgetEditorWindow.h"

namespace Ondrel::JuceOndrelLib::Debug {

void DebugController::OpenWidgetEditor()
{
    mWidgetEditor->Open(mPresetManager);
}

WidgetEditorWindow* DebugController::GetWidgetEditorWindow() const
{
    return mWidgetEditor->GetWindow();
}

void DebugController::ShowInWidgetEditor(const DeclarativeUI::SmartComponent& component)
{
    // Showing needs the window, its editor and its advanced panel; when one is missing the click
    // only selects.
    WidgetEditorWindow* window = mWidgetEditor->GetWindow();
    if (window == nullptr || window->GetEditor() == nullptr)
        return;
    WidgetEditorAdvancedPanel* panel = window->GetEditor()->GetAdvancedPanel();
    if (panel == nullptr)
        return;
    panel->LoadComponent(component.getName().toStdString());
    if (DeclarativeUI::SmartComponent* shown = panel->GetPanelComponent())
        shown->repaint();
}

} // namespace Ondrel::JuceOndrelLib::Debug
