/*
 * Moves handler records through the assignment alone: the move constructor starts from the member
 * defaults, and the assignment puts each source field back to its empty value.
 */
#include "PluginSlot.h"

#include "PlugInHandler.h"

#include <utility>

namespace Ondrel::WrapperLib {

PluginSlot::PluginSlot(PluginSlot&& other) noexcept
{
    *this = std::move(other);
}

PluginSlot& PluginSlot::operator=(PluginSlot&& other) noexcept
{
    if (this != &other) {
        // A handler this record still owned is destroyed here, on the calling thread.
        mHandler = std::move(other.mHandler);
        mProcessorId = std::exchange(other.mProcessorId, -1);
        mNeedsBinding = std::exchange(other.mNeedsBinding, uint8_t{1});
        mSampleRate = std::exchange(other.mSampleRate, 0.0f);
        mMaxBlockSize = std::exchange(other.mMaxBlockSize, std::nullopt);
    }
    return *this;
}

PluginSlot::~PluginSlot() = default;

void PluginSlot::Empty()
{
    mHandler.reset();
    mProcessorId = -1;
    mNeedsBinding = 1;
}

} // namespace Ondrel::WrapperLib
