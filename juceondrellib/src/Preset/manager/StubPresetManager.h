#pragma once

#include "IPresetManager.h"

namespace Ondrel {

// The manager with every default, for the debug widget editor and tests; its
// sound-design mode and undo system can be set from outside.
class StubPresetManager : public IPresetManager {
public:
    StubPresetManager() : IPresetManager(std::make_unique<PresetLoader>()) {}

    bool IsSoundDesignMode() override { return mSoundDesignMode; }
    void SetSoundDesignMode(bool on) override { mSoundDesignMode = on; }
    IUndoSystem* GetUndoSystem() override { return mUndo; }
    void SetUndoSystem(IUndoSystem* undo) { mUndo = undo; }

private:
    bool mSoundDesignMode = false;
    IUndoSystem* mUndo = nullptr;
};

} // namespace Ondrel
