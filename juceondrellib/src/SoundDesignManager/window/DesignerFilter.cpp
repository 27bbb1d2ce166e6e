#include "DesignerFilter.h"

#include <vector>

#include "SoundDesignManager/exports/PresetBatchEdit.h"
#include "ResultListFill.h"
#include "SoundDesignerModeController.h"
#include "TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

void DesignerFilter::FilterPresetsByDesigner(SoundDesignerModeController& controller, const std::string& designer)
{
    controller.SetStatus("Filtering all the presets with sound designer " + designer, Warning);
    controller.RequireBrowserController();
    const bool all = designer == kAll;
    std::vector<PresetResultRow> rows;
    for (const PresetDataId& listed : controller.GetAllPresets()) {
        if (!all && listed.soundDesigner != designer)
            continue;
        PresetResultRow row;
        if (ResultListFill::MakeRow(controller, listed, PresetBatchEdit::ListedPresetPath(controller, listed), row))
            rows.push_back(std::move(row));
    }
    // Look-ups given up for a cancel found nothing: no result to show.
    if (controller.IsCancelRequested())
        return;
    if (rows.empty()) {
        controller.SetStatus("No preset match", Warning);
        return;
    }
    const TaskMessageLock lock(controller);
    if (lock.IsHeld())
        ResultListFill::ReplaceRows(controller, std::move(rows));
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
