/*
 * Checks the path of a console line through the table: blanks are trimmed, the line is split into
 * tokens, then the first token picks an entry whose handler or completer gives the reply. The
 * fixture's entries reply with what they were handed, so the expected strings show the tokenizer's
 * work as well as the routing. Errors come back as reply text, while Get throws for an unknown
 * name. The static helpers for filtering, trimming and parsing are also tested on their own.
 */
#include "Remote/ConsoleCommandTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Ondrel::WrapperLib::ConsoleCommand;
using Ondrel::WrapperLib::ConsoleCommandTable;
using Ondrel::WrapperLib::ConsoleTokens;

// A small table: "echo" joins its tokens with '|', "set" records what its completer was given.
class ConsoleCommandTableTest : public ::testing::Test {
protected:
    ConsoleCommandTableTest()
    {
        mTable.Add("echo", {"echo text :", "repeat the tokens.", "",
                               [](const ConsoleTokens& tokens) {
                                   std::string joined;
                                   // The separator goes before each token, the command name
                                   // included, so an empty token shows as "||": "echo a  b" gives
                                   // "|echo|a||b".
                                   for (const std::string& token : tokens.All())
                                       joined += "|" + token;
                                   return joined;
                               },
                               {}});
        // With no argument Get(1) is an empty string, and Help of an empty string is the full
        // listing.
        mTable.Add("help", {"help [command] :", "this help.", "",
                               [this](const ConsoleTokens& tokens) { return mTable.Help(tokens.Get(1)); },
                               [this](const ConsoleTokens& tokens, unsigned long index) { return mTable.CompleteHelp(tokens, index); }});
        mTable.Add("next", {"next :", "load the next preset in the main slot.", "", [](const ConsoleTokens&) { return std::string("ran"); }, {}});
        // The completer's reply spells out its input: "set,x,2@3" means first token "set", second
        // "x", two tokens in all, index 3.
        mTable.Add("set", {"set param value [param value ...] :", "set a parameter.", "    details\n",
                              [](const ConsoleTokens&) { return std::string("set ran"); },
                              [](const ConsoleTokens& tokens, unsigned long index) {
                                  return tokens.Get(0) + "," + tokens.Get(1) + "," + std::to_string(tokens.Size()) + "@" + std::to_string(index);
                              }});
        // Neither handler nor completer is set: running it must give an error, and the Bind test
        // later fills both in.
        mTable.Add("stub", {"stub :", "not there yet.", "", {}, {}});
    }

    // The true says that a controller is available; the test without one calls Execute directly
    // with false.
    std::string Run(std::string_view line) const { return mTable.Execute(line, true); }

    ConsoleCommandTable mTable;
};

TEST_F(ConsoleCommandTableTest, LinesAreTrimmedTokenizedAndDispatched)
{
    const std::string listing = mTable.Help("");
    // Blanks decide several rows. Two spaces in "help  cc" make an empty second token, so the full
    // listing comes back, not help on cc. Only spaces are trimmed, so "help\n" keeps its newline
    // and is an unknown name. A line of blanks yields an empty name, which is a different error
    // from an empty line.
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"  help  ", listing},
        {"help  cc", listing},
        {"help\n", "Error: command 'help\n' not found. Type 'help' for a list of commands."},
        {"Help", "Error: command 'Help' not found. Type 'help' for a list of commands."},
        {"", "Error: empty command"},
        {"   ", "Error: command '' not found. Type 'help' for a list of commands."},
        {"echo a\\", "Error: can't parse command: cannot end with escape"},
        {"echo a\\x", "Error: can't parse command: unknown escape sequence"},
        {"echo \"two words\" x\\ y \\\"q\\\" a\\nb 'single'", "|echo|two words|x y|\"q\"|a\nb|'single'"},
        {"echo a  b", "|echo|a||b"},
        {"echo \t", "|echo|\t"},
        {"stub", "Error: Command 'stub' not implemented."},
        {"help next", "next :\n    load the next preset in the main slot.\n"},
        {"help nosuch", "Error: command 'nosuch' not found. Type 'help' for a list of commands."},
    };
    for (const auto& [line, reply] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), reply);
    }
}

TEST_F(ConsoleCommandTableTest, CompletionRequestsAreCheckedAndRouted)
{
    // The index may be at most one more than the number of tokens left once the request is taken
    // out: "set x" has two, so 3 is passed on and 4 is refused. In the row with two flags the
    // first supplies the index, and the count of 3 shows that one more token remains besides "set"
    // and "a". An unknown command, or one without a completer, gives an empty reply and no error.
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"set --complete", "Error: internal autocompletion error."},
        {"set --complete x", "Error: internal autocompletion error."},
        {"set --complete -1", "Error: internal autocompletion error."},
        {"set --complete 1x", "Error: internal autocompletion error."},
        {"set x --complete 3", "set,x,2@3"},
        {"set x --complete 4", "Error: internal autocompletion error."},
        {"set a --complete 1 --complete", "set,a,3@1"},
        {"nosuch --complete 1", ""},
        {"echo --complete 1", ""},
        {"HE --complete 0", "help"},
        {"--complete 0", "echo\nhelp\nnext\nset\nstub"},
        {"s --complete 0", "set\nstub"},
        {"zz --complete 0", ""},
        {"help n --complete 1", "next"},
        {"help n --complete 2", ""},
    };
    for (const auto& [line, reply] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), reply);
    }
}

