#pragma once

// Stream parameters for the spectrum displays' tests: a fake data parameter
// whose 8 bytes point at a feedback stream record, and a sine written into
// the record and pulled by the widget frame after frame.
#include "UIBuilderTestSupport.h"
#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/spectra/Spectrum.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace OrvexTest {

inline FakeParameter StreamParameter(const std::string& name, Ondrel::JuceOndrelLib::FeedbackStreamBuffer* stream)
{
    FakeParameter parameter{name};
    parameter.dataSize = 8;
    parameter.data.assign(8, 0);
    std::memcpy(parameter.data.data(), &stream, sizeof stream);
    return parameter;
}

// A continuous sine (phase kept across calls by the sample counter) in blocks of one hop, each pulled at once.
inline void FeedSine(Ondrel::JuceOndrelLib::Spectrum& spectrum, Ondrel::JuceOndrelLib::FeedbackStreamBuffer& stream,
                     float frequency, float amplitude, int frames, size_t& sampleCounter)
{
    const size_t hop = spectrum.GetAnalysis().GetHop();
    const float rate = stream.GetSampleRate();
    std::vector<float> block(hop);
    for (int f = 0; f < frames; ++f) {
        for (size_t i = 0; i < hop; ++i, ++sampleCounter)
            block[i] = amplitude *
                static_cast<float>(std::sin(2.0 * 3.141592653589793 * frequency * static_cast<double>(sampleCounter) / rate));
        stream.Write(block.data(), block.size());
        spectrum.PullStreams();
    }
}

} // namespace OrvexTest
