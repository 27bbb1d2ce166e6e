// One plug-in instance's writes for the two-instance test: "scan" fills the
// shared file as a population does, "saves" runs single saves, status writes
// and reads and deletions until the scan has finished. Failed statements are
// logged into the log file; the kept preset paths go to the result file, the
// number of saves that landed while the scan still ran to "<result>.during".
#include "PresetDatabaseLoad.h"

#include "log/CLog.h"
#include "FileLogSink.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// Each writer waits for the other's batch however long a busy machine stalls it: what the test asks
// is that the two take turns and lose nothing, not that this machine never stalls a process for a
// second (the plug-in's own patience).
constexpr int kPatienceMs = 60000;

int RunScan(PresetDatabaseLoad::PresetBrowserModel& model, const std::string& resultPath)
{
    PresetDatabaseLoad::InsertScan(model, "/scan", 0, 10000, 33);
    std::ofstream(resultPath) << "done\n";
    return 0;
}

int RunSaves(PresetDatabaseLoad::PresetBrowserModel& model, const std::string& resultPath,
             const std::string& scanDonePath, double maxSeconds)
{
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<std::pair<std::string, int>> kept;
    int number = 0;
    int duringScan = 0;
    while (elapsed() < maxSeconds && (number < 30 || !std::filesystem::exists(scanDonePath))) {
        const std::string path = "/saves/Saved " + std::to_string(number) + ".preset";
        const int key = PresetDatabaseLoad::SaveOne(model, path, number);
        if (key != 0)
            kept.emplace_back(path, key);
        if (key != 0 && !std::filesystem::exists(scanDonePath))
            ++duringScan;
        model.SetStatus("UpdateCounter", std::to_string(number));
        std::string value;
        uint64_t timestamp = 0;
        model.GetStatus("UpdateCounter", value, timestamp);
        if (number % 4 == 3 && !kept.empty()) {
            model.DeletePreset(std::to_string(kept.front().second), true);
            kept.erase(kept.begin());
        }
        ++number;
    }
    std::ofstream result(resultPath);
    for (const auto& [path, key] : kept)
        result << path << "\n";
    std::ofstream(resultPath + ".during") << duringScan << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: " << argv[0] << " database scan|saves log result scan-done max-seconds\n";
        return 2;
    }
    const std::string database = argv[1], mode = argv[2], logPath = argv[3], resultPath = argv[4],
                      scanDonePath = argv[5];
    const double maxSeconds = std::stod(argv[6]);

    FileLogSink sink(logPath);
    std::ostringstream swallowed;
    std::cout.rdbuf(swallowed.rdbuf()); // the logger's console copy
    CLog& log = *CSingleton<CLog>::GetInstance();
    log.SetConsoleOutput(true);
    log.SetCategoryLevel("database", CLog::kError);
    log.SetOutput(&sink);

    int result = 0;
    {
        PresetDatabaseLoad::PresetBrowserModel model(database, kPatienceMs);
        model.EnsureSchema();
        result = mode == "scan" ? RunScan(model, resultPath) : RunSaves(model, resultPath, scanDonePath, maxSeconds);
    }
    log.SetOutput(nullptr);
    return result;
}
