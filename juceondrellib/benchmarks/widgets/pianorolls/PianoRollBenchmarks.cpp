// The step piano roll over data parameters: one full paint of a 16-row, 64-step roll with 200 notes
// showing their value text, one drag event moving 100 selected notes, and one write of a 128 x 64
// roll's note grid and both value grids to their parameters. The roll over float parameters
// (128 rows, 64 steps, 6 notes a step): one write of every slot after one edit, and one step read
// back from its parameters. The velocity roll over the same roles: one layout of its 384 sliders.
#include "BuiltGui.h"
#include "UIBuilderTestSupport.h"
#include "opengl/XvfbSupport.h"
#include "widgets/pianorolls/PianoRoll.h"
#include "widgets/pianorolls/PianoRollWithFloatParams.h"
#include "widgets/pianorolls/VelocityRollWithFloatParams.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

using Ondrel::JuceOndrelLib::PianoRoll;

// The position of a name in this list is also its parameter id: RollParameters fills its table in
// this order, the direct roll binds ids 0 to 5 to it, and PianoRoll's role constants index it.
// Reordering the names would give the data blocks to the wrong roles.
const char* const kRoles[] = {"IsRunning",       "PositionPointerCurrentStep", "PositionPointerInStep",
                              "SequencerState",  "SequencerParam1State",       "SequencerParam2State"};

std::vector<OrvexTest::FakeParameter> RollParameters(unsigned rows, unsigned steps)
{
    std::vector<OrvexTest::FakeParameter> parameters;
    for (int role = 0; role < 6; ++role) {
        OrvexTest::FakeParameter parameter{kRoles[role]};
        // Roles from kState on hold one 4-byte float per cell, so a 16 x 64 roll gets 4096 bytes
        // for each grid. The roles before it carry no data block.
        if (role >= PianoRoll::kState) {
            parameter.data.assign(static_cast<std::size_t>(rows) * steps * 4, 0);
            // The size is a field of its own and does not follow the vector, so it is set again
            // whenever data is resized.
            parameter.dataSize = parameter.data.size();
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

// A roll "roll" built by the GUI builder over the six roles, with notes of length 2 laid out
// row after row, five steps apart, param1 and param2 varying.
struct RollGui {
    // If the build fails or finds no roll, the constructor returns early with roll still null and
    // no notes loaded. Users must test roll before touching it.
    RollGui(unsigned rows, unsigned steps, int width, int height, const std::string& attributes, int notes)
        : gui(Body(rows, steps, width, height, attributes), width, height)
    {
        // The table goes in before Build, because the XML from Body refers to these parameters by
        // name.
        gui.GetBuilder().mParameters = RollParameters(rows, steps);
        if (!gui.Build() || (roll = gui.Get<PianoRoll>("roll")) == nullptr)
            return;
        std::vector<float> state(static_cast<std::size_t>(rows) * steps, 0.0f), values(state.size(), 0.0f);
        for (int k = 0; k < notes; ++k) {
            // Cells lie row by row, so the index is row * steps + step. With 16 rows and 64 steps,
            // note 17 falls on step 5 of row 1, cell 69. Thirteen columns fit (steps 0 to 60), so
            // up to 208 notes stay in their rows; note 208 would get step 65 and spill into the
            // next row.
            const std::size_t at = static_cast<std::size_t>((k / static_cast<int>(rows)) * 5) +
                                   static_cast<std::size_t>(k % static_cast<int>(rows)) * steps;
            // The cell where a note starts holds its length in steps; the cell after it stays 0,
            // and the gap of five keeps neighbours from overlapping.
            state[at] = 2.0f;
            // Values run from 0.3 to 0.9 in 13 steps, so neighbouring notes differ in their text
            // and shade of value.
            values[at] = 0.3f + 0.05f * static_cast<float>(k % 13);
        }
        Load(PianoRoll::kState, state);
        Load(PianoRoll::kParam1, values);
        Load(PianoRoll::kParam2, values);
    }
    // Title and param get the same role name, so one list serves both the roll's roles and the
    // parameter table. The attributes are pasted into the tag as they are and must be well-formed
    // XML.
    static std::string Body(unsigned rows, unsigned steps, int width, int height, const std::string& attributes)
    {
        std::string xml = "<pianoroll title='roll' x='0' y='0' w='" + std::to_string(width) + "' h='" +
                          std::to_string(height) + "' rows-count='" + std::to_string(rows) + "' steps-count='" +
                          std::to_string(steps) + "' " + attributes + ">";
        for (const char* role : kRoles)
            xml += std::string("<multiple_params title='") + role + "' param='" + role + "'/>";
        return xml + "</pianoroll>";
    }
    // Puts the cells into the fake parameter from the host's side, then has the roll read them
    // back. Role serves both as entry index and as parameter id, which holds only while the two
    // share the order of kRoles. A controller of another type makes the reference cast throw
    // std::bad_cast.
    void Load(int role, const std::vector<float>& cells)
    {
        std::vector<char> bytes(cells.size() * 4);
        std::memcpy(bytes.data(), cells.data(), bytes.size());
        dynamic_cast<OrvexTest::FakeController&>(*roll->GetEntries()[static_cast<std::size_t>(role)].controller)
            .SetDataFromHost(bytes);
        roll->UpdateViewFromModel(static_cast<uint32_t>(role));
    }

    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    // Not owned: it points at the component found by title in the GUI above.
    PianoRoll* roll = nullptr;
};

// Both points are relative to the component; down is where the button was pressed and stays fixed
// through a drag. Press time and event time are the same, and the event counts as a single click.
juce::MouseEvent MouseAt(juce::Component& component, juce::Point<float> at, juce::Point<float> down)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, down, now, 1, false);
}

void BM_PianoRoll_Paint16x64With200NoteTexts(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    RollGui built(16, 64, 1280, 320, "show-param-in-step='1' show-param1-as-note='1' show-param2-as-velocity='1'",
                  200);
    if (built.roll == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    built.roll->SetTextColour(juce::Colours::white);
    juce::Image image(juce::Image::ARGB, 1280, 320, true);
    for (auto _ : state) {
        juce::Graphics g(image);
        built.roll->paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(640, 160));
    }
}
BENCHMARK(BM_PianoRoll_Paint16x64With200NoteTexts)->Unit(benchmark::kMillisecond);

void BM_PianoRoll_DragEventMoving100SelectedNotes(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    RollGui built(16, 64, 1280, 320, "multi-select='1' enable-select-all='1'", 100);
    if (built.roll == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    PianoRoll& roll = *built.roll;
    // Select-all has to be enabled in the roll's attributes, as it is above; the drag then moves
    // the whole selection and not just the note under the pointer.
    roll.keyPressed(juce::KeyPress('A', juce::ModifierKeys::ctrlModifier, 0));
    // The body of the note at (row 0, step 0): 20 pixels a step and a row.
    const juce::Point<float> down(10.0f, 12.0f);
    roll.mouseMove(MouseAt(roll, down, down));
    roll.mouseDown(MouseAt(roll, down, down));
    int n = 0;
    for (auto _ : state) {
        // The offsets repeat every six events: (0, 0), (20, 20), (40, 0), (0, 20), (20, 0), (40,
        // 20). Each event lands in another step and another row than the one before, so none
        // repeats the last position.
        const juce::Point<float> at(down.x + static_cast<float>(20 * (n % 3)), down.y + static_cast<float>(20 * (n % 2)));
        roll.mouseDrag(MouseAt(roll, at, down));
        ++n;
    }
    // Reported so that a run shows whether all 100 notes really took part.
    state.counters["selected"] = static_cast<double>(roll.GetSelection().size());
}
BENCHMARK(BM_PianoRoll_DragEventMoving100SelectedNotes)->Unit(benchmark::kMicrosecond);

// Controllers that keep no journal, so that the writes do not pile up.
class QuietParameters : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    explicit QuietParameters(std::vector<OrvexTest::FakeParameter> parameters) : mParameters(std::move(parameters)) {}
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        // The id is an index into the table; one outside it yields null instead of a read past the
        // end.
        return id >= 0 && id < static_cast<int>(mParameters.size())
                   ? new OrvexTest::FakeController(mParameters[static_cast<std::size_t>(id)], id, nullptr)
                   : nullptr;
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}

private:
    std::vector<OrvexTest::FakeParameter> mParameters;
};

