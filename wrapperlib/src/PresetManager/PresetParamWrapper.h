#pragma once

#include "Preset/data/IPresetParamWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::WrapperLib {

class BaseController;
class ParameterDescriptors;
struct ParameterDescriptor;

// The bridge between preset records (values by key) and the controller's
// parameters (values by id): writes a preset into one part or every part,
// reads parameters back into a preset, chooses the descriptor categories that
// take part, and brings values saved by older instrument versions up to date.
class PresetParamWrapper : public IPresetParamWrapper {
public:
    // The low bits of the descriptor flag word that are categories.
    static constexpr uint32_t kCategoryBits = (1u << 19) - 1;

    PresetParamWrapper(IPresetManager* manager, BaseController* controller);

    uint32_t GetCategoryMask() const { return mCategoryMask & kCategoryBits; }
    int GetWriteMode() const { return mWriteMode; }

    void ClearContext() override;
    void SelectContextStateRestore() override;
    void SelectContextPresetLoad() override;
    void SelectContextPresetSave() override;
    void SelectContextPartCopy() override;
    void SelectContextParameterList() override;
    void PreparePresetRecord(PresetData& preset, int part, int recordSet) override;
    void ApplyParameterFromPreset(PresetData& preset, unsigned parameterId, int recordSet) override;
    int ApplyPartFromPreset(PresetData& preset, int part, int recordSet) override;
    void ApplyDeferredParameter(const PresetData& preset, unsigned parameterId, int recordSet) override;
    void StoreParameterInPreset(PresetData& preset, unsigned parameterId, int recordSet) override;
    std::string GetParamName(unsigned parameterId) override;
    std::string GetParamLabel(unsigned parameterId) override;
    int GetParamGroup(unsigned parameterId) override;
    std::vector<unsigned> GetParamIds(int part, int recordSet) override;
    bool ApplyPreset(PresetData& preset, int part, int recordSet) override;
    std::string GetInstrumentVersion(int instrumentId) override;
    void SetWriteMode(int writeMode) override { mWriteMode = writeMode; }
    // A parameter of group g (0-based) carries g + 1 as the first number of its
    // name; its counterpart in the destination carries the destination's.
    bool CopyGroup(int source, int destination, int part, int recordSet) override;
    // name with its first number (source + 1) replaced by destination + 1; empty when name is not of source.
    static std::string RenameGroup(const std::string& name, int source, int destination);

    // The preset key of a part's parameter: the part's key prefix and the name.
    static std::string KeyOf(const std::string& name, uint32_t part);

private:
    void Select(uint32_t mask, int writeMode);
    uint32_t InstrumentOf(uint32_t part, int recordSet) const;
    const ParameterDescriptors* DescriptorsOf(uint32_t part, int recordSet) const;
    // The descriptor of id in its part's instrument; the default one (logged)
    // for a part beyond the controller's.
    const ParameterDescriptor& DescriptorOf(uint32_t id, int recordSet) const;
    // Whether the descriptor takes part under the current mask.
    bool IsSelected(const ParameterDescriptor& descriptor) const;
    // Calls visit (id, descriptor) for every descriptor of the part's
    // instrument, internal ones first, in descriptor order.
    template <typename Visit>
    void ForEachDescriptor(uint32_t part, int recordSet, Visit&& visit) const;
    // The parts ApplyPreset visits: the part, or for part 0 every part with an instrument.
    std::vector<uint32_t> VisitedParts(uint32_t part, int recordSet) const;
    void ConvertPart(PresetData& preset, uint32_t part, int recordSet) const;
    void WriteValue(const PresetData& preset, const ParameterDescriptor& descriptor, uint32_t id, int recordSet);

    IPresetManager* mManager;
    BaseController* mController;
    uint32_t mCategoryMask = 0;
    int mWriteMode = kWritePresetLoad;
};

} // namespace Ondrel::WrapperLib
