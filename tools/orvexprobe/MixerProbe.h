#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::Tools {

// What the probe is asked to do.
struct ProbeSettings {
    std::string contentsFile;
    uint32_t blockSize = 512;
    double sampleRate = 44100.0;
    int32_t note = 60;
    float velocity = 0.8f;
    double seconds = 1.0;
    // Engine parameters set by name before playing (engine values, not normalised).
    std::vector<std::pair<std::string, float>> engineValues;
};

// Loads the contents file and its engine library into a plug-ins manager,
// binds slot 0, plays one note through the plug-ins mixer and reports the
// peak level and the time per frame. Returns the process exit code.
int RunMixerProbe(const ProbeSettings& settings, std::ostream& out, std::ostream& errors);

} // namespace Ondrel::Tools
