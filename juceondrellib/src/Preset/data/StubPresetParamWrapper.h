#pragma once

#include <map>
#include <string>
#include <vector>

#include "IPresetParamWrapper.h"

namespace Ondrel {

// A wrapper over a table of named parameters held in memory, for the debug
// widget editor and tests: values go in and out of preset records by name,
// the context selectors are recorded and do nothing else.
class StubPresetParamWrapper : public IPresetParamWrapper {
public:
    struct Parameter {
        std::string name;
        int group = 0;
        float value = 0.0F;
    };

    // Parameter ids are the table's indexes.
    std::vector<Parameter>& Parameters() { return mParameters; }
    void SetInstrumentVersion(int instrumentId, std::string version) { mVersions[instrumentId] = std::move(version); }
    const std::string& LastContext() const { return mContext; }

    void ClearContext() override { mContext.clear(); }
    void SelectContextStateRestore() override { mContext = "StateRestore"; }
    void SelectContextPresetLoad() override { mContext = "PresetLoad"; }
    void SelectContextPresetSave() override { mContext = "PresetSave"; }
    void SelectContextPartCopy() override { mContext = "PartCopy"; }
    void SelectContextParameterList() override { mContext = "ParameterList"; }
    void PreparePresetRecord(PresetData& preset, int part, int recordSet) override;
    void ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int recordSet) override;
    int ApplyPartFromPreset(PresetData&, int, int) override { return 0; }
    void ApplyDeferredParameter(const PresetData&, unsigned, int) override {}
    void StoreParameterInPreset(PresetData& preset, unsigned parameterId, int recordSet) override;
    std::string GetParamName(unsigned parameterId) override;
    std::string GetParamLabel(unsigned parameterId) override { return GetParamName(parameterId); }
    int GetParamGroup(unsigned parameterId) override;
    std::vector<unsigned> GetParamIds(int part, int recordSet) override;
    bool ApplyPreset(PresetData& preset, int part, int recordSet) override;
    std::string GetInstrumentVersion(int instrumentId) override;
    // Recorded as "SetWriteMode <mode>" and "CopyGroup <source> <destination> <part>".
    void SetWriteMode(int writeMode) override;
    bool CopyGroup(int source, int destination, int part, int recordSet) override;
    std::vector<std::string>& Calls() { return mCalls; }

private:
    std::vector<std::string> mCalls;
    std::vector<Parameter> mParameters;
    std::map<int, std::string> mVersions;
    std::string mContext;
};

} // namespace Ondrel
