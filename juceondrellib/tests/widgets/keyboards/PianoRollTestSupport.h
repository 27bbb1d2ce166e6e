#pragma once

#include "FreePianoRollTestSupport.h"

#include "widgets/keyboards/PianoRoll.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::PianoRoll;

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

} // namespace OrvexTest
