// The file browser over a folder tree on disk: the tree of 5,000 files in 200 folders read with a warm
// file-system cache, its sort, and the user-folder list of 50 folders written.
#include "../../../basictools/tests/TemporaryFolder.h"
#include "../../tests/GuiFixtures.h"
#include "UIBuilderTestSupport.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "ColumnBrowser/MCBTreeNode.h"
#include "DeclarativeUI/builder/SShared.h"
#include "files/Resources.h"
#include "widgets/columnbrowser/MCBFileBrowser.h"

#include <benchmark/benchmark.h>
#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace OJ = Ondrel::JuceOndrelLib;

// Samples/Factory with 200 folders of 25 ".wav" files (and one ".txt" each, filtered out), Samples/User empty.
struct FileTree {
    FileTree()
    {
        CSingleton<CLog>::GetInstance()->SetConsoleOutput(false);
        for (int f = 0; f < 200; ++f) {
            const std::string folder = "Samples/Factory/Folder " + std::to_string(f) + "/";
            for (int i = 0; i < 25; ++i)
                resources.Write(folder + "Sound " + std::to_string((i * 7) % 25) + ".wav", "x");
            resources.Write(folder + "notes.txt", "x");
        }
        std::filesystem::create_directories(resources.Path() + "Samples/User");
    }
    ResourceFolderFixture resources;
};

// A file browser made from its own XML element, without columns: only the tree is worked on.
struct BenchFileBrowser {
    BenchFileBrowser()
    {
        shared.mGenerator = &parameters;
        text.assign(kXml, kXml + sizeof(kXml));
        document.parse<0>(text.data());
        browser = std::make_unique<OJ::MCBFileBrowser>(document.first_node(), "F", shared);
    }
    static constexpr char kXml[] =
        "<MCBFileBrowser title='F' root-folder='Samples' extensions='.wav' user-folders-file='folders.json'/>";
    std::vector<char> text;
    rapidxml::xml_document<char> document;
    OrvexTest::FakeParameterTable parameters;
    OJ::DeclarativeUI::SShared shared;
    std::unique_ptr<OJ::MCBFileBrowser> browser;
};

size_t CountLeaves(OJ::MCBTreeNode& root)
{
    std::vector<OJ::MCBTreeNode*> leaves;
    root.CollectLeaves(leaves);
    return leaves.size();
}

void BM_MCBFileBrowser_CreateDataTreeOf5000FilesIn200Folders(benchmark::State& state)
{
    FileTree tree;
    BenchFileBrowser bench;
    bench.browser->CreateDataTree(); // warms the file-system cache
    for (auto _ : state) {
        bench.browser->CreateDataTree();
        benchmark::DoNotOptimize(bench.browser->GetRoot());
    }
    state.counters["leaves"] = static_cast<double>(CountLeaves(*bench.browser->GetRoot()));
}
BENCHMARK(BM_MCBFileBrowser_CreateDataTreeOf5000FilesIn200Folders)->Unit(benchmark::kMillisecond);

void BM_MCBFileBrowser_SortTreeOf5000FilesIn200Folders(benchmark::State& state)
{
    FileTree tree;
    BenchFileBrowser bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.browser->CreateDataTree(); // in the order the disk gives
        state.ResumeTiming();
        bench.browser->SortTree();
        benchmark::DoNotOptimize(bench.browser->GetRoot());
    }
    state.counters["leaves"] = static_cast<double>(CountLeaves(*bench.browser->GetRoot()));
}
BENCHMARK(BM_MCBFileBrowser_SortTreeOf5000FilesIn200Folders)->Unit(benchmark::kMillisecond);

void BM_MCBFileBrowser_SaveUserFolderListOf50Folders(benchmark::State& state)
{
    FileTree tree;
    std::string list = "{\"user-folders\": [";
    for (int f = 0; f < 50; ++f)
        list += std::string(f > 0 ? ", " : "") + "\"" + tree.resources.Path() + "Samples/Factory/Folder " +
                std::to_string(f) + "\"";
    tree.resources.Write("folders.json", list + "]}");
    BenchFileBrowser bench;
    bench.browser->ReadUserFolderList();
    if (bench.browser->GetUserFolders().size() != 50) {
        state.SkipWithError("the list was not read");
        return;
    }
    for (auto _ : state)
        bench.browser->SaveUserFolderList();
    state.counters["folders"] = static_cast<double>(bench.browser->GetUserFolders().size());
}
BENCHMARK(BM_MCBFileBrowser_SaveUserFolderListOf50Folders)->Unit(benchmark::kMicrosecond);

} // namespace
