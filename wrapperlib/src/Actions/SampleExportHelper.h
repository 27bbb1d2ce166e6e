#pragma once

#include "Preset/archive/FileToExport.h"
#include "Preset/archive/FileToImport.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel {
class PresetData;
}
namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::WrapperLib {

// What a "samplesmanager" node declares, with its parameters named as T
// (ids for a live manager, preset names for an export description).
template <class T>
struct SampleNodeContents {
    std::vector<T> mSampleParams;
    std::vector<T> mProcessorParams;
    std::vector<std::string> mExtensions;
    std::vector<std::string> mExportSubfolders;
    std::vector<std::string> mIgnoreExportExt;
    std::vector<std::string> mIgnoreExportFolders;
    std::string mRootFolder;
    bool mFullInAppExport = false;
};

// How an instrument's sample files travel with its presets: which preset
// keys hold sample references, what is left out, where user files go.
struct SampleExportHelper {
    std::vector<std::string> mSampleParamNames;
    std::vector<std::string> mProcessorParamNames;
    std::vector<std::string> mIgnoreExportExt;
    std::vector<std::string> mIgnoreExportFolders;
    std::vector<std::string> mExportSubfolders;
    std::string mRootFolder;
    bool mFullInAppExport = false;

    // Reads a "samplesmanager" node: its attributes, then its "sample"
    // children (preprocessed as GUI XML). The root folder is the samples folder
    // of the instrument's full name. Throws on an unknown child or a sample
    // without its two parameters; mapper errors propagate.
    template <class T>
    static SampleNodeContents<T> GetAllParametersAndExtensions(
        rapidxml::xml_node<char>& node, JuceOndrelLib::DeclarativeUI::SShared& shared,
        const std::function<T(const std::string&)>& mapper, const std::string& instrumentFullName);

    // The description of an actions file: its last "samplesmanager" node
    // below the root, following "xmlfile_actions" includes; none without one.
    static std::optional<SampleExportHelper> GetSampleExportHelperFromXML(const std::string& file,
                                                                          const void* rootNode,
                                                                          JuceOndrelLib::DeclarativeUI::SShared& shared,
                                                                          uint32_t instrument);
};

// The preset's sample files listed for an export, references rewritten to
// where the export puts them (an in-app export may take ignored files).
void ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, const SampleExportHelper& helper,
                         const std::string& prefix, bool inApp);
// The files carried by an imported preset given their destinations below
// the root (collisions renamed or dropped), references following them; a
// file that would land elsewhere is marked refused.
void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, const SampleExportHelper& helper,
                         const std::string& prefix);
// The preset's sample files for a hardware unit, each listed once.
void ConvertPresetSamplesForHardware(PresetData& preset, std::vector<FileToExport>& files,
                                     const SampleExportHelper& helper, const std::string& prefix);
// a/Kick.wav with 2 gives a/Kick_2.wav.
std::string MakeNumberedFileName(const std::string& path, int n);

} // namespace Ondrel::WrapperLib
