#pragma once

// The first-generation widgets as the slot views of "Ivorine V" build them:
// a button bench whose builds run as slot 1 of that instrument, and the old
// velocity curve editor over recording fake parameters.
#include "ButtonTestSupport.h"

#include "widgets/curves/DeprecatedVelocityCurveEditor.h"

#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::DeprecatedVelocityCurveEditor;

class IvorineSlotBench : public ButtonBench {
public:
    static constexpr const char* kInstrument = "Ivorine V";

    // A root large enough for every first-generation widget.
    IvorineSlotBench() : ButtonBench(nullptr, 1000, 600) { Shared().mSlotIndex = 1; }
    bool Build(const std::string& body)
    {
        const std::string path =
            Resources().Write("gui.xml", GuiFile("<components x='0' y='0'>" + body + "</components>"));
        return BuildUI(path, kInstrument, "", false, nullptr);
    }
};

// The parameters of an old velocity curve editor: feedback "F0".."F127" (ids
// 0..127), the count "N" (id 128, items "0".."<pairs>", the index is the
// count), then "X<j>", "Y<j>" (ids 129 + 2j and 130 + 2j) of the given values.
struct VelocityCurveParameters {
    static constexpr int kCountId = 128;
    static int XId(int point) { return 129 + 2 * point; }
    static int YId(int point) { return 130 + 2 * point; }

    // The "multiple_params" children naming them all.
    static std::string Declare(ButtonBench& bench, int count, const std::vector<std::pair<float, float>>& pairs,
                               int extraIds = 0)
    {
        bench.mParameters.clear();
        std::string children;
        const auto add = [&](FakeParameter parameter) {
            children += "<multiple_params param='" + parameter.name + "'/>";
            bench.mParameters.push_back(std::move(parameter));
        };
        const auto named = [](const std::string& name) {
            FakeParameter parameter;
            parameter.name = name;
            return parameter;
        };
        for (int k = 0; k < DeprecatedVelocityCurveEditor::kFeedbackCount; ++k)
            add(named("F" + std::to_string(k)));
        FakeParameter n = named("N");
        for (std::size_t i = 0; i <= pairs.size(); ++i)
            n.items.push_back(std::to_string(i));
        n.index = count;
        add(n);
        for (std::size_t j = 0; j < pairs.size(); ++j) {
            FakeParameter x = named("X" + std::to_string(j)), y = named("Y" + std::to_string(j));
            x.value = pairs[j].first;
            y.value = pairs[j].second;
            add(x);
            add(y);
        }
        for (int e = 0; e < extraIds; ++e)
            add(named("E" + std::to_string(e)));
        return children;
    }
};

inline FakeController& FakeOf(DeprecatedVelocityCurveEditor& editor, int id)
{
    return dynamic_cast<FakeController&>(editor.GetParameterController(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::ParamId>(id)));
}

// The last write to the parameter (id -1 when none).
inline ControllerCalls::Write LastWrite(ButtonBench& bench, int id)
{
    for (auto it = bench.Calls().values.rbegin(); it != bench.Calls().values.rend(); ++it)
        if (it->id == id)
            return *it;
    return ControllerCalls::Write{-1, -1.0f, true};
}

} // namespace OrvexTest
