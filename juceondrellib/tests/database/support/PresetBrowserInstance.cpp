// One plug-in instance's preset browser for the multi-process tests: it
// creates the browser controller as the plug-in does, lets it agree with the
// other instances on the shared database and runs its timer as the message
// thread would, until the database is filled (by itself or another).
// Each population appends "start <pid>" and "end <pid>" (or "lost <pid>")
// lines with the time to the shared fill log, and an instance that waits on
// another's filling "wait <pid>" once. Told a file number and a gate, its
// population is held before that file of its scan: "<gate>.held" says so, and
// it goes on once "<gate>" exists (or it is asked to stop). With
// ORVEX_DECIDE_GATE set, the instance is held the same way between its start's
// set-up (the tables made or checked) and its decision whether to fill.
#include "BrowserTimerServing.h"
#include "log/CLog.h"
#include "FileLogSink.h"
#include "PresetBrowser/controller/PresetBrowserController.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserController;

long long NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One write per line: lines of several processes never interleave.
void Append(const std::string& path, const std::string& line)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (file < 0)
        return;
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = ::write(file, text.data(), text.size());
    ::close(file);
}

class Instance : public PresetBrowserController {
public:
    Instance(const std::string& database, std::string fillLog)
        : PresetBrowserController(database, nullptr, {"Orvex V3"}), mFillLog(std::move(fillLog))
    {
    }
    ~Instance() override { StopPopulation(); }

protected:
    void populateDatabase() override
    {
        Append(mFillLog, "start " + std::to_string(::getpid()) + " " + std::to_string(NowMs()));
        PresetBrowserController::populateDatabase();
        const bool fenced = GetModel().GetDatabase().IsThreadConnectionFenced();
        Append(mFillLog, std::string(fenced ? "lost " : "end ") + std::to_string(::getpid()) + " " +
                             std::to_string(NowMs()));
    }

private:
    std::string mFillLog;
};

// Holds each population of the browser before the heldAt-th file it reads.
PresetBrowserController::PopulationFileHook HoldBeforeFile(int heldAt, const std::string& gate)
{
    return [heldAt, gate, files = 0](const std::atomic<bool>& stopRequested) mutable {
        if (++files != heldAt)
            return;
        std::ofstream(gate + ".held") << ::getpid() << "\n";
        while (!stopRequested && !std::filesystem::exists(gate))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 7) {
        std::cerr << "usage: " << argv[0] << " database log fill-log max-seconds [held-at-file gate]\n";
        return 2;
    }
    const std::string database = argv[1], logPath = argv[2], fillLog = argv[3];
    const double maxSeconds = std::stod(argv[4]);

    FileLogSink sink(logPath);
    std::ostringstream swallowed;
    std::cout.rdbuf(swallowed.rdbuf()); // the logger's console copy
    CLog& log = *CSingleton<CLog>::GetInstance();
    log.SetConsoleOutput(true);
    log.SetCategoryLevel("database", CLog::kWarning);
    log.SetCategoryLevel("init", CLog::kNotice);
    log.SetOutput(&sink);

    int result = 1;
    {
        Instance browser(database, fillLog);
        if (argc == 7)
            browser.SetPopulationFileHook(HoldBeforeFile(std::stoi(argv[5]), argv[6]));
        browser.SetDatabaseExisted(false);
        if (const char* gate = std::getenv("ORVEX_DECIDE_GATE"); gate != nullptr && *gate != '\0') {
            std::ofstream(std::string(gate) + ".held") << ::getpid() << "\n";
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
            while (!std::filesystem::exists(gate) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        browser.Initialize(true, true, false);
        const auto start = std::chrono::steady_clock::now();
        const auto elapsed = [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        // The message thread: the controller's timer, at the interval it asks for.
        bool waited = false;
        OrvexTest::BrowserTimerServing timer(browser);
        while (elapsed() < maxSeconds) {
            if (!browser.IsPopulating() && !browser.IsAwaitingPopulation() && !browser.IsDatabaseUpdating()) {
                result = 0;
                break;
            }
            if (!waited && !browser.IsPopulating() && browser.IsAwaitingPopulation()) {
                waited = true;
                Append(fillLog, "wait " + std::to_string(::getpid()) + " " + std::to_string(NowMs()));
            }
            timer.Serve();
        }
        std::string count;
        browser.GetModel().GetDatabase().execute("SELECT COUNT(*) FROM Preset_Id", Database::RowToText, &count);
        Append(logPath + ".result", "presets " + count);
    }
    log.SetOutput(nullptr);
    return result;
}
