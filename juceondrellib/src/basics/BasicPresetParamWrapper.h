#pragma once

#include "Preset/data/IPresetParamWrapper.h"

namespace Ondrel::JuceOndrelLib {

class BasicPresetManager;

// The preset parameter wrapper of the substitute preset manager: presets
// read and write the substitute descriptions, never the plug-in's values.
class BasicPresetParamWrapper : public IPresetParamWrapper {
public:
    explicit BasicPresetParamWrapper(BasicPresetManager* presetManager) : mPresetManager(presetManager) {}

    void ClearContext() override {}
    void SelectContextStateRestore() override {}
    void SelectContextPresetLoad() override {}
    void SelectContextPresetSave() override {}
    void SelectContextPartCopy() override {}
    void SelectContextParameterList() override {}
    void PreparePresetRecord(PresetData& /*preset*/, int /*part*/, int /*recordSet*/) override {}
    int ApplyPartFromPreset(PresetData& /*preset*/, int /*part*/, int /*recordSet*/) override { return 0; }
    void ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int /*recordSet*/) override
    {
        ReadParameter(preset, parameterId);
    }
    void ApplyDeferredParameter(const PresetData& preset, unsigned parameterId, int /*recordSet*/) override
    {
        ReadParameter(preset, parameterId);
    }
    void StoreParameterInPreset(PresetData& preset, unsigned parameterId, int /*recordSet*/) override
    {
        WriteParameter(preset, parameterId);
    }
    std::string GetParamName(unsigned parameterId) override;
    std::string GetParamLabel(unsigned parameterId) override;
    int GetParamGroup(unsigned parameterId) override;
    std::vector<unsigned> GetParamIds(int part, int recordSet) override;
    bool ApplyPreset(PresetData& /*preset*/, int /*part*/, int /*recordSet*/) override { return false; }
    std::string GetInstrumentVersion(int instrumentId) override;
    void SetWriteMode(int /*writeMode*/) override {}
    bool CopyGroup(int /*source*/, int /*destination*/, int /*part*/, int /*recordSet*/) override { return false; }

    // The preset's text (else float) value under the parameter's name goes
    // into its table entry; nothing without an entry. Nobody is notified.
    void ReadParameter(const PresetData& preset, unsigned parameterId);
    // The description's data as text, or its value as float, under its name.
    void WriteParameter(PresetData& preset, unsigned parameterId);

    BasicPresetManager* GetPresetManager() const { return mPresetManager; }

private:
    BasicPresetManager* mPresetManager;
};

} // namespace Ondrel::JuceOndrelLib
