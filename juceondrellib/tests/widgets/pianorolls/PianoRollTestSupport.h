#pragma once

#include "FreePianoRollTestSupport.h"

#include "widgets/pianorolls/PianoRoll.h"
#include "widgets/pianorolls/PianoRollWithFloatParams.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::PianoRoll;
using Ondrel::JuceOndrelLib::PianoRollWithFloatParams;

// A step piano roll built from inline GUI XML with fake parameters named
// after its nine roles: the three grids are data parameters of rows x steps
// floats, "TrackLength" is discrete with one item per step (or, with
// perRowData, it and both playback positions are data of one float a row).
// The roll is 10 pixels a step and a row unless another size is given.
class StepRollBench {
public:
    static constexpr int kIsRunning = 0, kCurrentStep = 1, kInStep = 2, kState = 3, kParam1 = 4, kParam2 = 5,
                         kTrackLength = 6, kPolyrhythm = 7, kOnOff = 8;

    explicit StepRollBench(unsigned rows = 4, unsigned steps = 32, bool perRowData = false)
        : mRows(rows), mSteps(steps)
    {
        const auto data = [](const std::string& name, std::size_t floats) {
            FakeParameter parameter{name};
            parameter.data.assign(floats * 4, 0);
            parameter.dataSize = floats * 4;
            return parameter;
        };
        const std::size_t cells = static_cast<std::size_t>(rows) * steps;
        FakeParameter length{"TrackLength"};
        for (unsigned i = 1; i <= std::max(1u, steps); ++i)
            length.items.push_back(std::to_string(i));
        bench.mParameters = {FakeParameter{"IsRunning"},
                             perRowData ? data("PositionPointerCurrentStep", rows) : FakeParameter{"PositionPointerCurrentStep"},
                             perRowData ? data("PositionPointerInStep", rows) : FakeParameter{"PositionPointerInStep"},
                             data("SequencerState", cells),
                             data("SequencerParam1State", cells),
                             data("SequencerParam2State", cells),
                             perRowData ? data("TrackLength", rows) : length,
                             FakeParameter{"SequencerPolyrhythm"},
                             FakeParameter{"OnOff"}};
    }
    ~StepRollBench() { bench.Shared().mComponents.erase("roll"); }

    // The role elements of the named roles (every parameter is named after its role).
    static std::string Roles(const std::vector<std::string>& names)
    {
        std::string xml;
        for (const std::string& name : names)
            xml += "<multiple_params title='" + name + "' param='" + name + "'/>";
        return xml;
    }
    static inline const std::vector<std::string> kGridRoles{"IsRunning", "PositionPointerCurrentStep",
                                                            "PositionPointerInStep", "SequencerState",
                                                            "SequencerParam1State", "SequencerParam2State"};

    PianoRoll& Make(const std::string& attributes = {}, const std::string& roles = Roles(kGridRoles), int width = -1,
                    int height = -1)
    {
        if (!bench.Build(""))
            throw std::runtime_error(bench.Error());
        const std::string counts = explicitCounts ? "rows-count='" + std::to_string(mRows) + "' steps-count='" +
                                                        std::to_string(mSteps) + "' "
                                                  : std::string();
        xml = std::make_unique<MutableXml>("<pianoroll " + counts + attributes + ">" + roles + "</pianoroll>");
        auto created = PianoRoll::Create(xml->Root(), "roll", bench.Shared());
        roll.reset(dynamic_cast<PianoRoll*>(created.release()));
        bench.Shared().mComponents["roll"] = roll.get();
        roll->setBounds(0, 0, width < 0 ? static_cast<int>(mSteps) * 10 : width,
                        height < 0 ? static_cast<int>(mRows) * 10 : height);
        roll->SetShiftProbe([this] { return shift; });
        return *roll;
    }
    // The creation error, "(no exception)" when it builds.
    std::string Error(const std::string& attributes, const std::string& roles = Roles(kGridRoles))
    {
        return CExceptionMessage([&] { Make(attributes, roles); });
    }

    FakeController* Controller(int role) { return dynamic_cast<FakeController*>(roll->GetEntries()[role].controller.get()); }

