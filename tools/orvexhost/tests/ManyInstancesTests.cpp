// Several instances on one data folder, each in a process of its own as a host runs them, working
// for a while on a disk that fails now and then (a share of the data folder's calls fails with EIO,
// with ENOSPC, or with either, in every instance): saves as, saves over, a bank made and deleted, exports and imports of
// their own and a neighbour's archives. Whatever failed where, at the next start nothing answered
// "saved" is missing, no listed preset lacks its file and none is listed under another bank.
//
// ORVEX_INSTANCES (default 2), ORVEX_INSTANCE_SECONDS (default 8), ORVEX_INSTANCE_FAULT_PERCENT
// (default 2) set the run; scripts/instances-under-faults.sh runs the long one.
#include "ConsoleCopy.h"
#include "FaultPlan.h"
#include "EnvironmentSetting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

// What one instance did, and what its answers claim.
struct Work {
    long saves = 0;
    long savesDone = 0;
    long exports = 0;
    long exportsDone = 0;
    long imports = 0;
    long importsDone = 0;
    long bankDeletes = 0;
    long bankDeletesDone = 0;
    // "bank/name" of each preset answered "saved" and not deleted since.
    std::set<std::string> saved;
    // "bank/name" of each preset whose file was written while the database did not record it: it is
    // listed at the next start.
    std::set<std::string> written;
    std::vector<std::string> answers; // the answers that were not done, for the failure's text
    // Answers in SQLite's own words, which say nothing to a user.
    long libraryWords = 0;
    // How often each kind of answer that was not done came (its words, paths and names left out).
    std::map<std::string, long> kinds;
    int hangsShown = 0;
};

// An answer's kind: its words without the paths and the preset names in it.
std::string KindOf(const std::string& answer)
{
    std::string kind;
    std::istringstream words(answer);
    for (std::string word; words >> word;) {
        if (word.find('/') != std::string::npos || (word.size() > 1 && (word[0] == 'Q' || word[0] == 'X' ||
                                                                        word[0] == 'B' || word[0] == 'D') &&
                                                    std::isdigit(static_cast<unsigned char>(word[1]))))
            word = "…";
        kind += (kind.empty() ? "" : " ") + word;
    }
    return kind;
}

bool InLibraryWords(const std::string& answer)
{
    for (const char* words : {"malformed", "no transaction is active", "SQL logic error", "disk I/O error",
                              "database or disk is full", "unable to open database file", "cannot commit",
                              "attempt to write a readonly database", "SQLite result"})
        if (answer.find(words) != std::string::npos)
            return true;
    return false;
}

// The archives the instances exported, for their neighbours to import.
class Archives {
public:
    void Add(const fs::path& archive)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPaths.push_back(archive);
    }
    fs::path Any(std::mt19937& random)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPaths.empty())
            return {};
        return mPaths[std::uniform_int_distribution<size_t>(0, mPaths.size() - 1)(random)];
    }

private:
    std::mutex mMutex;
    std::vector<fs::path> mPaths;
};

