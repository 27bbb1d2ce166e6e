#include "Debug/WidgetEditorLauncher.h"

#include "Debug/WidgetEditorWindow.h"

namespace Ondrel::JuceOndrelLib::Debug {

WidgetEditorLauncher::WidgetEditorLauncher() = default;

WidgetEditorLauncher::~WidgetEditorLauncher() = default;

bool WidgetEditorLauncher::Open(Ondrel::IPresetManager* presetManager)
{
    if (mWindow != nullptr)
        return true;
    auto window = std::make_unique<WidgetEditorWindow>(presetManager);
    if (!window->BuildContent())
        return false;
    mWindow = std::move(window);
    mWindow->SetOnClose([this] { Close(); });
    return true;
}

void WidgetEditorLauncher::Close()
{
    // Also the window's close callback: nothing of the window runs after it.
    mWindow.reset();
}

} // namespace Ondrel::JuceOndrelLib::Debug
