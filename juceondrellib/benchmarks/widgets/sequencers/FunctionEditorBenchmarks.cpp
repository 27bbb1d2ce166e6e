// The data-parameter function editor at 1000 x 300: rebuilding 72 points and their components
// from a full block, one point drag event (move and store into the parameter), and rebuilding
// the OpenGL curve's vertices of 32 points.
#include "ButtonTestSupport.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/sequencers/ParamDataFunctionEditor.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace Ondrel::JuceOndrelLib;

// The editor "F" on a "function-data" parameter holding n points across the width.
class EditorFixture {
public:
    // Lays out the block as a 4-byte count followed by 12-byte records, so record i starts at 4 +
    // 12 * i: record 16 at byte 196, and 72 points end at byte 868. FunctionImage::kBytes has to
    // cover that for the largest n. The bytes behind the last record stay zero.
    explicit EditorFixture(int n) : mBench(nullptr, 1100, 400)
    {
        OrvexTest::FakeParameter data{"data"};
        data.dataSize = FunctionImage::kBytes;
        data.data.assign(FunctionImage::kBytes, 0);
        const auto count = static_cast<std::uint32_t>(n);
        std::memcpy(data.data.data(), &count, 4);
        for (int i = 0; i < n; ++i) {
            // The first value is i / n, so it rises steadily and stays below 1: point 16 of 32 is
            // at 0.5, the last at 31 / 32. The second cycles through sixths from 0 to 1, the third
            // from 0.3 to 0.5, so neighbouring points differ.
            const FunctionImage::Record record{static_cast<float>(i) / static_cast<float>(n),
                                               static_cast<float>(i % 7) / 6.0f, 0.3f + 0.05f * (i % 5)};
            std::memcpy(data.data.data() + 4 + 12 * i, &record, 12);
        }
        // Added before Build, because the markup refers to the parameter by its name.
        mBench.mParameters.push_back(data);
        mBuilt = mBench.Build("<paramdata-functioneditor title='F' x='0' y='0' w='1000' h='300' points-limit='72'>"
                              "<multiple_params param='data' title='function-data'/></paramdata-functioneditor>");
    }
    // To be checked before Editor or DataId, which both need the built component.
    bool Built() const { return mBuilt; }
    ParamDataFunctionEditor& Editor() { return mBench.Get<ParamDataFunctionEditor>("F"); }
    DeclarativeUI::ParamId DataId() { return Editor().mParamIds[ParamDataFunctionEditor::kFunctionData]; }

private:
    OrvexTest::ButtonBench mBench;
    bool mBuilt = false;
};

void BM_FunctionEditor_RebuildFrom72PointBlock(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    EditorFixture fixture(72);
    if (!fixture.Built()) {
        state.SkipWithError("the editor was not built");
        return;
    }
    // The block stays the same between passes, so each one rebuilds the same 72 points.
    for (auto _ : state) {
        fixture.Editor().UpdateViewFromModel(fixture.DataId());
        benchmark::DoNotOptimize(fixture.Editor().points.size());
    }
}
BENCHMARK(BM_FunctionEditor_RebuildFrom72PointBlock)->Unit(benchmark::kMicrosecond);

void BM_FunctionEditor_PointDragEvent(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    EditorFixture fixture(32);
    if (!fixture.Built()) {
        state.SkipWithError("the editor was not built");
        return;
    }
    ParamDataFunctionEditor& editor = fixture.Editor();
    // Loads the points from the block first; the loop below needs index 16 to exist.
    editor.UpdateViewFromModel(fixture.DataId());
    // Drives the height of the dragged point: 50 at step 0, 249 at step 199, then 50 again. The x
    // passed is the point's present one, so it does not cross its neighbours.
    int step = 0;
    for (auto _ : state) {
        // Point 16 up and down within its neighbours, stored at once.
        editor.points.MovePoint(16, editor.points[16].screenPosition.x, 50.0f + static_cast<float>(step++ % 200),
                                true);
        // Part of the measured event: the move changes the editor's points, and this stores them
        // into the parameter.
        editor.CommitFunction();
    }
}
BENCHMARK(BM_FunctionEditor_PointDragEvent)->Unit(benchmark::kMicrosecond);

void BM_FunctionEditor_CurveVerticesOf32Points(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    EditorFixture fixture(32);
    if (!fixture.Built()) {
        state.SkipWithError("the editor was not built");
        return;
    }
    ParamDataFunctionEditor& editor = fixture.Editor();
    editor.UpdateViewFromModel(fixture.DataId());
    // Captured once outside the loop, so the time covers building the vertices from this state and
    // not the capture.
    const FunctionEditor::RenderState render = editor.CaptureRenderState();
    std::vector<float> vertices;
    // Keeps the result of the last pass for the counter below.
    int count = 0;
    for (auto _ : state) {
        count = render.trace.BuildVertices(vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(count);
}
BENCHMARK(BM_FunctionEditor_CurveVerticesOf32Points)->Unit(benchmark::kMicrosecond);

} // namespace
