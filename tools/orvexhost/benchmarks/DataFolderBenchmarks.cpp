// The console host met with a data folder in a bad state, timed as a user meets it:
//   ConsoleAnswersUnderLock/<kind>: from starting the host until the console answers, while another
//     program holds the preset database with a lock of that kind (the goal: about a second, 5 s at most).
//   ConsoleAnswersOn/<disk>: the same on a full disk or a read-only mount of the home.
//   HostileArchiveImport/<case>: one `import` of a hostile bank or playlist archive, from sending the
//     command until the answer; the counter peak_mb is the host's largest resident memory after it
//     (the goals: under 3 s and 200 MB).
// Each iteration is a fresh home and host; the iteration time is the span named, on the clock. A host
// that stalls is waited for up to five minutes, so that a stall is measured rather than cut short.
#include "../tests/ConsoleHostProcess.h"
#include "../tests/DatabaseLockHolder.h"
#include "../tests/HostileArchiveFiles.h"
#include "../tests/MountedFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ConsoleTesting;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::string> HomeOf(const fs::path& home)
{
    return {"HOME=" + home.string(), "XDG_DATA_HOME=" + (home / ".local" / "share").string()};
}

// A home whose first session saved a user preset and filled the database; made once.
const BundleCopy& ModelHome()
{
    static std::unique_ptr<BundleCopy> made;
    if (made != nullptr)
        return *made;
    made = std::make_unique<BundleCopy>("orvex-data-folder-bench-model", "");
    PrivateFolder folder;
    ConsoleHostProcess host(folder.Path(), "first.txt", made->bundle.string(), {"--notes-out"}, std::nullopt,
                            HomeOf(made->home));
    const auto answer = [&](const std::string& line) { return ConsoleCommand(folder.Path(), ShellWord(line)).output; };
    WaitUntil([&] { return ConsoleCommand(folder.Path(), ShellWord("help")).status == 0; });
    answer("saveas Kept P1");
    WaitUntil([&] { return answer("list").find("\"P1\" \"Kept\"") != std::string::npos; });
    host.Stop();
    return *made;
}

