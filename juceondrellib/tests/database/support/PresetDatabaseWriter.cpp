// One plug-in instance's writes for the two-instance test. "scan" fills the shared file as a
// population does: at least 10,000 presets, and on until the saves report one of theirs landed
// while it ran ("<saves result>.landed", its signal) or its bound passes; "<result>.started" once its
// first step is committed, then "<result>" with the number of presets it wrote. "saves" runs single
// saves, status writes and reads and deletions until the scan has finished ("<scan result>", its
// signal). Failed statements are logged into the log file; the saves' kept preset paths go to their
// result file, the number of saves that landed while the scan ran to "<result>.during". A start
// later by some milliseconds stands in for a busy machine that runs one of the two late.
#include "PresetDatabaseLoad.h"

#include "log/CLog.h"
#include "FileLogSink.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Each writer waits for the other's batch however long a busy machine stalls it: what the test asks
// is that the two take turns and lose nothing, not that this machine never stalls a process for a
// second (the plug-in's own patience).
constexpr int kPatienceMs = 60000;

constexpr int kLeastScanned = 10000;
constexpr int kScanStep = 33;

class Stopwatch {
public:
    double Seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
    }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

int RunScan(PresetDatabaseLoad::PresetBrowserModel& model, const std::string& resultPath,
            const std::string& savesLandedPath, double maxSeconds)
{
    const Stopwatch stopwatch;
    const int written = PresetDatabaseLoad::InsertScanWhile(model, "/scan", 0, kScanStep, [&](int inserted) {
        if (inserted == kScanStep)
            std::ofstream(resultPath + ".started") << "started\n";
        return inserted < kLeastScanned ||
               (!std::filesystem::exists(savesLandedPath) && stopwatch.Seconds() < maxSeconds);
    });
    std::ofstream(resultPath) << written << "\n";
    return 0;
}

int RunSaves(PresetDatabaseLoad::PresetBrowserModel& model, const std::string& resultPath,
             const std::string& scanDonePath, double maxSeconds)
{
    const Stopwatch stopwatch;
    std::vector<std::pair<std::string, int>> kept;
    int number = 0;
    int duringScan = 0;
    while (stopwatch.Seconds() < maxSeconds && (number < 30 || !std::filesystem::exists(scanDonePath))) {
        const std::string path = "/saves/Saved " + std::to_string(number) + ".preset";
        const bool scanRan = std::filesystem::exists(scanDonePath + ".started");
        const int key = PresetDatabaseLoad::SaveOne(model, path, number);
        if (key != 0)
            kept.emplace_back(path, key);
        if (key != 0 && scanRan && !std::filesystem::exists(scanDonePath) && duringScan++ == 0)
            std::ofstream(resultPath + ".landed") << "landed\n";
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
    if (argc != 8) {
        std::cerr << "usage: " << argv[0] << " database scan|saves log result signal max-seconds late-ms\n";
        return 2;
    }
    const std::string database = argv[1], mode = argv[2], logPath = argv[3], resultPath = argv[4],
                      signalPath = argv[5];
    const double maxSeconds = std::stod(argv[6]);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[7])));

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
        result = mode == "scan" ? RunScan(model, resultPath, signalPath, maxSeconds)
                                : RunSaves(model, resultPath, signalPath, maxSeconds);
    }
    log.SetOutput(nullptr);
    return result;
}
