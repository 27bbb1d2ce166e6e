#pragma once

#include "Actions/PlaceholderAction.h"
#include "Samples/SampleExportHelper.h"

#include <string>
#include <vector>

namespace Ondrel {
class PresetData;
}

namespace Ondrel::WrapperLib {

// TEMPORARY: a part's samples manager until the samples subsystem brings it:
// it keeps the instrument and the export rules its node declares, and records
// the export, import and hardware conversions it is asked for (copying and
// rewriting sample files comes with the subsystem). Every operation reports
// an error text, which callers must not pass on.
class SamplesManager : public PlaceholderAction {
public:
    SamplesManager(const rapidxml::xml_node<char>& node, std::string name,
                   const JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrumentId);
    static std::unique_ptr<SamplesManager> Create(const rapidxml::xml_node<char>& node, const std::string& name,
                                                  const ParamNameToId& nameToId, BaseController* controller,
                                                  JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                  uint32_t instrumentId, bool flag);

    static SampleExportHelper GetSampleParamNames(const SamplesManager& manager) { return manager.mRules; }
    void ExportPresetSamples(PresetData& preset, const std::string& destination, const SampleExportHelper& rules,
                             std::string& error, bool flag);
    void ImportPresetSamples(PresetData& preset, const std::string& source, const SampleExportHelper& rules,
                             std::string& error, bool flag);
    void ConvertPresetSamplesForHardware(PresetData& preset, const std::string& destination,
                                         const SampleExportHelper& rules, std::string& error);

    const std::string& GetName() const { return mName; }
    uint32_t GetInstrumentId() const { return mRules.mInstrumentId; }
    // "export <instrument> <destination>", "import ...", "convert ..." in call order.
    const std::vector<std::string>& GetRecordedCalls() const { return mCalls; }

private:
    void Record(const char* what, const SampleExportHelper& rules, const std::string& where, std::string& error);

    std::string mName;
    SampleExportHelper mRules;
    std::vector<std::string> mCalls;
};

} // namespace Ondrel::WrapperLib
