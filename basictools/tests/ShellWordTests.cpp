#include "CommandOutput.h"
#include "ShellWord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the shell makes of `printf %s WORD`: the word as the shell passed it on.
std::string Echoed(const std::string& word)
{
    return OrvexTest::OutputOf("printf %s " + word);
}

} // namespace

// Folder and file names a checkout, a temporary folder or a typed name may hold: each comes back from
// the shell as one word, unchanged (nothing split, expanded, run or redirected).
TEST(ShellWord, EveryTextComesBackFromTheShellAsOneWord)
{
    const std::vector<std::string> texts{"plain",
                                         "",
                                         "my projects/c++ (dev)/orvex",
                                         "[x] *.cpp ?",
                                         "$HOME ${PATH} $(id) `id`",
                                         "a;b & c | d > e < f",
                                         "it's",
                                         "'",
                                         "''",
                                         "\"double\" and \\back\\slash",
                                         "~/home # not a comment",
                                         "new\nline\ttab",
                                         "letters é ü ß 日本"};
    for (const std::string& text : texts)
        EXPECT_EQ(Echoed(OrvexTest::ShellWord(text)), text) << OrvexTest::ShellWord(text);
}
