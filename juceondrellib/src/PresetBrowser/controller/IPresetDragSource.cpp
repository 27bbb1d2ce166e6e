#include "IPresetDragSource.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace Ondrel::JuceOndrelLib {

std::vector<DraggedPreset> IPresetDragSource::TakeDraggedPresets()
{
    if (!mUseCachedPresets)
        return GetDraggedPresets();
    mUseCachedPresets = false;
    return std::exchange(mCachedPresets, {});
}

int IPresetDragSource::CountDraggedPresets() const
{
    return mUseCachedPresets ? static_cast<int>(mCachedPresets.size()) : GetNumDraggedPresets();
}

void IPresetDragSource::DragEnded()
{
    // The callback is moved into the task: the source may be gone when it runs.
    std::function<void()> callback = std::exchange(mDragEndedCallback, {});
    if (!callback)
        return;
    juce::MessageManager::callAsync([callback = std::move(callback)] { callback(); });
}

} // namespace Ondrel::JuceOndrelLib
