#pragma once

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::WrapperLib {

// TEMPORARY: the sample export rules of an instrument (which parameters hold
// sample paths) until the samples subsystem brings the full record (extensions,
// folders and further settings).
struct SampleExportHelper {
    uint32_t mInstrumentId = 0;
    std::vector<std::string> mSampleParamNames;

    // The rules an actions file declares: its first "samplesmanager" element's
    // "sample_params" (comma-separated); none without such an element.
    static std::optional<SampleExportHelper> GetSampleExportHelperFromXML(
        const std::string& path, const rapidxml::xml_node<char>* root,
        JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrumentId);
    // The comma-separated names of a "sample_params" attribute.
    static std::vector<std::string> ReadParamNames(const rapidxml::xml_node<char>& node);
};

} // namespace Ondrel::WrapperLib
