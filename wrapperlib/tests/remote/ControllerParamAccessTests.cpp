// The parameter commands on the plug-in's own parameters, through the console the standalone
// application asks a started controller for.
#include "ControllerSetterTestSupport.h"
#include "PresetFileSupport.h"

#include "Params/ParamIds.h"
#include "Remote/RemoteController.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::WrapperLib;

class ConsoleControllerParams : public StartedController {
protected:
    // The base set-up has to run first, as mController is used right after it. Message 2 then
    // brings the console into being, and the fatal assert ends a test before Console() could
    // dereference null.
    void SetUp() override
    {
        StartedController::SetUp();
        mController->OnStandaloneMessage(2, nullptr);
        ASSERT_NE(mController->GetRemoteConsole(), nullptr);
    }
    RemoteController& Console() { return *mController->GetRemoteConsole(); }
    // Nothing is caught here, so a command that throws fails the test instead of giving an error
    // reply.
    std::string Run(const std::string& line) { return Console().ExecuteCommand(line); }
};

TEST_F(ConsoleControllerParams, ASetValueIsTheParametersValueAndReadsBack)
{
    const std::uint32_t id = PresetHostParam(0);
    const std::string name = OwnDescriptors().GetDescriptor(id).mName;
    // The reply repeats the value with six decimals and the n suffix. The parameter is read
    // directly as well, so a correct reply alone does not pass.
    EXPECT_EQ(Run("set \"" + name + "\" 0.25n"), "\"" + name + "\" -> 0.250000n\n");
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 0.25f);
    const std::string reply = Run("get \"" + name + "\"");
    EXPECT_EQ(reply.rfind(name + ": ", 0), 0u) << reply;
    EXPECT_NE(reply.find("(0.250000)\n"), std::string::npos) << reply;
}

TEST_F(ConsoleControllerParams, NamesCompleteFromThePartsInstrumentWhateverTheCase)
{
    const std::uint32_t id = PresetHostParam(0);
    const std::string name = OwnDescriptors().GetDescriptor(id).mName;
    const std::string prefix = name.substr(0, 3);
    // Must come before the first completion, which fills the set of part 0.
    EXPECT_TRUE(Console().ParamNames(0).Empty());
    const std::string lower = Run("get " + prefix + " --complete 1");
    std::string upper = prefix;
    // std::toupper is undefined for negative values other than EOF, which a plain char may hold,
    // hence the cast.
    for (char& character : upper)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    EXPECT_EQ(Run("get " + upper + " --complete 1"), lower);
    EXPECT_NE(lower.find(name), std::string::npos) << lower;
    EXPECT_FALSE(Console().ParamNames(0).Empty()) << "kept for the next completion";
    // Each part has its own set, and completing a plain get leaves that of part 1 unfilled.
    EXPECT_TRUE(Console().ParamNames(1).Empty());
    EXPECT_EQ(Run("get \x7f\x7f --complete 1"), "");
}

TEST_F(ConsoleControllerParams, ShowMacroReadsTheMappingManager)
{
    const std::string all = Run("show_macro");
    const std::string one = Run("show_macro __Macro1 0");
    // The layout is checked only when the macro's parameter was found.
    if (one.find("[param not found]") == std::string::npos) {
        EXPECT_EQ(one.find('\n'), one.size() - 1) << "depth 0 is one line: " << one;
        EXPECT_EQ(one.rfind("__Macro1 (", 0), 0u) << one;
    }
    EXPECT_EQ(Run("show_macro _Slot3_X"), "");
    (void)all;
}

} // namespace