void RunInstance(const CopyConsole& console, int index, std::chrono::steady_clock::time_point end,
                 const fs::path& exports, Archives& archives, Work& work)
{
    std::mt19937 random(static_cast<unsigned>(1000 + index));
    const std::string mine = "B" + std::to_string(index);
    std::vector<std::string> names;
    int scratch = 0;
    std::string scratchBank;
    long step = 0;
    const auto note = [&work, &console](const std::string& line, const std::string& answer) {
        // A command that did not end: the instance's own threads say where it waits.
        if (answer.find("orvex-hang") != std::string::npos && work.hangsShown++ < 2)
            std::cout << "hang: " << line << "\n" << answer << "\n--- the instance's host:\n"
                      << OrvexTest::ThreadStacksOf(console.Host().Pid()) << std::endl;
        if (line.rfind("saveas ", 0) == 0 && answer.rfind("Error: the preset file was written", 0) == 0) {
            const size_t bank = line.find(' ') + 1;
            const size_t name = line.find(' ', bank);
            work.written.insert(line.substr(bank, name - bank) + "/" + line.substr(name + 1));
        }
        if (InLibraryWords(answer))
            ++work.libraryWords;
        ++work.kinds[line.substr(0, line.find(' ')) + ": " + KindOf(answer)];
        if (work.answers.size() < 40)
            work.answers.push_back(line + " -> " + answer);
    };
    while (std::chrono::steady_clock::now() < end) {
        ++step;
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        if (pick < 35 || names.empty()) {
            const std::string name = "Q" + std::to_string(index) + "_" + std::to_string(step);
            const std::string line = "saveas " + mine + " " + name;
            const std::string answer = console.Answer(line);
            ++work.saves;
            if (answer == "saved\n") {
                ++work.savesDone;
                work.saved.insert(mine + "/" + name);
                names.push_back(name);
            } else {
                note(line, answer);
            }
        } else if (pick < 50) {
            const std::string& name = names[std::uniform_int_distribution<size_t>(0, names.size() - 1)(random)];
            const std::string line = "saveas " + mine + " " + name;
            const std::string answer = console.Answer(line);
            ++work.saves;
            if (answer == "saved\n")
                ++work.savesDone;
            else
                note(line, answer);
        } else if (pick < 60) {
            if (scratchBank.empty())
                scratchBank = "D" + std::to_string(index) + "_" + std::to_string(++scratch);
            const std::string name = "X" + std::to_string(index) + "_" + std::to_string(step);
            const std::string line = "saveas " + scratchBank + " " + name;
            const std::string answer = console.Answer(line);
            ++work.saves;
            if (answer == "saved\n") {
                ++work.savesDone;
                work.saved.insert(scratchBank + "/" + name);
            } else {
                note(line, answer);
            }
        } else if (pick < 70) {
            if (scratchBank.empty())
                continue;
            const std::string line = "deletebank " + scratchBank;
            const std::string answer = console.Answer(line);
            ++work.bankDeletes;
            // Whatever the answer, the scratch bank's presets are no longer claimed: a delete that did
            // part says so, and what it says is checked by the fault tables.
            for (std::set<std::string>* claimed : {&work.saved, &work.written})
                for (auto it = claimed->begin(); it != claimed->end();)
                    it = it->rfind(scratchBank + "/", 0) == 0 ? claimed->erase(it) : std::next(it);
            if (answer.rfind("Deleted bank " + scratchBank, 0) == 0)
                ++work.bankDeletesDone;
            else
                note(line, answer);
            scratchBank.clear();
        } else if (pick < 85) {
            const fs::path archive = exports / (mine + "-" + std::to_string(step) + ".vanx");
            const std::string line = "export " + mine + " " + archive.string();
            const std::string answer = console.Answer(line);
            ++work.exports;
            if (answer == "Export ok !\n") {
                ++work.exportsDone;
                archives.Add(archive);
            } else {
                note(line, answer);
            }
        } else {
            const fs::path archive = archives.Any(random);
            if (archive.empty())
                continue;
            const std::string line = "import " + archive.string();
            const std::string answer = console.Answer(line);
            ++work.imports;
            if (answer.empty())
                ++work.importsDone;
            else
                note(line, answer);
        }
    }
}

// One listed preset: its name and bank, and whether it is listed as missing.
struct Row {
    std::string name;
    std::string bank;
    bool missing = false;
};

