#pragma once

#include "Tutorials/TutorialRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class SShared;
}

namespace Ondrel::JuceOndrelLib::Tutorials {

// Finds the tutorial files of a folder and reads them into tutorial records.
// The files ship with the resources but are still outside input: sizes,
// counts and nesting are bounded and every problem is logged ("gui", error)
// with the offending file left out whole; the other files are still read.
class TutorialFileReader {
public:
    // Bounds of the outside input. A tutorial beyond one of them is dropped
    // with a message; the listing stops at kMaxFiles.
    static constexpr std::size_t kMaxFiles = 1000;
    static constexpr int kMaxFolderDepth = 8;
    static constexpr std::uintmax_t kMaxFileBytes = 4u * 1024u * 1024u;
    static constexpr std::size_t kMaxSteps = 500;
    static constexpr std::size_t kMaxItemsPerStep = 256; // each of texts, zones, tooltips, signals, parameters

    // Appends every "*.xml" below folder (sub-folders included) not yet in
    // files. Empty or missing folder: nothing, silently.
    static void ListTutorialFiles(std::vector<TutorialFile>& files, const std::string& folder);

    // Sorts files by name, then path (bytes), and appends the tutorials read
    // from them. hasCategory is reset first; paramIds receives every
    // parameter a step sets (duplicates kept); newsTutoName changes only when
    // a news tutorial is read. presetsFolder is where a step's preset is
    // looked for first; empty: the user preset folder.
    static void GetTutosAndParams(std::vector<TutorialFile>& files, std::vector<Tutorial>& tutorials,
                                  bool& hasCategory, std::vector<uint32_t>& paramIds, std::string& newsTutoName,
                                  DeclarativeUI::SShared& shared, const std::string& presetsFolder = {});
};

} // namespace Ondrel::JuceOndrelLib::Tutorials
