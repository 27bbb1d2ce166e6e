#include "Debug/DebugController.h"

#include "Debug/WidgetEditorLauncher.h"
#include "DeclarativeUI/BaseView.h"
#include "DeclarativeUI/UIBuilder.h"

#include <map>

namespace Ondrel::JuceOndrelLib::Debug {

namespace {

// The widget editor of each debug controller (message thread only).
std::map<const DebugController*, WidgetEditorLauncher>& Launchers()
{
    static std::map<const DebugController*, WidgetEditorLauncher> launchers;
    return launchers;
}

} // namespace

void DebugController::OpenWidgetEditor()
{
    DeclarativeUI::BaseView* view = GetView();
    Ondrel::IPresetManager* presets =
        view != nullptr && view->mBuilder != nullptr ? view->mBuilder->GetPresetManager() : nullptr;
    Launchers()[this].Open(presets);
}

} // namespace Ondrel::JuceOndrelLib::Debug
