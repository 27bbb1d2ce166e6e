/*
 * Holds the sample export rules read from its node and answers export, import and convert requests
 * by logging them. All three go through Record, which appends one line to mCalls and sets the
 * error text; the preset is left untouched.
 */
#include "Samples/SamplesManager.h"

#include "DeclarativeUI/SShared.h"

namespace Ondrel::WrapperLib {

// The rules are read once, here, so later edits of the node do not reach mRules.
SamplesManager::SamplesManager(const rapidxml::xml_node<char>& node, std::string name,
                               const JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrumentId)
    : PlaceholderAction(std::string(node.name(), node.name_size()), node, shared), mName(std::move(name)),
      mRules{instrumentId, SampleExportHelper::ReadParamNames(node)}
{
}

std::unique_ptr<SamplesManager> SamplesManager::Create(const rapidxml::xml_node<char>& node, const std::string& name,
                                                       const ParamNameToId& /*nameToId*/,
                                                       BaseController* /*controller*/,
                                                       JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                       uint32_t instrumentId, bool /*flag*/)
{
    return std::make_unique<SamplesManager>(node, name, shared, instrumentId);
}

// The instrument number comes from the rules passed in, not from mRules: exporting to "out" with
// rules of instrument 22 logs "export 22 out". Any text already in error is replaced.
void SamplesManager::Record(const char* what, const SampleExportHelper& rules, const std::string& where,
                            std::string& error)
{
    mCalls.push_back(std::string(what) + " " + std::to_string(rules.mInstrumentId) + " " + where);
    error = "sample files are not handled yet";
}

void SamplesManager::ExportPresetSamples(PresetData& /*preset*/, const std::string& destination,
                                         const SampleExportHelper& rules, std::string& error, bool /*flag*/)
{
    Record("export", rules, destination, error);
}

void SamplesManager::ImportPresetSamples(PresetData& /*preset*/, const std::string& source,
                                         const SampleExportHelper& rules, std::string& error, bool /*flag*/)
{
    Record("import", rules, source, error);
}

void SamplesManager::ConvertPresetSamplesForHardware(PresetData& /*preset*/, const std::string& destination,
                                                     const SampleExportHelper& rules, std::string& error)
{
    Record("convert", rules, destination, error);
}

} // namespace Ondrel::WrapperLib
