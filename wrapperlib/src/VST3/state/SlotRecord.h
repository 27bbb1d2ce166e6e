#pragma once

#include "Actions/EngineCache.h"
#include "Actions/IParamAction.h"
#include "Actions/PolyLimiter.h"
#include "Actions/PresetParametersLock.h"
#include "Params/InternalParam.h"
#include "Params/Preferences.h"
#include "Params/VstParam.h"
#include "Actions/SamplesManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

class JucedUIBuilder;
// Deletes a slot's UI builder where its type is complete.
struct UIBuilderDeleter {
    void operator()(JucedUIBuilder* builder) const;
};

// One engine slot (part) of a slot table. The engine transition words shared
// with the audio thread live with the audio path (EngineSlotWords).
struct SlotRecord {
    uint32_t mInstrumentId = 0; // 0: empty slot
    std::string mInstrumentUI;
    // The folder the preference store was given (its file is tmp/plugin.pref.xml beside it).
    std::string mPreferencesFolder;
    Preferences mPreferences;
    std::vector<InternalParam> mInternalParameters;
    // Host-visible parameters of parts 1 and 2; the host never sees them.
    std::vector<std::unique_ptr<VstParam>> mSlotHostParameters;
    // Set while the slot's GUI is built: the controller is busy meanwhile.
    bool mGuiLoading = false;
    // Set by the slot's last reload: its instrument changed (always in engine-cache mode),
    // and its view must be built again.
    bool mInstrumentChanged = false;
    bool mViewChanged = false;
    // What the part's actions file built, in file order within each list.
    std::vector<std::unique_ptr<IParamAction>> mActions;
    std::vector<std::unique_ptr<PresetParametersLock>> mPresetLocks;
    std::vector<std::unique_ptr<IParamAction>> mLinkedParams;
    std::unique_ptr<SamplesManager> mSamplesManager;
    std::unique_ptr<PolyLimiter> mPolyLimiter;
    std::unique_ptr<EngineCache> mEngineCache;
    // The builder of the slot's GUI (slot 0's main GUI, a part's view); none before an editor.
    std::unique_ptr<JucedUIBuilder, UIBuilderDeleter> mUIBuilder;

    // Drops what the actions file built, newest first in each list: later actions may refer to earlier ones.
    void ReleaseActions()
    {
        const auto drop = [](auto& list) {
            while (!list.empty())
                list.pop_back();
        };
        drop(mActions);
        drop(mPresetLocks);
        drop(mLinkedParams);
    }
};

} // namespace Ondrel::WrapperLib
