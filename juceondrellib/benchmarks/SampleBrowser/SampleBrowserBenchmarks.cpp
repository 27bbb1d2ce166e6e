// The first-generation sample browser: filling and laying out a sample list
// from a bank of 2,000 files, and refreshing the browser's lists when nothing
// changed (which must not touch the disk: counted through the listing).
#include "opengl/XvfbSupport.h"

#include "BenchParameterController.h"
#include "SampleBrowser/SampleBankList.h"
#include "SampleBrowser/SampleBrowser.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "SampleBrowser/SampleList.h"
#include "TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Ondrel::JuceOndrelLib;

// root/Factory/Bank with 2,000 (empty) ".wav" files and a few other banks.
struct BankOf2000 {
    BankOf2000()
    {
        bank = folder.Path() + "/Factory/Bank";
        std::filesystem::create_directories(bank);
        for (int i = 0; i < 2000; ++i)
            std::ofstream(bank + "/sample" + std::to_string(i) + ".wav") << "x";
        for (const char* other : {"Factory/Other", "User/Mine"})
            std::filesystem::create_directories(folder.Path() + "/" + other);
    }
    TemporaryFolder folder;
    std::string bank;
};

BankOf2000& Bank()
{
    // Built on the first call and shared by both benchmarks, which call this before their loops,
    // so writing the files is not timed.
    static BankOf2000 bank;
    return bank;
}

void BM_SampleList_FillAndLayout2000(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    const std::string& bank = Bank().bank;
    SampleList list("L", 30.0, {".wav"});
    list.setSize(200, 100);
    for (auto _ : state) {
        // The same folder is set on every pass; reading the height afterwards includes the layout
        // in the measurement.
        list.SetListFolder(bank, true, false, false);
        benchmark::DoNotOptimize(list.getHeight());
    }
    state.counters["rows"] = static_cast<double>(list.GetItems().size());
}
BENCHMARK(BM_SampleList_FillAndLayout2000)->Unit(benchmark::kMillisecond);

// The sample parameter holds a file of the big bank.
class SampleParameter : public OrvexBench::BenchParameterController {
public:
    explicit SampleParameter(std::string path) : mPath(std::move(path)) {}
    // Presents the parameter as a data parameter whose text value is the file path.
    bool IsDataParam() const override { return true; }
    std::string GetValueAsString() const override { return mPath; }

private:
    std::string mPath;
};

class OneSample : public DeclarativeUI::IParameterControllerGenerator {
public:
    explicit OneSample(std::string path) : mPath(std::move(path)) {}
    DeclarativeUI::IParameterController* CreateParameterController(int, DeclarativeUI::SmartComponent*,
                                                                   DeclarativeUI::IViewControlled*) override
    {
        // Every parameter id gets a controller with the same path. No pointer to it is kept here,
        // so this class never deletes it.
        return new SampleParameter(mPath);
    }
    void RebindParameterController(DeclarativeUI::IParameterController*, int) override {}

private:
    std::string mPath;
};

void BM_SampleBrowser_UpdateListsUnchanged(benchmark::State& state)
{
    OrvexTest::StartJuceOnce();
    BankOf2000& bank = Bank();
    // Declared before the browser, which is given its address, and so destroyed after it. The
    // files run from sample0 to sample1999, so sample1000 exists in the middle of the list.
    OneSample generator(bank.bank + "/sample1000.wav");
    SampleBrowser::Settings settings;
    settings.rootFolder = bank.folder.Path();
    settings.defaultBank = "Bank";
    settings.defaultUserBank = "Mine";
    SampleBrowser browser("SB", &generator, {0}, settings);
    browser.setSize(600, 400);
    // The children carry the browser's own name "SB" as prefix. All of them are added before
    // UpdateAfterChildrenLoading is called.
    for (const char* name : {"SB_FactoryBankList", "SB_UserBankList"})
        browser.AddSmartChild(std::make_unique<SampleBankList>(name))->setSize(100, 100);
    browser.AddSmartChild(std::make_unique<SampleList>("SB_SampleList", 30.0, std::vector<std::string>{".wav"}))
        ->setSize(200, 100);
    for (const char* name : {"SB_Close", "SB_ImportFolder", "SB_ImportSample"})
        browser.AddSmartChild(std::make_unique<DeclarativeUI::SmartComponent>(name));
    browser.UpdateAfterChildrenLoading();
    browser.UpdateViewFromModel(0);
    // A first update with both flags set, ahead of the count below, so that the loop starts from
    // filled lists.
    browser.UpdateLists(true, true);
    // The count is static and also includes the calls made so far by this setup and by other
    // benchmarks; only the difference belongs to the loop.
    const std::size_t before = SampleFolderListing::FileSystemCalls();
    for (auto _ : state)
        browser.UpdateLists(false, false);
    // A total over all iterations, not a mean: a single disk access in any pass makes it differ
    // from the expected 0.
    state.counters["fs_calls"] = static_cast<double>(SampleFolderListing::FileSystemCalls() - before);
    // Shows that the list was still filled, since an empty list could also reach 0 calls.
    state.counters["rows"] = static_cast<double>(browser.GetSampleList()->GetItems().size());
}
BENCHMARK(BM_SampleBrowser_UpdateListsUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
