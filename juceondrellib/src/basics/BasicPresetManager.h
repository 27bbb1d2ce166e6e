#pragma once

#include "threads/CSingleton.h"
#include "Preset/manager/IPresetManager.h"

namespace Ondrel::JuceOndrelLib {

// The preset manager of the developer tools' own GUIs: the interface's
// defaults, a preset wrapper over the substitute descriptions, and never the
// plug-in behind it. Shared by every open tool GUI of the process; it lives
// while a reference is held (BasicUIBuilder holds one).
class BasicPresetManager : public IPresetManager, public CRefCountedSingleton<BasicPresetManager> {
public:
    ~BasicPresetManager() override;

    bool IsSoundDesignMode() override { return mSoundDesignMode; }

private:
    friend class CSingleton<BasicPresetManager>;
    BasicPresetManager();

    bool mSoundDesignMode = false;
};

} // namespace Ondrel::JuceOndrelLib
