#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {

class PresetData;
class IPresetParamWrapper;

// TEMPORARY: the least of the preset loader that the manager needs (its
// request record and a synchronous apply) until the loader with its checks,
// conversions and worker thread is built.
class PresetLoader {
public:
    struct PresetToLoadInfo {
        std::string path;
        int part = 0;
        bool asynchronous = false;
        unsigned flags = 3;
    };

    virtual ~PresetLoader() = default;

    // TEMPORARY: requests are not queued yet.
    virtual void LoadPresetFromInfo(const PresetToLoadInfo& info);

    // Applies the preset to part `part` through the wrapper; false (logged)
    // for a preset without a bank or a name.
    static bool LoadPreset(PresetData& preset, int part, IPresetParamWrapper& wrapper, bool stateRestoring,
                           bool asynchronous);
};

} // namespace Ondrel
