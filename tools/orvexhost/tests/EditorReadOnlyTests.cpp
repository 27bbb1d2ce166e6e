// The host is never asked to record an edit of a parameter it may only read.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The shipped panel opened, closed and opened again (each opening sets up its displays, the filter's
// preset name among them): no edit nor gesture of any read-only parameter reaches the host.
TEST(EditorReadOnly, OpeningAndClosingTheEditorEditsNoReadOnlyParameter)
{
    const BundleCopy copy("orvex-editor-read-only-test", "");
    const CommandRun run =
        copy.Host("editor " + ShellWord(copy.bundle.string()) + " --seconds 1 --cycles 3 --reopen --watch-edits");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("reopened\n"), std::string::npos) << run.output;
    const size_t at = run.output.find("read-only parameters: ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_GT(std::atoi(run.output.c_str() + at + 22), 0) << run.output;
    EXPECT_NE(run.output.find("read-only edited: none\n"), std::string::npos) << run.output;
}

} // namespace
