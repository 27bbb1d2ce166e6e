#pragma once

#include "Preset/data/PresetData.h"

#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The description of a drag of presets.
inline constexpr const char* kPresetDragDescription = "ROW_PRESET_DRAG";

// A preset being dragged, with the file it was read from.
struct DraggedPreset {
    PresetData preset;
    std::string path;
};

// What every component that presets can be dragged from offers the drop
// targets. A source may hand its presets over once, cached when the drag
// started. Message thread only.
class IPresetDragSource {
public:
    virtual ~IPresetDragSource() = default;
    // The file of the one dragged preset; empty when there is none.
    virtual std::string GetDraggedPresetPath() const { return {}; }
    virtual std::vector<DraggedPreset> GetDraggedPresets() = 0;
    virtual int GetNumDraggedPresets() const = 0;

    // The cached presets (emptying the cache) when the cache is in use, else GetDraggedPresets.
    std::vector<DraggedPreset> TakeDraggedPresets();
    // How many presets the drag carries, from the cache when it is in use.
    int CountDraggedPresets() const;
    // Runs the stored drag-ended callback once, later on the message thread.
    void DragEnded();

    std::function<void()> mDragEndedCallback;
    std::vector<DraggedPreset> mCachedPresets;
    bool mUseCachedPresets = false;
};

} // namespace Ondrel::JuceOndrelLib
