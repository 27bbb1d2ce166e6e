// The spectrum analysis allocates nothing while it pulls and analyses (this
// program counts allocations).
#include "AllocationCounter.h"

#include "graphics/FeedbackStreamBuffer.h"
#include "widgets/displays/SpectrumAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::SpectrumAnalysis;

TEST(SpectrumAnalysisAllocations, PullAllocatesNothingAndDrainsEveryFrame)
{
    FeedbackStreamBuffer stream;
    stream.SetSampleRate(48000.0f);
    SpectrumAnalysis analysis(1);
    analysis.SetSettings({.windowSizeSamples = 2048, .overlapFactor = 4.0f});
    analysis.SetDisplayPointCount(800);
    analysis.Configure(48000.0f);
    std::vector<float> block(8192);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = std::sin(0.1f * static_cast<float>(i));
    ASSERT_EQ(stream.Write(block.data(), block.size()), block.size());

    bool analysed = false;
    EXPECT_EQ(CountThreadAllocationsDuring([&] { analysed = analysis.Pull(0, stream); }), 0);
    EXPECT_TRUE(analysed);
    EXPECT_EQ(stream.GetQueue()->GetReadable(), 0u);
    EXPECT_TRUE(analysis.HasData(0));
}

} // namespace