    // A change from the host, told to the roll as the binding does.
    void SetValue(int role, float value)
    {
        Controller(role)->SetValueFromHost(value);
        roll->UpdateViewFromModel(static_cast<uint32_t>(role));
    }
    void SetIndex(int role, int index)
    {
        Controller(role)->SetIndexFromHost(index);
        roll->UpdateViewFromModel(static_cast<uint32_t>(role));
    }
    void SetFloats(int role, const std::vector<float>& values)
    {
        std::vector<char> bytes(values.size() * 4);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        Controller(role)->SetDataFromHost(bytes);
        roll->UpdateViewFromModel(static_cast<uint32_t>(role));
    }
    // Grid cells (row, step, value) over zeros.
    void SetCells(int role, const std::vector<std::tuple<unsigned, unsigned, float>>& cells)
    {
        std::vector<float> grid(static_cast<std::size_t>(mRows) * mSteps, 0.0f);
        for (const auto& [row, step, value] : cells)
            grid[step + row * mSteps] = value;
        SetFloats(role, grid);
    }
    // The last bytes written to the role's parameter, as floats; empty when none.
    std::vector<float> LastWrite(int role)
    {
        const auto& writes = bench.Calls().data;
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->first == role) {
                std::vector<float> floats(it->second.size() / 4);
                std::memcpy(floats.data(), it->second.data(), floats.size() * 4);
                return floats;
            }
        return {};
    }
    std::size_t Writes(int role)
    {
        std::size_t count = 0;
        for (const auto& write : bench.Calls().data)
            count += write.first == role ? 1 : 0;
        return count;
    }
    float Cell(unsigned row, unsigned step) const { return roll->GetStateGrid().At(row, step); }

    // Mouse gestures in pixels; the press position is kept for the drags and the release.
    void Move(float x, float y, juce::ModifierKeys mods = {})
    {
        roll->mouseMove(RollEvent(*roll, x, y, mods, {x, y}));
    }
    void Press(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        mDown = {x, y};
        roll->mouseDown(RollEvent(*roll, x, y, mods, mDown));
    }
    void DragTo(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        roll->mouseDrag(RollEvent(*roll, x, y, mods, mDown));
    }
    void Release(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        roll->mouseUp(RollEvent(*roll, x, y, mods, mDown));
    }
    // Hover, press, one drag and release, as a user does it.
    void Gesture(float fromX, float fromY, float toX, float toY,
                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        Move(fromX, fromY);
        Press(fromX, fromY, mods);
        DragTo(toX, toY, mods);
        Release(toX, toY, mods);
    }
    void Click(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        Move(x, y);
        Press(x, y, mods);
        Release(x, y, mods);
    }
    bool Key(int code, int modifiers = 0) { return roll->keyPressed(juce::KeyPress(code, modifiers, 0)); }

    ButtonBench bench;
    std::unique_ptr<MutableXml> xml;
    std::unique_ptr<PianoRoll> roll;
    bool shift = false;
    // Without it the element leaves "rows-count" and "steps-count" to their defaults.
    bool explicitCounts = true;

private:
    unsigned mRows;
    unsigned mSteps;
    juce::Point<float> mDown;
};

// A float-parameter roll of R rows, S steps and N notes a step built from
// inline GUI XML, every role bound to a fake parameter of its own name: the
// Pitch and Length indexes set by the tests (Pitch 128, an empty slot, at
// first), TrackLength with S items (or data of R floats).
class FloatRollBench {
public:
    FloatRollBench(unsigned rows, unsigned steps, unsigned notes, bool dataTrackLength = false)
        : mRows(rows), mSteps(steps), mNotes(notes), names(PianoRollWithFloatParams::RoleNames(steps, notes))
    {
        for (const std::string& name : names) {
            FakeParameter parameter{name};
            const auto items = [&](unsigned count) {
                for (unsigned i = 0; i < count; ++i)
                    parameter.items.push_back(std::to_string(i));
            };
            // The roll reads the slots' indexes only: their item lists stay empty, which keeps
            // the builder's copies of this long parameter table cheap.
            if (name.rfind("Pitch_", 0) == 0)
                parameter.index = 128; // an empty slot until a test gives it a pitch
            else if (name == "TrackLength" && dataTrackLength)
                parameter.data.assign(static_cast<std::size_t>(rows) * 4, 0);
            else if (name == "TrackLength")
                items(std::max(1u, steps));
            bench.mParameters.push_back(parameter);
        }
    }
    ~FloatRollBench() { bench.Shared().mComponents.erase("roll"); }

