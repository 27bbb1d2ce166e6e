// The file path formatter: a path, from a slot or a data parameter, sent as
// its normal form, file name with and without extension, and folder name.
#include "../../basictools/tests/TemporaryFolder.h"
#include "actions/ActionBench.h"
#include "actions/presets/FilePathFormatter.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::FilePathFormatter;
using Ondrel::JuceOndrelLib::DeclarativeUI::kNoParamId;
using OrvexTest::ActionBench;
using OrvexTest::FakeController;
using OrvexTest::FakeParameter;
using Strings = std::vector<std::string>;

class FilePathFormatterTest : public ::testing::Test {
protected:
    // The temporary folder may itself lie behind a link. The formatter reports canonical paths, so
    // the expected ones must start from a canonical root.
    FilePathFormatterTest() : root(std::filesystem::canonical(folder.Path()).string()) {}

    // Listens to the four signals after the build, in the order in which Sent() lists them.
    FilePathFormatter& Build(const std::string& attributes)
    {
        bench.Build("<actions><file-path-formatter title='f' " + attributes + "/></actions>");
        auto& formatter = bench.Action<FilePathFormatter>("f");
        for (const char* signal : {"FilePath", "FileNameWithExt", "FileName", "ParentFolderName"})
            bench.Listen<const std::string&>(formatter, signal);
        return formatter;
    }
    // The whole answer to one path: each format sends all four signals, also when the path is
    // emptied.
    static Strings Sent(const std::string& path, const std::string& nameWithExt, const std::string& name,
                        const std::string& folder)
    {
        return {"FilePath(" + path + ")", "FileNameWithExt(" + nameWithExt + ")", "FileName(" + name + ")",
                "ParentFolderName(" + folder + ")"};
    }

    // Declared before root, because members are initialized in this order and root is read from
    // the folder.
    TemporaryFolder folder;
    std::string root;
    ActionBench bench;
};

TEST_F(FilePathFormatterTest, ExistingFilesAreCanonicalAndSplit)
{
    folder.WriteFile("b/take.wav");
    folder.WriteFile("b/archive.tar.gz");
    folder.WriteFile("b/.hidden");
    std::filesystem::create_directory_symlink(root + "/b", root + "/link");
    // The first text stands in for both file names and the second for the folder name; the path
    // itself has no substitute and is sent empty.
    auto& formatter = Build("empty-path-file-name='none' empty-path-parent-folder-name='nowhere'");
    struct Case {
        std::string given;
        Strings sent;
    };
    // The extension starts at the last dot: "archive.tar.gz" gives "archive.tar", and ".hidden" is
    // all extension, so its name is empty. That differs from std::filesystem's stem(), which would
    // keep ".hidden".
    const Case cases[] = {
        {root + "/b/take.wav", Sent(root + "/b/take.wav", "take.wav", "take", "b")},
        {root + "/b/./../b/take.wav", Sent(root + "/b/take.wav", "take.wav", "take", "b")},
        {root + "/link/take.wav", Sent(root + "/b/take.wav", "take.wav", "take", "b")},
        {root + "/b/archive.tar.gz", Sent(root + "/b/archive.tar.gz", "archive.tar.gz", "archive.tar", "b")},
        {root + "/b/.hidden", Sent(root + "/b/.hidden", ".hidden", "", "b")},
        // Nothing after a zero byte is looked up or shown.
        {root + "/b/take.wav" + std::string(1, '\0') + "/../../x", Sent(root + "/b/take.wav", "take.wav", "take", "b")},
        // Missing, relative (never resolved against the working folder) and empty paths are emptied.
        {root + "/b/missing.wav", Sent("", "none", "none", "nowhere")},
        {"b/take.wav", Sent("", "none", "none", "nowhere")},
        {"", Sent("", "none", "none", "nowhere")},
    };
    for (const Case& c : cases) {
        bench.Call<void(const std::string&)>(formatter, "FormatFilePath", c.given);
        EXPECT_EQ(bench.Take(), c.sent) << c.given;
    }
}

TEST_F(FilePathFormatterTest, MissingPathsAreSplitWhenNotChecked)
{
    // The attribute may name a constant, and 0.2 counts as off.
    bench.Shared().mNumericConstants["CHECK"] = 0.2;
    auto& formatter = Build("check-if-path-exists='${CHECK}'");
    // Neither "c" nor "d" exists, so ".." is resolved in the text alone: "c/../d" becomes "d".
    bench.Call<void(const std::string&)>(formatter, "FormatFilePath", root + "/c/../d/new.take.wav");
    EXPECT_EQ(bench.Take(), Sent(root + "/d/new.take.wav", "new.take.wav", "new.take", "d"));
    // With the check off a relative path is accepted and stays relative.
    bench.Call<void(const std::string&)>(formatter, "FormatFilePath", "d/../e/f.txt");
    EXPECT_EQ(bench.Take(), Sent("e/f.txt", "f.txt", "f", "e"));
}

TEST_F(FilePathFormatterTest, FollowsADataParameter)
{
    const std::string file = folder.WriteFile("p/take.wav");
    FakeParameter path{"Path"};
    // Room for the path and its terminator, however long the temporary folder's path is.
    path.data = std::vector<char>(std::max<size_t>(64, file.size() + 1), '\0');
    // The bytes behind the path stay zero and end it.
    std::copy(file.begin(), file.end(), path.data.begin());
    bench.Builder().mParameters = {path, FakeParameter{"Cutoff"}};
    auto& formatter = Build("param='Path'");
    // Bound to a parameter, the formatter has no slot; its path comes from the parameter's data.
    EXPECT_FALSE(formatter.HasSlot("FormatFilePath"));
    EXPECT_TRUE(bench.Take().empty());
    // The first path is sent here, once the GUI is loaded, and not during the build.
    formatter.onAllGUILoaded();
    EXPECT_EQ(bench.Take(), Sent(root + "/p/take.wav", "take.wav", "take", "p"));
    // Eight zero bytes are an empty path. No substitute texts are declared in this test, so all
    // four signals carry empty strings.
    dynamic_cast<FakeController&>(formatter.GetParameterController(kNoParamId)).SetDataFromHost(std::vector<char>(8, '\0'));
    formatter.UpdateViewFromModel(0);
    EXPECT_EQ(bench.Take(), Sent("", "", "", ""));

    // "Cutoff" holds a number and cannot carry a path, so the build is refused.
    EXPECT_EQ(bench.BuildError("<actions><file-path-formatter title='g' param='Cutoff'/></actions>"),
              "[FilePathFormatter] Parameter Cutoff is not a data.");
}

} // namespace
