// The first-generation sample browser: filling and laying out a sample list
// from a bank of 2,000 files.
#include "opengl/XvfbSupport.h"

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
        list.SetListFolder(bank, true, false, false);
        benchmark::DoNotOptimize(list.getHeight());
    }
    state.counters["rows"] = static_cast<double>(list.GetItems().size());
}
BENCHMARK(BM_SampleList_FillAndLayout2000)->Unit(benchmark::kMillisecond);

} // namespace
