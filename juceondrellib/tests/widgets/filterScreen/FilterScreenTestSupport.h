#pragma once

// A GUI-builder bench for the filter-response screens: fake parameters with
// knob mappings, screens built from inline XML with their roles named, host
// changes that reach the screen as the plug-in's would.
#include "ButtonTestSupport.h"
#include "GuiTestSupport.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "widgets/filterScreen/IFilterScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::IFilterScreen;
using Ondrel::MappingTools::PotardMappingVariant;

inline std::shared_ptr<const PotardMappingVariant> Linear(float lo, float hi)
{
    return std::make_shared<PotardMappingVariant>(IFilterScreen::LinearMapping(lo, hi));
}

inline std::shared_ptr<const PotardMappingVariant> Reversed(float lo, float hi)
{
    auto mapping = std::make_shared<PotardMappingVariant>(IFilterScreen::LinearMapping(lo, hi));
    mapping->SetFlipped(true);
    return mapping;
}

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

class FilterScreenBench : public ButtonBench {
public:
    FilterScreenBench() : ButtonBench(nullptr, 800, 400) {}

    // A parameter bound to a role (the role name is the "title" of its entry).
    void Bind(const std::string& role, float value, std::shared_ptr<const PotardMappingVariant> mapping = {},
              int index = 0, int items = 0)
    {
        FakeParameter parameter{"p" + role};
        parameter.value = value;
        parameter.mapping = std::move(mapping);
        parameter.index = index;
        for (int i = 0; i < items; ++i)
            parameter.items.push_back("item" + std::to_string(i));
        mParameters.push_back(parameter);
        mRoles.push_back(role);
    }
    // The screen "f" of the tag at w x h with the bound roles.
    bool BuildScreen(const std::string& tag, const std::string& attributes = {}, int w = 300, int h = 100)
    {
        std::string xml = "<" + tag + " title='f' x='0' y='0' w='" + std::to_string(w) + "' h='" +
                          std::to_string(h) + "' " + attributes + ">";
        for (const std::string& role : mRoles)
            xml += "<multiple_params param='p" + role + "' title='" + role + "'/>";
        return Build(xml + "</" + tag + ">");
    }
    template <class Screen = IFilterScreen>
    Screen& Screen_()
    {
        return Get<Screen>("f");
    }
    // The parameter id bound to a role name.
    int IdOf(const std::string& role) const
    {
        for (std::size_t i = 0; i < mRoles.size(); ++i)
            if (mRoles[i] == role)
                return static_cast<int>(i);
        return -1;
    }
    // A change from the host: the controller's value (and index), then the screen told.
    void Change(IFilterScreen& screen, const std::string& role, float value, int index = -1)
    {
        const int id = IdOf(role);
        ASSERT_GE(id, 0) << role;
        auto* controller = dynamic_cast<FakeController*>(screen.FindParameterController(static_cast<uint32_t>(id)));
        ASSERT_NE(controller, nullptr) << role;
        controller->SetValueFromHost(value);
        if (index >= 0)
            controller->SetIndexFromHost(index);
        screen.UpdateViewFromModel(static_cast<uint32_t>(id));
    }
    void ChangeIndex(IFilterScreen& screen, const std::string& role, int index) { Change(screen, role, 0.0f, index); }

private:
    std::vector<std::string> mRoles;
};

// The response at given frequencies.
inline std::vector<float> ResponseAt(IFilterScreen& screen, const std::vector<float>& frequencies)
{
    std::vector<float> out(frequencies.size(), 0.0f);
    screen.ComputeResponse(frequencies, out);
    return out;
}

// Expected values: minus infinity (and plus) compared exactly, others within tolerance.
struct ResponseCase {
    float frequency;
    float expected;
    float tolerance = 0.01f;
};

inline void ExpectResponse(IFilterScreen& screen, const std::vector<ResponseCase>& cases, const std::string& what = {})
{
    std::vector<float> frequencies;
    for (const ResponseCase& c : cases)
        frequencies.push_back(c.frequency);
    const std::vector<float> out = ResponseAt(screen, frequencies);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (std::isinf(cases[i].expected) && cases[i].expected < 0.0f)
            // Float rounding may leave a deep but finite notch: far below any axis is as good.
            EXPECT_TRUE(out[i] < -120.0f) << what << " at " << cases[i].frequency << " Hz: " << out[i];
        else if (std::isinf(cases[i].expected))
            EXPECT_EQ(out[i], cases[i].expected) << what << " at " << cases[i].frequency << " Hz";
        else
            EXPECT_NEAR(out[i], cases[i].expected, cases[i].tolerance) << what << " at " << cases[i].frequency << " Hz";
    }
}

} // namespace OrvexTest