// Polls until the console answers, for a longer bound than the tests': a stalled start is measured.
bool ConsoleAnswers(const PrivateFolder& folder)
{
    const Clock::time_point end = Clock::now() + std::chrono::minutes(5);
    while (ConsoleCommand(folder.Path(), ShellWord("help")).status != 0) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The model home copied into a copy's home (which may be a mount of its own already).
void CopyModelHome(const BundleCopy& copy)
{
    fs::create_directories(copy.home);
    for (const auto& entry : fs::directory_iterator(ModelHome().home))
        fs::copy(entry.path(), copy.home / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// What stands in the way while the host starts, set up over a bundle copy and undone when let go;
// null when this machine cannot set it up.
using Obstacle = std::function<std::shared_ptr<void>(const BundleCopy&)>;

void ConsoleAnswersWith(benchmark::State& state, const Obstacle& place)
{
    ModelHome();
    for (auto _ : state) {
        BundleCopy copy("orvex-data-folder-bench-start", "");
        std::shared_ptr<void> obstacle = place(copy);
        if (obstacle == nullptr) {
            state.SkipWithError("the obstacle could not be set up on this machine");
            return;
        }
        PrivateFolder folder;
        const Clock::time_point start = Clock::now();
        ConsoleHostProcess host(folder.Path(), "host.txt", copy.bundle.string(), {"--notes-out"}, std::nullopt,
                                HomeOf(copy.home));
        if (!ConsoleAnswers(folder)) {
            state.SkipWithError("the console never answered");
            return;
        }
        state.SetIterationTime(SecondsSince(start));
        obstacle.reset();
        host.Stop();
    }
}

std::shared_ptr<void> HeldLock(const BundleCopy& copy, DatabaseLocks::LockKind kind)
{
    fs::remove_all(copy.home);
    CopyModelHome(copy);
    auto holder = std::make_shared<DatabaseLocks::LockHolder>(copy.userData / "preset" / "db.db3", kind);
    return holder->Held() ? holder : nullptr;
}

// The home a small filesystem of its own, filled once the model home is in it.
std::shared_ptr<void> FullDisk(const BundleCopy& copy)
{
    fs::remove_all(copy.home);
    auto disk = std::make_shared<SmallFilesystem>(copy.home);
    if (!disk->Mounted())
        return nullptr;
    CopyModelHome(copy);
    disk->Fill();
    return disk;
}

std::shared_ptr<void> ReadOnlyHome(const BundleCopy& copy)
{
    fs::remove_all(copy.home);
    CopyModelHome(copy);
    auto folder = std::make_shared<ReadOnlyFolder>(copy.home);
    return folder->Mounted() ? folder : nullptr;
}

void HostileArchiveImport(benchmark::State& state, const std::string& file,
                          const std::function<void(const fs::path&)>& write)
{
    for (auto _ : state) {
        BundleCopy copy("orvex-data-folder-bench-archive", "");
        PrivateFolder folder;
        ConsoleHostProcess host(folder.Path(), "host.txt", copy.bundle.string(), {"--notes-out"}, std::nullopt,
                                HomeOf(copy.home));
        if (!ConsoleAnswers(folder)) {
            state.SkipWithError("the console never answered");
            return;
        }
        const fs::path archive = copy.root / file;
        write(archive);
        const Clock::time_point start = Clock::now();
        ConsoleCommand(folder.Path(), ShellWord("import " + archive.string()));
        state.SetIterationTime(SecondsSince(start));
        state.counters["peak_mb"] = static_cast<double>(host.PeakResidentBytes()) / (1 << 20);
        host.Stop();
    }
}

const int kRegistered = [] {
    using DatabaseLocks::LockKind;
    const std::pair<const char*, LockKind> locks[] = {
        {"exclusive", LockKind::kExclusive},           {"writer", LockKind::kWriter},
        {"shared_reader", LockKind::kReader},          {"whole_file_write", LockKind::kWholeFileWrite},
        {"whole_file_read", LockKind::kWholeFileRead},
    };
    const auto registerStart = [](const std::string& name, const Obstacle& place) {
        benchmark::RegisterBenchmark(name.c_str(), ConsoleAnswersWith, place)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    for (const auto& [name, kind] : locks)
        registerStart(std::string("ConsoleAnswersUnderLock/") + name,
                      [kind = kind](const BundleCopy& copy) { return HeldLock(copy, kind); });
    registerStart("ConsoleAnswersOn/full_disk", FullDisk);
    registerStart("ConsoleAnswersOn/read_only_mount", ReadOnlyHome);

    using namespace HostileArchives;
    constexpr std::uint64_t kGibibyte = std::uint64_t{1} << 30;
    const std::string bank = "Orvex V3/User/Bank/";
    const std::string playlist = "List/Song/";
    const std::vector<std::tuple<const char*, std::string, std::function<void(const fs::path&)>>> archives = {
        {"bank_sparse_1GiB", "big.vanx", [=](const fs::path& path) { WriteSparseArchive(path, kGibibyte - 1, bank + "Big"); }},
        {"bank_sparse_512MiB", "half.vanx",
         [=](const fs::path& path) { WriteSparseArchive(path, kGibibyte / 2, bank + "Half"); }},
        {"bank_19990_entries", "many.vanx", [=](const fs::path& path) { WriteFile(path, ManyEntries(19990, bank)); }},
        {"bank_claiming_65535", "claimed.vanx",
         [=](const fs::path& path) { WriteFile(path, ClaimedEntries(65535, bank)); }},
        {"playlist_19990_entries", "List.oplst",
         [=](const fs::path& path) { WriteFile(path, ManyEntries(19990, playlist)); }},
        {"playlist_19990_entries_with_its_file", "List.oplst",
         [=](const fs::path& path) { WriteFile(path, ManyEntries(19990, playlist, "List/List.json")); }},
        {"playlist_claiming_65535", "Claimed.oplst",
         [=](const fs::path& path) { WriteFile(path, ClaimedEntries(65535, playlist)); }},
        {"playlist_sparse_63MiB", "Big.oplst",
         [=](const fs::path& path) { WriteSparseArchive(path, std::uint64_t{63} << 20, "Big/Big.json"); }},
    };
    for (const auto& [name, file, write] : archives)
        benchmark::RegisterBenchmark((std::string("HostileArchiveImport/") + name).c_str(), HostileArchiveImport, file,
                                     write)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return 0;
}();

} // namespace
