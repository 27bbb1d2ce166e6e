#pragma once

#include "Undo/IPresetUndoTarget.h"

namespace Ondrel::WrapperLib {

class BaseController;
class PresetManager;

// The undo history's preset side: the controller's preset manager keeps the
// presets around a load and loads a captured one back. Before the start-up
// made the manager (and after the shut-down) there is no preset browser, so
// nothing is captured.
class ControllerPresetUndoTarget : public IPresetUndoTarget {
public:
    explicit ControllerPresetUndoTarget(BaseController& controller) : mController(controller) {}

    std::string SavePresetDataToTmp(const PresetData& preset) override;
    bool LoadPresetFromPath(const std::string& path) override;
    void DeleteTmpPresetFolder() override;
    void MarkCurrentPresetModified(int part) override;
    bool HasPresetBrowser() const override;
    PresetData GetEditedPreset() const override;
    PresetData GetCurrentPreset() const override;
    bool IsCurrentPresetModified() const override;

private:
    // Throws std::runtime_error when the start-up has not made the manager.
    PresetManager& Manager() const;

    BaseController& mController;
};

} // namespace Ondrel::WrapperLib
