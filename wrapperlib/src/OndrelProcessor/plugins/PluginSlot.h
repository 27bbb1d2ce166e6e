#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace Ondrel::WrapperLib {

class PlugInHandler;

// A processor handler with what the plug-ins manager knows of it. Moved
// between slots, the engine cache and the collector, never copied; a moved-from
// record is empty.
struct PluginSlot {
    PluginSlot() = default;
    PluginSlot(PluginSlot&& other) noexcept;
    PluginSlot& operator=(PluginSlot&& other) noexcept;
    PluginSlot(const PluginSlot&) = delete;
    PluginSlot& operator=(const PluginSlot&) = delete;
    ~PluginSlot();

    // Destroys the handler; every field back to its empty value except the
    // sample rate and block size.
    void Empty();

    std::unique_ptr<PlugInHandler> mHandler;
    int32_t mProcessorId = -1;
    uint8_t mNeedsBinding = 1;
    float mSampleRate = 0.0f;
    std::optional<uint32_t> mMaxBlockSize;
};

} // namespace Ondrel::WrapperLib
