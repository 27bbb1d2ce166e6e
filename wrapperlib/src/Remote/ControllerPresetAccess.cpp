#include "Remote/ControllerPresetAccess.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "OndrelProcessor/PlugInsManager.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "PresetManager/PresetManager.h"
#include "VST3/BaseController.h"
#include "VST3/ControllerAudioPath.h"

namespace Ondrel::WrapperLib {

ControllerPresetAccess::ControllerPresetAccess(BaseController& controller)
    : mController(controller)
{
}

IPresetManager* ControllerPresetAccess::PresetManager()
{
    return mController.GetPresetManager();
}

bool ControllerPresetAccess::IsSlotChangePending() const
{
    return mController.IsEngineChangePending();
}

bool ControllerPresetAccess::SetPresetTransitionKind(std::uint32_t kind)
{
    const ControllerAudioPath* audio = mController.GetAudioPath();
    PlugInsManager* manager = audio != nullptr ? audio->Manager() : nullptr;
    if (manager == nullptr)
        return false;
    manager->SetTransitionKind(kind);
    return true;
}

std::string ControllerPresetAccess::ListPresets(int mode, const std::string& bank, int instrument)
{
    IPresetManager* presets = PresetManager();
    if (presets == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    JuceOndrelLib::PresetBrowserController& browser = *presets->GetPresetBrowserController();
    std::string lines;
    for (const std::string& fullName : browser.GetInstrumentNames()) {
        std::uint32_t catalogueId = InstrumentCatalogue::GetIdFromFullName(fullName);
        if (catalogueId == 0)
            catalogueId = InstrumentCatalogue::GetIdFromName(fullName);
        const auto id = static_cast<int>(catalogueId);
        if (instrument != 0 && id != instrument)
            continue;
        for (const PresetDataId& preset : browser.GetPresetsByTypesAndPacks(2, bank, mode, "", id, "", {}, false))
            lines += "\"" + preset.name + "\" \"" + preset.bank + "\" \"" + fullName + "\"\n";
    }
    return lines;
}

} // namespace Ondrel::WrapperLib
