#include "ResultListFill.h"

#include <charconv>

#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SoundDesignerModeController.h"
#include "TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

bool ResultListFill::MakeRow(SoundDesignerModeController& controller, const PresetDataId& listed,
                             const std::string& path, PresetResultRow& row)
{
    std::string keyText;
    {
        const TaskMessageLock lock(controller);
        if (!lock.IsHeld())
            return false;
        keyText = controller.RequireBrowserController().GetModel().GetPresetKeyFromPath(path);
    }
    int key = 0;
    const char* end = keyText.data() + keyText.size();
    const auto [stop, error] = std::from_chars(keyText.data(), end, key);
    if (keyText.empty() || error != std::errc() || stop != end)
        return false;
    row = PresetResultRow();
    row.identity = listed;
    row.key = key;
    row.filePath = path;
    return true;
}

void ResultListFill::ReplaceRows(SoundDesignerModeController& controller, std::vector<PresetResultRow> rows)
{
    PresetBrowserController& browser = controller.RequireBrowserController();
    PresetBrowserModel& model = browser.GetModel();
    const std::size_t count = rows.size();
    model.ResultRows() = std::move(rows);
    model.SelectedRows().clear();
    model.SetPendingRow(-1);
    controller.SetStatus(std::to_string(count) + " presets match. See the result list", Success);
    controller.RequireBrowserController().filterPresetList(false, false);
    if (IPresetBrowserPage* page = browser.GetBrowserComponent())
    {
        page->RefreshResultList(false);
        page->SelectResultRow(-1, false);
    }
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
