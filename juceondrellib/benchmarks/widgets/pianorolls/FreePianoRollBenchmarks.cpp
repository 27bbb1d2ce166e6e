// The free piano roll with 1024 notes at 1200 x 640 (128 rows, 64 steps): one drag event moving
// every note (the preview rebuilt from the committed notes, the move and the overlap rule on each),
// and one full paint (cells, grid, notes, track end).
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/pianorolls/FreePianoRoll.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using Roll = Ondrel::JuceOndrelLib::FreePianoRoll<1024>;

// The "Data" parameter holding 1024 notes spread over 64 steps and 60 pitches.
class NotesParameter : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        OrvexTest::FakeParameter parameter{"Data"};
        parameter.data.assign(12292, 0);
        const uint32_t count = 1024;
        std::memcpy(parameter.data.data(), &count, 4); // little-endian hosts only
        for (uint32_t i = 0; i < count; ++i) {
            char* record = parameter.data.data() + 4 + 12 * i;
            const float start = 0.06f * static_cast<float>(i), length = 0.5f;
            std::memcpy(record, &start, 4);
            std::memcpy(record + 4, &length, 4);
            record[8] = static_cast<char>(30 + i % 60);
            record[9] = static_cast<char>(20 + i % 100);
        }
        parameter.dataSize = parameter.data.size();
        return new OrvexTest::FakeController(parameter, id, nullptr);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}
};

std::unique_ptr<Roll> MakeRoll(NotesParameter& parameter)
{
    Roll::Settings settings;
    settings.trackMax = 64;
    auto roll = std::make_unique<Roll>(
        "roll",
        Ondrel::JuceOndrelLib::DeclarativeUI::ParamAttributesWithExpectedNames{Roll::ExpectedNames(), {"Data"}, {0}, &parameter},
        settings);
    roll->setBounds(0, 0, 1200, 640);
    roll->UpdateViewFromModel(0);
    roll->keyPressed(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0)); // select every note
    return roll;
}

juce::MouseEvent MouseAt(juce::Component& component, float x, float y)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y},
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, {x, y}, now, 1, false);
}

void BM_FreePianoRoll_DragEventMoving1024Notes(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    NotesParameter parameter;
    const auto roll = MakeRoll(parameter);
    // The body of the first note (start 0, 0.5 step of 18.75 pixels, pitch 30 on 5-pixel rows).
    const float y = 640.0f - 30.5f * 5.0f;
    roll->mouseDown(MouseAt(*roll, 4.7f, y));
    float x = 4.7f;
    for (auto _ : state) {
        x = x >= 44.7f ? 4.7f : x + 8.0f;
        roll->mouseDrag(MouseAt(*roll, x, y - 12.0f));
    }
    roll->mouseUp(MouseAt(*roll, 4.7f, y));
}
BENCHMARK(BM_FreePianoRoll_DragEventMoving1024Notes)->Unit(benchmark::kMillisecond);

void BM_FreePianoRoll_Paint1024Notes1200x640(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    NotesParameter parameter;
    const auto roll = MakeRoll(parameter);
    juce::Image image(juce::Image::ARGB, 1200, 640, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        roll->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(600, 320));
    }
}
BENCHMARK(BM_FreePianoRoll_Paint1024Notes1200x640)->Unit(benchmark::kMillisecond);

} // namespace
