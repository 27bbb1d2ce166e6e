// The grain shape screen at 300 x 100, built through the GUI builder over
// fake parameters: sampling its Gaussian at every column and turning the
// outline into a triangle strip, as each render after a change does; and
// the LFO screen's curve at 600 columns with smoothing.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"
#include "widgets/shapes/GrainShapeScreen.h"
#include "widgets/shapes/LfoShapeScreen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Each pass samples the shape anew and strokes the fresh points, so the time covers both steps and
// any allocation for the returned points.
void BM_GrainShapeScreen_Sample300ColumnsAndStroke(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui(
        "<grainshapescreen title='S' x='0' y='0' w='300' h='100'><multiple_params title='env-type' param='T'/>"
        "<multiple_params title='env-param' param='P'/><multiple_params title='env-param-cont' param='C'/>"
        "</grainshapescreen>",
        300, 100);
    // The parameters go in before Build, which looks them up by the names in the markup. Their
    // order sets the indexes used below: T is 0, P is 1 and C is 2.
    for (const char* name : {"T", "P", "C"})
        gui.GetBuilder().mParameters.push_back(OrvexTest::FakeParameter{name});
    gui.GetBuilder().mParameters[0].index = 3;
    gui.GetBuilder().mParameters[1].value = 0.5f;
    // Get runs only after a successful build, so a null screen covers both a failed build and a
    // missing component.
    auto* screen = gui.Build() ? gui.Get<GrainShapeScreen>("S") : nullptr;
    if (screen == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    // Brings the type and its value, set in the table above, into the screen before sampling. C
    // keeps its defaults and is not notified.
    screen->UpdateViewFromModel(0);
    screen->UpdateViewFromModel(1);
    OpenGLGraphicalUtility::VertexList strip;
    for (auto _ : state) {
        const auto points = screen->SampleShape();
        // Emptied before stroking, so that no vertices of the previous pass remain in the strip.
        strip.clear();
        OpenGLGraphicalUtility::StrokePolyline(points, strip, 3.0f);
        benchmark::DoNotOptimize(strip.data());
    }
}
BENCHMARK(BM_GrainShapeScreen_Sample300ColumnsAndStroke)->Unit(benchmark::kMicrosecond);

void BM_LfoShapeScreen_Curve600ColumnsSmoothed(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui(
        "<lfoscreen title='L' x='0' y='0' w='600' h='200'><multiple_params title='Shape' param='Shape'/>"
        "<multiple_params title='Symmetry' param='Symmetry'/><multiple_params title='Smooth' param='Smooth'/>"
        "</lfoscreen>",
        600, 200);
    // All three parameters get 0.4, so smoothing is not zero and takes part in the curve. Their
    // order gives them the ids 0 to 2 that the update loop below relies on.
    for (const char* name : {"Shape", "Symmetry", "Smooth"}) {
        OrvexTest::FakeParameter parameter{name};
        parameter.value = 0.4f;
        gui.GetBuilder().mParameters.push_back(parameter);
    }
    auto* screen = gui.Build() ? gui.Get<LfoShapeScreen>("L") : nullptr;
    if (screen == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    for (uint32_t id = 0; id < 3; ++id)
        screen->UpdateViewFromModel(id);
    // No parameter changes between passes; ComputeCurve is called directly, without a notification
    // or a render.
    for (auto _ : state) {
        screen->ComputeCurve();
        benchmark::DoNotOptimize(screen->GetVertices().data());
    }
}
BENCHMARK(BM_LfoShapeScreen_Curve600ColumnsSmoothed)->Unit(benchmark::kMicrosecond);

} // namespace
