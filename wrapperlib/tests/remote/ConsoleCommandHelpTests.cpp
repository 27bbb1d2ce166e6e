/*
 * Builds a command table from the help texts alone, with no handlers, and pins the number of
 * commands, their name order and the exact wording at both ends of the listing.
 */
#include "Remote/ConsoleCommandHelp.h"
#include "Remote/ConsoleCommandTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Ondrel::WrapperLib;

ConsoleCommandTable TableOfHelpTexts()
{
    ConsoleCommandTable table;
    // The two empty braces leave handler and completer unset, which is why "next" answers "not
    // implemented" further down. Add returns false for a name already in the table, so a
    // duplicated text fails here.
    for (const ConsoleCommandHelp& help : ConsoleCommandHelpTexts())
        EXPECT_TRUE(table.Add(help.name, {help.usage, help.summary, help.details, {}, {}})) << help.name;
    return table;
}

TEST(ConsoleCommandHelp, TheTableHoldsTheThirtySixCommandsInNameOrder)
{
    const ConsoleCommandTable table = TableOfHelpTexts();
    EXPECT_EQ(table.Size(), 36u);
    // Index 0 completes the command name itself, and with no prefix typed each name matches.
    const std::string names = table.Execute("--complete 0", true);
    // Newlines stand between the names and not after the last, so 36 names give 35.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 35);
    EXPECT_EQ(names.substr(0, 9), "cc\nclick\n");
    EXPECT_NE(names.find("\nget\nget1\nget2\nget_preset\n"), std::string::npos);
    EXPECT_EQ(table.Execute("HE --complete 0", true), "help");
}

TEST(ConsoleCommandHelp, HelpBeginsWithCcAndEndsWithSmoothTransition)
{
    const ConsoleCommandTable table = TableOfHelpTexts();
    const std::string listing = table.Help("");
    const std::string start = "Available commands: (type 'help <command>' for more info)\n"
                              "    cc channel number value [number value ...] :\n"
                              "        send one or more MIDI CCs on a channel.";
    EXPECT_EQ(listing.substr(0, start.size()), start);
    const std::string end = "    smooth_preset_transition on|off:\n        Enabled or disables smooth preset transitions.";
    ASSERT_GE(listing.size(), end.size());
    EXPECT_EQ(listing.substr(listing.size() - end.size()), end);
    EXPECT_EQ(table.Help("next"), "next :\n    load the next preset in the main slot.\n");
    EXPECT_EQ(table.Execute("next", true), "Error: Command 'next' not implemented.");
}

} // namespace