// A roll made without the builder: its grids sized as its creator sizes them.
class DirectRoll : public PianoRoll {
public:
    using PianoRoll::PianoRoll;
    // Must run before the first push, since no builder has sized the three grids of a roll made
    // this way.
    void SizeGrids()
    {
        InitStateGrid(kState, mState);
        InitStateGrid(kParam1, mParam1);
        InitStateGrid(kParam2, mParam2);
    }
};

void BM_PianoRoll_PushStateOf128x64WithBothValueGrids(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    // Declared before the roll, which keeps using it, so that it is destroyed after the roll.
    QuietParameters parameters(RollParameters(128, 64));
    std::vector<std::string> names(std::begin(kRoles), std::end(kRoles));
    DirectRoll roll("roll", &parameters,
                    Ondrel::JuceOndrelLib::DeclarativeUI::ParamAttributesWithExpectedNames{
                        PianoRoll::RoleNames(), names, {0, 1, 2, 3, 4, 5}, &parameters},
                    128, 64, {});
    roll.SizeGrids();
    for (auto _ : state)
        roll.PushStateToParameters();
    // Three grids of 128 x 64 floats make 98304 bytes per push.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * 128 * 64 * 4);
}
BENCHMARK(BM_PianoRoll_PushStateOf128x64WithBothValueGrids)->Unit(benchmark::kMicrosecond);

