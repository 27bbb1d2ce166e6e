// The ADSR editor at 600 x 300: one software paint with glow and fill, and the OpenGL vertex list
// rebuilt after a change; one drawing-tool step that enters a new cell of a 32-point editor.
#include "UIBuilderTestSupport.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "opengl/XvfbSupport.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/envelopes/MsegRegenDrawingFeature.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

namespace {

using namespace Ondrel::JuceOndrelLib;

// Parameters by position, each a continuous value or a discrete index.
struct Parameters {
    // The three members grow together in Add. The table is handed to widgets by address, so a
    // Parameters object has to outlive the widget built over it. The benchmarks declare it before
    // the widget, and locals are destroyed in reverse order.
    OrvexTest::FakeParameterTable table;
    std::vector<DeclarativeUI::ParamId> ids;
    std::vector<std::string> names;
    // With items at 0 the parameter keeps an empty item list and only its value counts. With items
    // = 6 and index = 3 it gets the items "0" to "5" and stands on "3".
    void Add(const std::string& name, float value, int items = 0, int index = 0)
    {
        OrvexTest::FakeParameter parameter{name};
        parameter.value = value;
        for (int i = 0; i < items; ++i)
            parameter.items.push_back(std::to_string(i));
        parameter.index = index;
        // The id is the table's size before the push below, which is the position the parameter is
        // about to take. The first one gets 0, so ids[i] equals i as long as Add is the only way
        // in.
        ids.push_back(static_cast<DeclarativeUI::ParamId>(table.mParameters.size()));
        names.push_back(name);
        table.mParameters.push_back(parameter);
    }
};

// Expects an empty p, fills it with the ten roles and returns the envelope ready to draw. Bounds,
// colours and feedback type are set before UpdateAfterChildrenLoading, so that this last step
// finds them in place.
std::unique_ptr<ADSREnvelope> MakeEnvelope(Parameters& p, int feedbackType)
{
    p.Add("attack", 0.6f);
    p.Add("decay", 0.5f);
    p.Add("sustain", 0.6f);
    p.Add("release", 0.7f);
    p.Add("delay", 0.2f);
    p.Add("att_curve", 0.3f);
    p.Add("dec_curve", 0.7f);
    p.Add("rel_curve", 0.6f);
    p.Add("feedback_current_phase", 0.0f, 6, 3);
    p.Add("feedback_phase_position", 0.4f);
    // Names and ids are matched by position, which Add guarantees by pushing to both at once.
    DeclarativeUI::ParamAttributesWithExpectedNames params{ADSREnvelope::RoleNames(), p.names, p.ids, &p.table};
    auto envelope = std::make_unique<ADSREnvelope>("A", &p.table, std::move(params), false);
    envelope->Foreground().SetColour(juce::Colour(0xFF40C0FF));
    envelope->Background().SetColour(juce::Colour(0xFF101010));
    envelope->setBounds(0, 0, 600, 300);
    envelope->SetFeedbackType(feedbackType);
    envelope->UpdateAfterChildrenLoading();
    return envelope;
}

void BM_ADSREnvelope_Paint600x300WithGlowAndFill(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Parameters parameters;
    const auto envelope = MakeEnvelope(parameters, ADSREnvelope::kNoFeedback);
    // The image is allocated once, outside the timed loop. The Graphics context made in the loop
    // is part of the measured time.
    juce::Image image(juce::Image::ARGB, 600, 300, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        envelope->PaintContent(g);
        benchmark::DoNotOptimize(image.getPixelAt(300, 150));
    }
}
BENCHMARK(BM_ADSREnvelope_Paint600x300WithGlowAndFill)->Unit(benchmark::kMillisecond);

// What one parameter change costs the OpenGL path: the curve traced and the snapshot swapped in.
void BM_ADSREnvelope_VertexListRebuildAfterAChange(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    Parameters parameters;
    const auto envelope = MakeEnvelope(parameters, 0);
    for (auto _ : state) {
        envelope->RefreshRenderSnapshot();
        benchmark::DoNotOptimize(envelope->GetSnapshotBuilds());
    }
}
BENCHMARK(BM_ADSREnvelope_VertexListRebuildAfterAChange)->Unit(benchmark::kMicrosecond);

// A 32-point editor with an eight-cell grid; each step enters another cell and lays it out anew.
void BM_MsegDrawingTool_DragStepIntoANewCell32Points(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    constexpr int kPoints = 32;
    Parameters p;
    // Times run evenly from 0 to 1 (point 31 is 31/31) and levels swing between 0.1 and 0.9. The
    // pairs take the ids 0 to 63.
    for (int i = 0; i < kPoints; ++i) {
        p.Add("Time " + std::to_string(i), static_cast<float>(i) / (kPoints - 1));
        p.Add("Level " + std::to_string(i), 0.5f + 0.4f * std::sin(static_cast<float>(i)));
    }
    // 32 points have 31 segments between them, so there is one curve fewer than points. The curves
    // take the ids 64 to 94.
    for (int i = 0; i + 1 < kPoints; ++i)
        p.Add("Curve " + std::to_string(i), 0.5f);
    p.Add("EnvelopLastActivePointIndex", 0.0f, kPoints, kPoints - 1);
    p.Add("Snap To Grid", 0.0f, 2, 0);
    // This has to stay the last Add: p.ids.back(), here id 97, is passed to UpdateViewFromModel
    // below to load the drawing tool.
    p.Add("Drawing Tool", 0.0f, 4, 1);
    OrvexTest::FakeBuilder builder;
    DeclarativeUI::ParametersAttributes::SParameterAttribute record;
    record.paramIds = p.ids;
    record.paramNames = p.names;
    // The text is a mutable, named string because rapidxml parses in place and its nodes point
    // into this buffer. It must live as long as the document.
    std::string xml = "<e segment-color='FFFFFFFF' max-points='32' grid-size='8'/>";
    rapidxml::xml_document<> document;
    document.parse<0>(xml.data());
    using Editor = MsegRegenDrawingFeature<BasicMultiPointEnvelopEditor>;
    Editor editor("E", &p.table, p.ids);
    editor.ReadAttributes(record, document.first_node(), builder.Shared());
    editor.setBounds(0, 0, 640, 200);
    editor.UpdateAfterChildrenLoading();
    editor.UpdateViewFromModel(p.ids.back());
    const juce::Time now = juce::Time::getCurrentTime();
    int step = 0;
    for (auto _ : state) {
        // Cells 2 and 5 alternate, so no step stays in the cell of the one before. A cell is 640 /
        // 8 = 80 pixels wide, which puts x at 200 or 440, the middle of the cell. As step is
        // already incremented when y is computed, the first y is 70; later ones stay between 60
        // and 120.
        const int cell = (step++ % 2 == 0) ? 2 : 5;
        const juce::Point<float> at(static_cast<float>(cell * 80 + 40), static_cast<float>(60 + (step % 7) * 10));
        editor.mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                          juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &editor,
                                          &editor, now, {200.0f, 60.0f}, now, 1, true));
        benchmark::DoNotOptimize(editor.GetPointCount());
    }
    // Reported after the loop, so the results show how many points and which tool the run ended
    // with.
    state.counters["points"] = editor.GetPointCount();
    state.counters["tool"] = editor.GetDrawingTool();
}
BENCHMARK(BM_MsegDrawingTool_DragStepIntoANewCell32Points)->Unit(benchmark::kMillisecond);

} // namespace