std::vector<Row> ListedRows(const CopyConsole& console)
{
    std::vector<Row> rows;
    std::istringstream lines(console.Answer("list"));
    for (std::string line; std::getline(lines, line);) {
        // "name" "bank" "Orvex V3"[ …]
        std::vector<std::string> words;
        for (size_t at = 0; words.size() < 3;) {
            const size_t open = line.find('"', at);
            const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos)
                break;
            words.push_back(line.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        if (words.size() < 3)
            continue;
        const std::string tail = "\"" + words[2] + "\"";
        rows.push_back({words[0], words[1], line.size() > line.rfind(tail) + tail.size()});
    }
    return rows;
}

// Every user preset file below the data folder: name -> the banks holding a file of that name.
std::map<std::string, std::set<std::string>> UserFiles(const BundleCopy& copy)
{
    std::map<std::string, std::set<std::string>> files;
    const fs::path user = Presets(copy) / "Orvex V3" / "User";
    std::error_code error;
    for (fs::directory_iterator bank(user, error), end; !error && bank != end; bank.increment(error)) {
        std::error_code inner;
        for (fs::directory_iterator file(bank->path(), inner), last; !inner && file != last; file.increment(inner))
            if (file->path().filename().string().front() != '.')
                files[file->path().filename().string()].insert(bank->path().filename().string());
    }
    return files;
}

// The disk's faults: reads and writes failing with EIO, writes failing with ENOSPC (a full disk), or
// both (a write with either).
class ManyInstances : public ::testing::TestWithParam<const char*> {};

TEST_P(ManyInstances, OnAFailingDiskNothingAnsweredSavedIsLostAndEveryRowHasItsFile)
{
    const int instances = static_cast<int>(OrvexTest::EnvironmentSetting("ORVEX_INSTANCES", 2, 1, 16));
    const long seconds = OrvexTest::EnvironmentSetting("ORVEX_INSTANCE_SECONDS", 8, 1, 3600);
    const long percent = OrvexTest::EnvironmentSetting("ORVEX_INSTANCE_FAULT_PERCENT", 2, 0, 50);
    const std::string kind = std::string(GetParam()) == "both" ? std::string() : std::string(GetParam()) + " ";
    BundleCopy copy("orvex-many-instances", "database error\n");
    PrivateFolder first;
    ASSERT_GT(FirstSession(copy, first).size(), 10u);
    const fs::path archivesFolder = copy.root / "exports";
    fs::create_directories(archivesFolder);

    std::vector<std::unique_ptr<PrivateFolder>> folders;
    std::vector<std::unique_ptr<CopyConsole>> consoles;
    for (int i = 0; i < instances; ++i) {
        ConsoleRun run;
        run.environment = FaultShimEnvironment();
        run.environment.push_back("ORVEX_FAULT_RANDOM=" + std::to_string(percent) + " " + kind + copy.userData.string());
        folders.push_back(std::make_unique<PrivateFolder>());
        consoles.push_back(std::make_unique<CopyConsole>(copy, *folders.back(), "instance.txt", run));
    }
    for (const auto& console : consoles)
        ASSERT_TRUE(console->Ready()) << console->Host().Output();

    Archives archives;
    std::vector<Work> work(static_cast<size_t>(instances));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < instances; ++i)
        threads.emplace_back(RunInstance, std::cref(*consoles[static_cast<size_t>(i)]), i, end, std::cref(archivesFolder),
                             std::ref(archives), std::ref(work[static_cast<size_t>(i)]));
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& console : consoles)
        console->Host().Stop();

    // The next start, on a sound disk.
    PrivateFolder folder;
    CopyConsole next(copy, folder, "next.txt");
    ASSERT_TRUE(next.Ready()) << next.Host().Output();
    ASSERT_TRUE(WaitUntil([&] {
        return QueryValue(Presets(copy) / "db.db3", "SELECT value FROM Status WHERE name = 'DBUpdate'") == "0";
    }));
    const std::vector<Row> rows = ListedRows(next);
    const std::map<std::string, std::set<std::string>> files = UserFiles(copy);
    std::set<std::string> listed;
    long withoutFile = 0;
    long otherBank = 0;
    long listedMissing = 0;
    std::vector<std::string> examples;
    const fs::path root = Presets(copy) / "Orvex V3";
    for (const Row& row : rows) {
        // The factory bank's files ship with the plug-in.
        if (row.bank == "Factory")
            continue;
        listed.insert(row.bank + "/" + row.name);
        if (row.missing)
            ++listedMissing;
        std::error_code error;
        if (fs::exists(root / "User" / row.bank / row.name, error))
            continue;
        const auto found = files.find(row.name);
        ++(found != files.end() ? otherBank : withoutFile);
        if (examples.size() < 10)
            examples.push_back(row.bank + "/" + row.name + (found != files.end() ? " (its file is in another bank)" : ""));
    }
    long saves = 0, savesDone = 0, exports = 0, exportsDone = 0, imports = 0, importsDone = 0, deletes = 0,
         deletesDone = 0, lost = 0, unlisted = 0, libraryWords = 0;
    std::vector<std::string> lostNames;
    std::vector<std::string> answers;
    for (const Work& done : work) {
        saves += done.saves;
        savesDone += done.savesDone;
        exports += done.exports;
        exportsDone += done.exportsDone;
        imports += done.imports;
        importsDone += done.importsDone;
        deletes += done.bankDeletes;
        deletesDone += done.bankDeletesDone;
        libraryWords += done.libraryWords;
        for (const std::string& preset : done.saved) {
            const size_t slash = preset.find('/');
            std::error_code error;
            if (!fs::exists(root / "User" / preset.substr(0, slash) / preset.substr(slash + 1), error)) {
                ++lost;
                if (lostNames.size() < 10)
                    lostNames.push_back(preset);
            } else if (listed.count(preset) == 0) {
                ++unlisted;
                if (lostNames.size() < 10)
                    lostNames.push_back(preset + " (not listed)");
            }
        }
        // A written preset whose file is there is listed (an import's take-back may have removed one).
        for (const std::string& preset : done.written) {
            const size_t slash = preset.find('/');
            std::error_code error;
            if (done.saved.count(preset) == 0 && listed.count(preset) == 0 &&
                fs::exists(root / "User" / preset.substr(0, slash) / preset.substr(slash + 1), error)) {
                ++unlisted;
                if (lostNames.size() < 10)
                    lostNames.push_back(preset + " (written, not listed at the next start)");
            }
        }
        for (const std::string& answer : done.answers)
            if (answers.size() < 12)
                answers.push_back(answer);
    }
    std::ostringstream figures;
    figures << instances << " instances, " << seconds << " s, " << percent << " % faults (" << GetParam()
            << "): saves " << savesDone << "/"
            << saves << ", exports " << exportsDone << "/" << exports << ", imports " << importsDone << "/" << imports
            << ", bank deletes " << deletesDone << "/" << deletes << "; lost " << lost << ", saved or written but not listed "
            << unlisted << ", rows without file " << withoutFile << ", rows under another bank " << otherBank
            << ", rows listed as missing " << listedMissing << " of " << rows.size() << " rows; answers in SQLite's words "
            << libraryWords;
    std::cout << "figures: " << figures.str() << std::endl;
    std::map<std::string, long> kinds;
    for (const Work& done : work)
        for (const auto& [kind, count] : done.kinds)
            kinds[kind] += count;
    for (const auto& [kind, count] : kinds)
        std::cout << "kind: " << count << " x " << kind << std::endl;
    std::string detail;
    for (const std::string& name : lostNames)
        detail += "\n  lost: " + name;
    for (const std::string& name : examples)
        detail += "\n  row: " + name;
    for (const std::string& answer : answers)
        detail += "\n  answer: " + answer;
    EXPECT_EQ(lost + unlisted, 0) << figures.str() << detail;
    EXPECT_EQ(withoutFile, 0) << figures.str() << detail;
    EXPECT_EQ(otherBank, 0) << figures.str() << detail;
    EXPECT_EQ(listedMissing, 0) << figures.str() << detail;
    EXPECT_EQ(libraryWords, 0) << figures.str() << detail;
    EXPECT_TRUE(next.Host().Stop());
    EXPECT_TRUE(DamagedCopies(copy).empty());
}

INSTANTIATE_TEST_SUITE_P(Disk, ManyInstances, ::testing::Values("eio", "enospc", "both"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