// The parameters of the default float roll: one note of two steps on the first slot of every step.
std::vector<OrvexTest::FakeParameter> FloatRollParameters()
{
    std::vector<OrvexTest::FakeParameter> parameters;
    for (const std::string& name : Ondrel::JuceOndrelLib::PianoRollWithFloatParams::RoleNames(64, 6)) {
        OrvexTest::FakeParameter parameter{name};
        // rfind with position 0 tests for a prefix. Slot 0 of each step gets pitch 60; the other
        // five get 128, one past the last row (127), and so hold no note.
        if (name.rfind("Pitch_", 0) == 0)
            parameter.index = name.substr(name.size() - 3) == "_I0" ? 60 : 128;
        if (name.rfind("Length_", 0) == 0)
            parameter.index = 3;
        if (name.rfind("StepState_", 0) == 0 || name.rfind("Velocity_", 0) == 0)
            parameter.value = 1.0f;
        parameters.push_back(parameter);
    }
    return parameters;
}

// Uses the same 64 steps and 6 slots as FloatRollParameters; change the sizes in both, or elements
// will name parameters that do not exist.
std::string RoleElements()
{
    std::string xml;
    for (const std::string& name : Ondrel::JuceOndrelLib::PianoRollWithFloatParams::RoleNames(64, 6))
        xml += "<multiple_params title='" + name + "' param='" + name + "'/>";
    return xml;
}

// The default float roll built by the GUI builder, every one of its 1221 roles bound, with one
// note of two steps in every step.
struct FloatRollGui {
    FloatRollGui()
        : gui("<pianoroll title='roll' param-type='float' x='0' y='0' w='640' h='1280'>" + RoleElements() +
                  "</pianoroll>",
              640, 1280)
    {
        gui.GetBuilder().mParameters = FloatRollParameters();
        if (!gui.Build() || (roll = gui.Get<Ondrel::JuceOndrelLib::PianoRollWithFloatParams>("roll")) == nullptr)
            return;
        // Reading every step and pushing once brings roll and parameters into agreement before any
        // timing, so that later pushes have only real edits to write.
        for (unsigned s = 0; s < 64; ++s)
            roll->ReadStepFromParameters(s);
        roll->PushStateToParameters();
    }
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui;
    Ondrel::JuceOndrelLib::PianoRollWithFloatParams* roll = nullptr;
};

void BM_VelocityRoll_LayoutOf384Sliders(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    std::string body = "<velocityroll title='vel' x='0' y='0' w='640' h='200'>" + RoleElements();
    // Each title carries the roll's own title, the step and the slot. The six sliders of a step
    // start out on the same 10-pixel column, at full height.
    for (int s = 0; s < 64; ++s)
        for (int i = 0; i < 6; ++i)
            body += "<slider title='vel_Slider_S" + std::to_string(s) + "_I" + std::to_string(i) +
                    "' type='fader' fader-size='4' param='Velocity_S" + std::to_string(s) + "_I" + std::to_string(i) +
                    "' x='" + std::to_string(s * 10) + "' y='0' w='10' h='200'/>";
    OrvexBench::BuiltGui<OrvexTest::FakeBuilder> gui(body + "</velocityroll>", 640, 200);
    gui.GetBuilder().mParameters = FloatRollParameters();
    // The roll is looked up only after a successful build, so a failed build and a missing roll
    // both end in the null check below.
    auto* roll = gui.Build() ? gui.Get<Ondrel::JuceOndrelLib::VelocityRollWithFloatParams>("vel") : nullptr;
    if (roll == nullptr) {
        state.SkipWithError(gui.Error().c_str());
        return;
    }
    for (auto _ : state)
        roll->LayoutChildren();
}
BENCHMARK(BM_VelocityRoll_LayoutOf384Sliders)->Unit(benchmark::kMillisecond);

void BM_PianoRollWithFloatParams_PushStateAfterOneEdit(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    FloatRollGui built;
    if (built.roll == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // One note added to or removed from step 10, then every slot compared and the changed ones written.
        if (n % 2 == 0)
            built.roll->AddNote(40, 10);
        else
            built.roll->RemoveNote(40, 10, false);
        built.roll->PushStateToParameters();
        // The builder journals written values; emptying the list every 4096 turns bounds its
        // memory, and the cost is spread thin over the timed turns.
        if (++n % 4096 == 0)
            built.gui.GetBuilder().Calls().values.clear();
    }
}
BENCHMARK(BM_PianoRollWithFloatParams_PushStateAfterOneEdit)->Unit(benchmark::kMicrosecond);

void BM_PianoRollWithFloatParams_ReadOneStep(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    FloatRollGui built;
    if (built.roll == nullptr) {
        state.SkipWithError(built.gui.Error().c_str());
        return;
    }
    unsigned step = 0;
    for (auto _ : state) {
        built.roll->ReadStepFromParameters(step);
        // Wraps from 63 to 0, so the time is an average over all steps rather than that of one
        // step read again and again.
        step = (step + 1) % 64;
    }
}
BENCHMARK(BM_PianoRollWithFloatParams_ReadOneStep)->Unit(benchmark::kMicrosecond);

} // namespace
