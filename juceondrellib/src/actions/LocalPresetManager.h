#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// Small presets of groups of parameters (its targets): factory presets in
// one folder, user presets in another, one file per preset, sub-folders
// listed as "sub/name".
// TEMPORARY: the least manager its browsers need (the two lists, the error
// code, load, save, remove, the loaded names and the GUI-handler link) over
// a plain "index=value" file per preset, written through the callbacks it is
// given; the parameter-state actions replace it with the real manager.
// Preset files are outside input: sizes, line counts, sub-folder depth and
// list lengths are bounded, and names never leave the preset folders.
class LocalPresetManager {
public:
    // A component that shows the manager: linked by the manager, told about name changes.
    class GuiHandler {
    public:
        virtual ~GuiHandler();
        virtual void OnPresetNameChanged(int /*target*/, const std::string& /*name*/) {}
        LocalPresetManager* mManager = nullptr;
    };

    // The parameters of one target and the optional parameter that holds its preset name.
    struct Target {
        std::vector<int> parameterIds;
        int nameParameterId = -1;
    };
    // How the manager reaches parameter values.
    struct ParameterAccess {
        std::function<float(int)> read;
        std::function<void(int, float)> write;
        std::function<void(int, const std::string&)> writeName;
    };

    static constexpr const char* kExtension = ".lpreset";
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr std::size_t kMaxPresetsPerList = 2048;

    LocalPresetManager(std::string factoryFolder, std::string userFolder, std::vector<Target> targets,
                       ParameterAccess access);
    ~LocalPresetManager();
    LocalPresetManager(const LocalPresetManager&) = delete;
    LocalPresetManager& operator=(const LocalPresetManager&) = delete;

    const std::vector<std::string>& GetFactoryPresets() const { return mFactory; }
    const std::vector<std::string>& GetUserPresets() const { return mUser; }
    // 0 after a successful operation, else the code (1 to 10) of the last failure.
    int GetErrorCode() const { return mErrorCode; }

    void RefreshPresetList();
    std::string GetLoadedPresetName(int target) const;
    void SetLoadedPresetName(int target, const std::string& name);
    std::string GetPresetNameFromIdx(int index);
    bool LoadPreset(int index, int target);
    bool SavePreset(const std::string& name, int target, bool failIfExists);
    bool RemovePreset(int index);

    // Links a handler (it stores this manager); unlinked when either goes.
    void LinkHandler(GuiHandler* handler);
    void UnlinkHandler(GuiHandler* handler);
    // The name parameter of a target changed: stored (cut at the first NUL) and told to every handler.
    void OnNameParameterChanged(int target, const std::string& bytes);

private:
    std::string PathOf(int index) const;
    bool ValidTarget(int target) const;
    bool Fail(int code);

    std::string mFactoryFolder;
    std::string mUserFolder;
    std::vector<Target> mTargets;
    ParameterAccess mAccess;
    std::vector<std::string> mFactory;
    std::vector<std::string> mUser;
    std::vector<std::string> mLoadedNames;
    std::vector<GuiHandler*> mHandlers;
    int mErrorCode = 0;
    bool mLoading = false;
};

} // namespace Ondrel::JuceOndrelLib
