#pragma once

#include <string>
#include <vector>

namespace Ondrel {

class PresetData;

// The preset manager's only access to the plug-in's parameter values. A
// context selector first says which parameters take part and how values
// are written; `recordSet` 1 names the load-target part records of an
// asynchronous load, any other value the live ones.
class IPresetParamWrapper {
public:
    // Write modes: through the setter (host and engine told), or stored into
    // the records with the mode as the listeners' change kind.
    static constexpr int kWriteStateRestore = 1;
    static constexpr int kWriteThroughSetter = 2;
    static constexpr int kWritePresetLoad = 4;

    virtual ~IPresetParamWrapper() = default;

    virtual void ClearContext() = 0;
    virtual void SelectContextStateRestore() = 0;
    virtual void SelectContextPresetLoad() = 0;
    virtual void SelectContextPresetSave() = 0;
    virtual void SelectContextPartCopy() = 0;
    virtual void SelectContextParameterList() = 0;
    virtual void PreparePresetRecord(PresetData& preset, int part, int recordSet) = 0;
    // The apply operations bring values saved by older versions up to date in
    // the preset itself before writing them.
    virtual void ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int recordSet) = 0;
    // Runs the plug-in's preset converter on the part; its answer (0: nothing changed).
    virtual int ApplyPartFromPreset(PresetData& preset, int part, int recordSet) = 0;
    virtual void ApplyDeferredParameter(const PresetData& preset, unsigned parameterId, int recordSet) = 0;
    virtual void StoreParameterInPreset(PresetData& preset, unsigned parameterId, int recordSet) = 0;
    virtual std::string GetParamName(unsigned parameterId) = 0;
    virtual std::string GetParamLabel(unsigned parameterId) = 0;
    // The child of a multi-child instrument the parameter belongs to.
    virtual int GetParamGroup(unsigned parameterId) = 0;
    virtual std::vector<unsigned> GetParamIds(int part, int recordSet) = 0;
    virtual bool ApplyPreset(PresetData& preset, int part, int recordSet) = 0;
    // The plug-in's version text for an instrument; empty when unknown.
    virtual std::string GetInstrumentVersion(int instrumentId) = 0;
    // The mode of the writes that follow (one of the write modes above).
    virtual void SetWriteMode(int writeMode) = 0;
    // Copies the current values of voice group `source` of the part (0-based)
    // into group `destination`; true unless the part has no parameters.
    virtual bool CopyGroup(int source, int destination, int part, int recordSet) = 0;

    // The ids of GetParamIds (part, recordSet) whose group is `group`, in order.
    std::vector<unsigned> FilterParamIds(int group, int part, int recordSet);
    // Applies the ids, then the part, then refreshes the preset's version
    // texts; nothing when part n's slot identity has no name or bank.
    void ApplyParameterList(const std::vector<unsigned>& ids, PresetData& preset, int part, int recordSet);
};

} // namespace Ondrel
