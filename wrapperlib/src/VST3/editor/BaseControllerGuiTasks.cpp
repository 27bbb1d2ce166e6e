// GUI work raised while no editor exists: queued, and run when the next editor view is created.
#include "VST3/controller/BaseController.h"

#include "log/CLog.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "ControllerEditorState.h"
#include "VST3/controller/ControllerLog.h"

#include <exception>
#include <utility>

namespace Ondrel::WrapperLib {

void BaseController::PostGuiTask(std::function<void(BaseController&)> task)
{
    Editor().guiTasks.push_back(std::move(task));
}

size_t BaseController::PendingGuiTaskCount() const
{
    return Editor().guiTasks.size();
}

void BaseController::RunGuiTasks()
{
    // Each task leaves the queue before it runs: an empty or failing one can
    // neither block the tasks behind it nor run twice, and a task it posts
    // runs in this pass.
    std::deque<std::function<void(BaseController&)>>& queue = Editor().guiTasks;
    while (!queue.empty()) {
        std::function<void(BaseController&)> task = std::move(queue.front());
        queue.pop_front();
        if (!task)
            continue;
        try {
            task(*this);
        } catch (const std::exception& error) {
            ControllerLog().LogArgs("gui", CLog::kError, "GUI task failed: ", error.what());
        } catch (...) {
            ControllerLog().LogArgs("gui", CLog::kError, "GUI task failed");
        }
    }
}

void BaseController::DisplayMissingFilePopup(const std::string& whatIsMissing)
{
    PostGuiTask([whatIsMissing](BaseController& controller) {
        PresetBrowserController& browser = controller.RequireBrowserController();
        if (JuceOndrelLib::IPresetBrowserPage* page = browser.GetBrowserComponent())
            page->DisplayMissingFilePopup(whatIsMissing);
    });
}

} // namespace Ondrel::WrapperLib
