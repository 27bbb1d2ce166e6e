#pragma once

#include <string>
#include <vector>

#include "PresetBrowser/database/queries/PresetResultRow.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

class SoundDesignerModeController;

// The preset browser's result list as the tool's filters fill it: their
// matches replace the rows, under the message-manager lock, and the open
// page shows them without a new query.
class ResultListFill {
public:
    // The row of a listed preset; false when its path has no database row
    // (no key, so it cannot be listed).
    static bool MakeRow(SoundDesignerModeController& controller, const PresetDataId& listed,
                        const std::string& path, PresetResultRow& row);
    // The caller holds the message-manager lock.
    static void ReplaceRows(SoundDesignerModeController& controller, std::vector<PresetResultRow> rows);
};

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
