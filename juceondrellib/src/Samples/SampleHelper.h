#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The sample parameters of one instrument as the sample description file
// ("SamplesParameters.xml") lists them: which text parameters of its presets
// hold sample references, which of them is the preview slot, and its export
// sub-folders.
class SampleHelper {
public:
    struct Sample {
        std::string param;
        int preview = 0;
    };
    static constexpr uintmax_t kMaxDescriptionBytes = 4U * 1024U * 1024U;

    std::vector<Sample> samples;
    std::vector<std::string> exportSubfolders;
    std::string slug;
    bool exportAll = false;

    // The entry of the instrument: the first "samplesmanager" of "rootnode"
    // whose "value" is its catalogue name and that lists a "sample". False,
    // logged ("sample", error), when the file is missing or no entry serves;
    // a file that does not parse or lacks a required node or attribute
    // throws Ondrel::CException.
    static bool GetSampleHelper(const std::string& descriptionPath, int32_t instrumentId, SampleHelper& helper);
};

} // namespace Ondrel::JuceOndrelLib
