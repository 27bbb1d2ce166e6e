// The small helpers every slider view and feature shares: parameter roles by
// title, the colour texts of slots and the logging of slot failures.
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "LogLines.h"
#include "widgets/sliders/core/SliderParamRoles.h"
#include "widgets/sliders/core/SliderSlotGuard.h"
#include "widgets/sliders/views/SlotColourText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Ondrel::JuceOndrelLib;
using DeclarativeUI::ParametersAttributes::SParameterAttribute;

// Ids and titles are matched by position. The title "Switch" stands at both 1 and 3, so a search
// that returned the last match would be noticed.
SParameterAttribute TitledList()
{
    SParameterAttribute parameters;
    parameters.paramIds = {10, 11, 12, 13};
    parameters.paramNames = {"", "Switch", "Amount", "Switch"};
    return parameters;
}

// The result is a position in the list, not a parameter id: "Amount" gives 2, not 12. A missing
// title gives -1, which callers must check before indexing.
TEST(SliderParamRoles, FirstEntryWithTheTitleWins)
{
    const SParameterAttribute parameters = TitledList();
    EXPECT_EQ(FindParamIndexByTitle(parameters, "Switch"), 1);
    EXPECT_EQ(FindParamIndexByTitle(parameters, "Amount"), 2);
    EXPECT_EQ(FindParamIndexByTitle(parameters, "switch"), -1); // titles compare exactly
    EXPECT_EQ(FindParamIndexByTitle(parameters, "Ghost"), -1);
    // A title list longer than the id list never gives an index past the ids.
    SParameterAttribute shortIds;
    shortIds.paramIds = {1};
    shortIds.paramNames = {"", "Switch"};
    // "Switch" is found at position 1, but the only valid id index is 0, so it counts as missing.
    EXPECT_EQ(FindParamIndexByTitle(shortIds, "Switch"), -1);
}

TEST(SlotColourText, LenientAndStrictReadings)
{
    struct Case {
        const char* text;
        juce::uint32 lenient;
        // True where HexColourFromSlotText gives an empty optional; the lenient reading then gives
        // kNoColour.
        bool strictThrows; // no hexadecimal number
    };
    // Digits are read as ARGB, so the six digits of "00ff00" leave alpha at zero and the colour is
    // fully transparent. Nine digits keep only the lowest 32 bits: "1ff00ff00" loses its leading
    // 1. A leading "#" is not accepted by either reading.
    const Case cases[] = {
        {"ff00ff00", 0xFF00FF00u, false},  {"0xFF112233", 0xFF112233u, false},
        {"00ff00", 0x0000FF00u, false},    {"1ff00ff00", 0xFF00FF00u, false},
        {"#00ff00", kNoColour, true},      {"", kNoColour, true},
        {"zz", kNoColour, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ColourFromSlotText(c.text).getARGB(), c.lenient);
        const std::optional<juce::Colour> strict = HexColourFromSlotText(c.text);
        EXPECT_EQ(strict.has_value(), !c.strictThrows);
        if (strict) {
            EXPECT_EQ(strict->getARGB(), c.lenient);
        }
    }
}

TEST(SliderSlotGuard, AFailingSlotIsLoggedAsAGuiErrorAndNeverThrown)
{
    LogLines log;
    int state = 1;
    RunSliderSlot("fader1", "SetFaderColor", [&] {
        throw std::invalid_argument("not a colour");
    });
    EXPECT_EQ(state, 1);
    // Asserted rather than expected, because the checks below index the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].category, "gui");
    EXPECT_NE(log.Lines()[0].message.find("fader1: slot SetFaderColor failed"), std::string::npos);
    RunSliderSlot("fader1", "SetFaderColor", [&] { state = 2; });
    EXPECT_EQ(state, 2);
    // A slot that succeeds runs its body and adds nothing to the log, so the count stays at the
    // one earlier failure.
    EXPECT_EQ(log.Lines().size(), 1u);
}

} // namespace
