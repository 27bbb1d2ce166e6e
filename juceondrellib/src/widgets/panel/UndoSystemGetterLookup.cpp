/*
 * Walks from the generator to the preset manager to its undo getter; a null at one link makes the
 * following ones null, so the single check at the end reports a break anywhere in the chain.
 */
#include "widgets/panel/UndoSystemGetterLookup.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "Preset/manager/IPresetManager.h"

namespace Ondrel::JuceOndrelLib {

IUndoSystemGetter* FindUndoSystemGetter(DeclarativeUI::SShared& shared, const char* kind, const std::string& name)
{
    Ondrel::IPresetManager* presets = shared.mGenerator != nullptr ? shared.mGenerator->GetPresetManager() : nullptr;
    IUndoSystemGetter* getter = presets != nullptr ? presets->GetUndoSystemGetter() : nullptr;
    if (getter == nullptr)
        OLOG("gui", CLog::kError, "[", kind, "] ", name, " : no undo history to show");
    return getter;
}

} // namespace Ondrel::JuceOndrelLib
