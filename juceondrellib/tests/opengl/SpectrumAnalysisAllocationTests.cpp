// The spectrum analysis allocates nothing while it pulls and analyses (this
// program counts allocations).
#include "AllocationCounter.h"

#include "graphics/effects/FeedbackStreamBuffer.h"
#include "widgets/spectra/EQResponseCurves.h"
#include "widgets/spectra/SpectrumAnalysis.h"
#include "widgets/spectra/SpectrumCurveGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::FeedbackStreamBuffer;
using Ondrel::JuceOndrelLib::SpectrumAnalysis;

// Counts the allocations of the calling thread around the calls that repeat while a spectrum is
// shown, and expects none. Each test first does everything that may allocate, such as configuring,
// reserving and filling its inputs, and only then starts counting. For the analysis, the very
// first Pull is already measured, so its buffers must be ready once Configure has returned.
TEST(SpectrumAnalysisAllocations, PullAllocatesNothingAndDrainsEveryFrame)
{
    FeedbackStreamBuffer stream;
    stream.SetSampleRate(48000.0f);
    SpectrumAnalysis analysis(1);
    analysis.SetSettings({.windowSizeSamples = 2048, .overlapFactor = 4.0f});
    analysis.SetDisplayPointCount(800);
    analysis.Configure(48000.0f);
    // Four times the window size, so one Pull has several windows' worth of samples to work
    // through before the queue reads empty.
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

// What the render pass rebuilds at every frame: a curve's geometry in each
// mode, once reserved for its point count, and the EQ curve once sized.
TEST(SpectrumAnalysisAllocations, CurveGeometryAndEqCurveAllocateNothingOnceSized)
{
    using Ondrel::JuceOndrelLib::SpectrumCurveGeometry;
    std::vector<float> db(800);
    // Swings between about -180 and -20, so part of the curve lies below the range's lower limit
    // of -160.
    for (size_t i = 0; i < db.size(); ++i)
        db[i] = -100.0f + 80.0f * std::sin(0.05f * static_cast<float>(i));
    SpectrumCurveGeometry geometry;
    geometry.Reserve(db.size());
    for (int mode = 0; mode < 5; ++mode) {
        SpectrumCurveGeometry::Style style{mode, 200.0f, 3.0f, true, true, 4.0f};
        SpectrumCurveGeometry::DbRange range{-160.0f, 0.0f, true};
        EXPECT_EQ(CountThreadAllocationsDuring([&] { geometry.Build(db, style, range); }), 0) << mode;
    }
    namespace R = Ondrel::JuceOndrelLib::EQResponseCurves;
    // One entry more than the 800 points asked for.
    std::vector<float> frequencies(801, 1000.0f);
    std::vector<float> out;
    // This uncounted call lets out grow to its size; the counted call below repeats it with the
    // same arguments and must reuse that storage.
    R::ComputeEq({}, frequencies, 800, out);
    EXPECT_EQ(CountThreadAllocationsDuring([&] { R::ComputeEq({}, frequencies, 800, out); }), 0);
}

} // namespace
