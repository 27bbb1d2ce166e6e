#pragma once

// The console host of a bundle copy with the copy's own home, and what the data-folder tests read
// of its answers and of the preset database while no session runs.
#include "ConsoleHostProcess.h"
#include "HostRun.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ConsoleTesting {

// How a console host of a bundle copy runs: its home (the copy's when empty), the bundle (the
// copy's when empty), its options after the bundle, more environment and a launcher.
struct ConsoleRun {
    std::filesystem::path home;
    std::filesystem::path bundle;
    std::vector<std::string> options{"--notes-out"};
    std::vector<std::string> environment;
    std::vector<std::string> launcher;
};

// The console host of a bundle copy, run with the copy's home (or the one given).
class CopyConsole {
public:
    CopyConsole(const BundleCopy& copy, const PrivateFolder& folder, const char* output,
                const std::filesystem::path& bundle = {})
        : CopyConsole(copy, folder, output, WithBundle(bundle))
    {
    }
    CopyConsole(const BundleCopy& copy, const PrivateFolder& folder, const char* output, ConsoleRun run)
        : mFolder(folder.Path()), mLauncher(run.launcher)
    {
        const std::filesystem::path home = run.home.empty() ? copy.home : run.home;
        run.environment.insert(run.environment.begin(),
                               {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / ".local" / "share").string()});
        mHost = std::make_unique<ConsoleHostProcess>(mFolder, output,
                                                     (run.bundle.empty() ? copy.bundle : run.bundle).string(),
                                                     run.options, std::nullopt, run.environment, run.launcher);
    }
    bool Ready(std::chrono::seconds bound = kBound) const
    {
        return mHost->Started() && WaitUntil([&] { return Command("help").status == 0; }, bound);
    }
    CommandRun Command(const std::string& line) const
    {
        return ConsoleCommand(mFolder, ShellWord(line), std::nullopt, mLauncher);
    }
    std::string Answer(const std::string& line) const { return Command(line).output; }
    ConsoleHostProcess& Host() { return *mHost; }
    const ConsoleHostProcess& Host() const { return *mHost; }

private:
    static ConsoleRun WithBundle(const std::filesystem::path& bundle)
    {
        ConsoleRun run;
        run.bundle = bundle;
        return run;
    }

    std::string mFolder;
    std::vector<std::string> mLauncher;
    std::unique_ptr<ConsoleHostProcess> mHost;
};

inline std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        if (!line.empty())
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

inline size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The listing once it holds every line asked for (the population runs in the background).
inline bool ListsAll(const CopyConsole& console, const std::vector<std::string>& expected)
{
    return WaitUntil([&] {
        const std::vector<std::string> listed = SortedLines(console.Answer("list"));
        return std::includes(listed.begin(), listed.end(), expected.begin(), expected.end());
    });
}

inline std::filesystem::path Presets(const BundleCopy& copy)
{
    return copy.userData / "preset";
}

// A first session: the factory bank and one user preset listed; what `list` then shows.
inline std::vector<std::string> FirstSession(const BundleCopy& copy, const PrivateFolder& folder,
                                             const std::vector<std::string>& saves = {"saveas Kept P1"})
{
    CopyConsole console(copy, folder, "first.txt");
    EXPECT_TRUE(console.Ready()) << console.Host().Output();
    for (const std::string& save : saves)
        EXPECT_EQ(console.Answer(save), "saved\n") << save;
    const std::string last = saves.empty() ? std::string() : saves.back().substr(saves.back().rfind(' ') + 1);
    std::vector<std::string> listed;
    EXPECT_TRUE(WaitUntil([&] {
        listed = SortedLines(console.Answer("list"));
        return listed.size() > 10 && std::any_of(listed.begin(), listed.end(), [&](const std::string& line) {
                   return Contains(line, "\"" + last + "\"");
               });
    })) << console.Answer("list");
    EXPECT_TRUE(console.Host().Stop()) << console.Host().Output();
    return listed;
}

inline std::vector<std::filesystem::path> DamagedCopies(const BundleCopy& copy)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(Presets(copy)))
        if (entry.path().filename().string().rfind("db.db3.damaged-", 0) == 0)
            found.push_back(entry.path());
    return found;
}

// The first value of a query on a database file, read while no session runs; empty for no row.
inline std::string QueryValue(const std::filesystem::path& database, const std::string& sql)
{
    sqlite3* connection = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const auto first = [](void* user, int count, char** texts, char**) -> int {
            if (count > 0 && texts[0] != nullptr)
                *static_cast<std::string*>(user) = texts[0];
            return 0;
        };
        if (sqlite3_exec(connection, sql.c_str(), first, &value, nullptr) != SQLITE_OK)
            value = std::string("error: ") + sqlite3_errmsg(connection);
    }
    sqlite3_close(connection);
    return value;
}

inline std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files below a folder whose name holds `part`.
inline std::vector<std::filesystem::path> FilesNamed(const std::filesystem::path& folder, const std::string& part)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().filename().string().find(part) != std::string::npos)
            found.push_back(entry->path());
    return found;
}

} // namespace ConsoleTesting