TEST_F(ConsoleCommandTableTest, WithoutControllerCommandsFailAndCompletionsAreEmpty)
{
    // Completing a command name needs no controller, so "ne" still finds "next", whereas
    // completing an argument gives nothing. An empty line is reported before the missing
    // controller is.
    EXPECT_EQ(mTable.Execute("next", false), "Error: no access to controller.");
    EXPECT_EQ(mTable.Execute("set x --complete 1", false), "");
    EXPECT_EQ(mTable.Execute("ne --complete 0", false), "next");
    EXPECT_EQ(mTable.Execute("", false), "Error: empty command");
}

TEST_F(ConsoleCommandTableTest, HelpListsEveryEntryInNameOrder)
{
    // The listing leaves the details out and ends without a newline; help on one command indents
    // by four instead of eight and appends the details as they are.
    EXPECT_EQ(mTable.Help(""),
        "Available commands: (type 'help <command>' for more info)\n"
        "    echo text :\n        repeat the tokens.\n"
        "    help [command] :\n        this help.\n"
        "    next :\n        load the next preset in the main slot.\n"
        "    set param value [param value ...] :\n        set a parameter.\n"
        "    stub :\n        not there yet.");
    EXPECT_EQ(mTable.Help("set"), "set param value [param value ...] :\n    set a parameter.\n    details\n");
}

TEST_F(ConsoleCommandTableTest, LookUpsAndUsageErrors)
{
    // A second Add under the same name is refused and the first entry's texts stay.
    EXPECT_FALSE(mTable.Add("next", {"other", "", "", {}, {}}));
    EXPECT_EQ(mTable.Get("next").usage, "next :");
    try {
        mTable.Get("nosuch");
        // Without this line the test would pass when Get returned normally, as the catch block
        // would be skipped.
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Command nosuch not found.");
    }
    EXPECT_EQ(mTable.ArgumentCountError("set"),
        "Error: incorrect number of arguments in command 'set'.\nusage: set param value [param value ...] :");
}

TEST(ConsoleCompletions, FilterKeepsCaseInsensitivePrefixMatchesInOrder)
{
    const std::vector<std::string> candidates = {"Cutoff", "cutoff2", "Resonance", "CUT"};
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("cut", candidates, false), "Cutoff\ncutoff2\nCUT");
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("CUTO", candidates, false), "Cutoff\ncutoff2");
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("", candidates, false), "Cutoff\ncutoff2\nResonance\nCUT");
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("cutoff22", candidates, false), "");
    // The last argument turns on a fallback: when nothing matches, all candidates are returned
    // instead of none.
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("x", candidates, true), "Cutoff\ncutoff2\nResonance\nCUT");
    EXPECT_EQ(ConsoleCommandTable::FilterCompletions("x", {}, true), "");
}

TEST(ConsoleTokensTest, TrimRemovesSpacesOnlyAndKeepsBlankLines)
{
    EXPECT_EQ(ConsoleTokens::TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(ConsoleTokens::TrimBlanks("\ta\n"), "\ta\n");
    // A line of blanks alone is not trimmed. Its three spaces then act as separators between four
    // empty tokens, hence the size of 4 below.
    EXPECT_EQ(ConsoleTokens::TrimBlanks("   "), "   ");
    EXPECT_EQ(ConsoleTokens::TrimBlanks(""), "");
    EXPECT_EQ(ConsoleTokens::Parse("   ").Size(), 4u);
    EXPECT_TRUE(ConsoleTokens::Parse("").Empty());
    // Reading past the last token gives an empty string, which lets handlers ask for optional
    // arguments without checking the size.
    EXPECT_EQ(ConsoleTokens::Parse("a").Get(5), "");
}

} // namespace

namespace {

TEST_F(ConsoleCommandTableTest, BindingGivesAnEntryItsHandlerAndKeepsItsHelp)
{
    EXPECT_EQ(Run("stub"), "Error: Command 'stub' not implemented.");
    EXPECT_TRUE(mTable.Bind("stub", [](const ConsoleTokens&) { return std::string("bound"); },
        [](const ConsoleTokens&, unsigned long) { return std::string("candidates"); }));
    EXPECT_EQ(Run("stub"), "bound");
    EXPECT_EQ(Run("stub --complete 1"), "candidates");
    EXPECT_EQ(mTable.Get("stub").usage, "stub :");
    // Bind works on existing entries only; an unknown name is refused, and the size check below
    // shows that it was not added.
    EXPECT_FALSE(mTable.Bind("nosuch", [](const ConsoleTokens&) { return std::string(); }));
    EXPECT_EQ(mTable.Size(), 5u) << "binding adds no command";
}

} // namespace