    std::string AllRoles(const std::string& except = {}) const
    {
        std::string xml;
        for (const std::string& name : names)
            if (name != except)
                xml += "<multiple_params title='" + name + "' param='" + name + "'/>";
        return xml;
    }
    PianoRollWithFloatParams& Make(const std::string& attributes = {}, bool counts = true)
    {
        return Make(attributes, AllRoles(), counts);
    }
    PianoRollWithFloatParams& Make(const std::string& attributes, const std::string& roles, bool counts = true)
    {
        if (!bench.Build(""))
            throw std::runtime_error(bench.Error());
        const std::string sizes = counts ? "rows-count='" + std::to_string(mRows) + "' steps-count='" +
                                               std::to_string(mSteps) + "' max-steps-per-column='" +
                                               std::to_string(mNotes) + "' "
                                         : std::string();
        xml = std::make_unique<MutableXml>("<pianoroll param-type='float' " + sizes + attributes + ">" + roles +
                                           "</pianoroll>");
        auto created = PianoRoll::Create(xml->Root(), "roll", bench.Shared());
        roll.reset(dynamic_cast<PianoRollWithFloatParams*>(created.release()));
        bench.Shared().mComponents["roll"] = roll.get();
        roll->setBounds(0, 0, static_cast<int>(mSteps) * 10, static_cast<int>(mRows) * 10);
        roll->SetShiftProbe([] { return false; });
        return *roll;
    }
    std::string Error(const std::string& attributes, const std::string& roles, bool counts = true)
    {
        return CExceptionMessage([&] { Make(attributes, roles, counts); });
    }

    int Id(const std::string& name) const
    {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }
    static std::string Slot(const char* group, unsigned step, unsigned slot)
    {
        return std::string(group) + "_S" + std::to_string(step) + "_I" + std::to_string(slot);
    }
    // The controller of the roll made here, or of the roll a test built otherwise over the same roles.
    FakeController& Controller(const std::string& name)
    {
        const PianoRoll* owner = other != nullptr ? other : roll.get();
        return dynamic_cast<FakeController&>(*owner->GetEntries()[static_cast<std::size_t>(Id(name))].controller);
    }
    // Changes from the host, told to the roll as the binding does.
    void SetValue(const std::string& name, float value)
    {
        Controller(name).SetValueFromHost(value);
        roll->UpdateViewFromModel(static_cast<uint32_t>(Id(name)));
    }
    void SetIndex(const std::string& name, int index)
    {
        Controller(name).SetIndexFromHost(index);
        roll->UpdateViewFromModel(static_cast<uint32_t>(Id(name)));
    }
    // A slot's note from the host: pitch index, length index, velocity; then the step switched on.
    void SetSlot(unsigned step, unsigned slot, int pitch, int length, float velocity)
    {
        Controller(Slot("Pitch", step, slot)).SetIndexFromHost(pitch);
        Controller(Slot("Length", step, slot)).SetIndexFromHost(length);
        Controller(Slot("Velocity", step, slot)).SetValueFromHost(velocity);
        SetValue("StepState_S" + std::to_string(step), 1.0f);
    }
    float Value(const std::string& name) { return Controller(name).GetValue(); }
    // The writes to one parameter, in order.
    std::vector<float> Written(const std::string& name)
    {
        std::vector<float> values;
        for (const auto& write : bench.Calls().values)
            if (write.id == Id(name))
                values.push_back(write.value);
        return values;
    }
    float Cell(unsigned row, unsigned step) const { return roll->GetStateGrid().At(row, step); }
    void Click(float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        roll->mouseMove(RollEvent(*roll, x, y, {}, {x, y}));
        roll->mouseDown(RollEvent(*roll, x, y, mods, {x, y}));
        roll->mouseUp(RollEvent(*roll, x, y, mods, {x, y}));
    }

    ButtonBench bench;
    std::unique_ptr<MutableXml> xml;
    std::unique_ptr<PianoRollWithFloatParams> roll;
    PianoRoll* other = nullptr;

private:
    unsigned mRows, mSteps, mNotes;

public:
    std::vector<std::string> names;
};

} // namespace OrvexTest
