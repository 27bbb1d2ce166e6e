// The data folder on a full disk, seen read-only (a read-only mount, read-only file modes) or on a
// disk whose reads of the preset database fail: the plug-in opens, keeps the database as it was,
// lists what it can read, says the cause in the user's words and reports no change as done; once
// the cause is gone every preset is listed again.
#include "ConsoleCopy.h"
#include "FaultPlan.h"
#include "MountedFolder.h"
#include "UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ConsoleTesting;
namespace fs = std::filesystem;

void SetWritable(const fs::path& root, bool writable)
{
    const auto apply = [writable](const fs::path& path) {
        std::error_code ignored;
        if (fs::is_symlink(fs::symlink_status(path, ignored)))
            return;
        fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove, ignored);
    };
    apply(root);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        apply(entry.path());
}

std::vector<fs::path> KeptPresetFiles(const BundleCopy& copy)
{
    return FilesNamed(Presets(copy) / "Orvex V3" / "User" / "Kept", "P");
}

// What stands in the way, set up over a home whose first session has run; undone at the end.
class Obstacle {
public:
    virtual ~Obstacle() = default;
    virtual bool InPlace() const = 0;
    virtual void Remove() = 0;
};

class FullDisk : public Obstacle {
public:
    explicit FullDisk(const SmallFilesystem& disk) : mDisk(disk) { mDisk.Fill(); }
    bool InPlace() const override { return mDisk.Mounted(); }
    void Remove() override { mDisk.Free(); }

private:
    const SmallFilesystem& mDisk;
};

class ReadOnlyMount : public Obstacle {
public:
    explicit ReadOnlyMount(const fs::path& home) : mFolder(std::make_unique<ReadOnlyFolder>(home)) {}
    bool InPlace() const override { return mFolder != nullptr && mFolder->Mounted(); }
    void Remove() override { mFolder.reset(); }

private:
    std::unique_ptr<ReadOnlyFolder> mFolder;
};

class ReadOnlyModes : public Obstacle {
public:
    explicit ReadOnlyModes(const fs::path& data) : mData(data) { SetWritable(mData, false); }
    bool InPlace() const override { return ::geteuid() != 0 || fs::exists("/usr/bin/setpriv"); }
    void Remove() override { SetWritable(mData, true); }

private:
    fs::path mData;
};

class FailingReads : public Obstacle {
public:
    bool InPlace() const override { return fs::exists(OrvexTest::BuildTreePath(ORVEX_FAULT_SHIM_PATH)); }
    void Remove() override {}
};

// The host's environment that makes its reads of the database fail (from the first one, or the n-th).
std::vector<std::string> FailingReadsEnvironment(int first = 1)
{
    std::vector<std::string> environment = FaultShimEnvironment();
    environment.insert(environment.end(),
                       {"ORVEX_IO_ERROR_FILE=/preset/db.db3", "ORVEX_IO_ERROR_FROM=" + std::to_string(first)});
    return environment;
}

TEST(DataFolderDisk, AFullReadOnlyOrFailingDiskCostsNoPresetAndEveryAnswerIsTrue)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<Obstacle>(const BundleCopy&, const SmallFilesystem&)> place;
        std::vector<std::string> environment;
        bool unprivileged;
        // What the cause is called, and whether the presets can still be read and exported.
        const char* cause;
        bool readable;
    } cases[] = {
        {"a full disk", [](const BundleCopy&, const SmallFilesystem& disk) { return std::make_unique<FullDisk>(disk); },
         {}, false, "No space left on device", true},
        {"a read-only mount", [](const BundleCopy& copy, const SmallFilesystem&) {
             return std::make_unique<ReadOnlyMount>(copy.home);
         }, {}, false, "Read-only file system", true},
        {"read-only file modes", [](const BundleCopy& copy, const SmallFilesystem&) {
             return std::make_unique<ReadOnlyModes>(copy.userData);
         }, {}, true, "Permission denied", true},
        {"failing reads of the database", [](const BundleCopy&, const SmallFilesystem&) {
             return std::make_unique<FailingReads>();
         }, FailingReadsEnvironment(),
         false, "Input/output error", false},
    };
    for (const auto& [name, place, environment, unprivileged, cause, readable] : cases) {
        SCOPED_TRACE(name);
        BundleCopy copy("orvex-disk-test", "database error\n");
        // The full disk's home is a small filesystem of its own from the first session on.
        const SmallFilesystem disk(copy.home);
        if (!disk.Mounted())
            GTEST_SKIP() << "this machine does not let the test mount a small filesystem";
        fs::create_directories(copy.home / ".local" / "share");
        PrivateFolder folder;
        const std::vector<std::string> before = FirstSession(copy, folder, {"saveas Kept P1", "saveas Kept P2"});
        ASSERT_GT(before.size(), 10u);
        const fs::path database = Presets(copy) / "db.db3";
        const std::string bytes = FileText(database);
        const size_t keptFiles = KeptPresetFiles(copy).size();
        ASSERT_EQ(keptFiles, 2u);

        std::unique_ptr<Obstacle> obstacle = place(copy, disk);
        if (!obstacle->InPlace())
            GTEST_SKIP() << name << " cannot be set up on this machine";
        ConsoleRun run;
        run.environment = environment;
        run.launcher = Launcher(unprivileged);
        PrivateFolder obstacleFolder;
        std::unique_ptr<Traversable> reachable;
        if (!run.launcher.empty()) {
            reachable = std::make_unique<Traversable>(copy.root.parent_path());
            ChangeOwner(copy.root, kUnprivileged);
            ::chown(obstacleFolder.Path().c_str(), kUnprivileged, kUnprivileged);
        }
        {
            CopyConsole console(copy, obstacleFolder, "obstacle.txt", run);
            ASSERT_TRUE(console.Ready()) << console.Host().Output();
            if (readable) {
                EXPECT_EQ(SortedLines(console.Answer("list")), before);
                EXPECT_EQ(console.Answer("load P1 Kept"), "");
                EXPECT_EQ(console.Answer("export Kept " + (copy.root / "kept.vanx").string()), "Export ok !\n");
            } else {
                const std::string exported = console.Answer("export Kept " + (copy.root / "kept.vanx").string());
                EXPECT_TRUE(Contains(exported, cause)) << exported;
            }
            const std::string saved = console.Answer("saveas Kept P3");
            EXPECT_NE(saved, "saved\n");
            EXPECT_TRUE(Contains(saved, cause)) << saved;
            const std::string deleted = console.Answer("deletebank Kept");
            EXPECT_FALSE(Contains(deleted, "Deleted")) << deleted;
            EXPECT_TRUE(Contains(deleted, cause)) << deleted;
            EXPECT_TRUE(console.Host().Stop());
            const std::string log = console.Host().Output();
            EXPECT_TRUE(Contains(log, cause)) << log;
            EXPECT_FALSE(Contains(log, "was damaged")) << log;
        }
        EXPECT_GE(KeptPresetFiles(copy).size(), keptFiles);
        EXPECT_TRUE(DamagedCopies(copy).empty());
        EXPECT_TRUE(FileText(database) == bytes) << "the database file changed";

        obstacle->Remove();
        if (!run.launcher.empty())
            ChangeOwner(copy.root, ::geteuid());
        CopyConsole console(copy, folder, "after.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        EXPECT_TRUE(ListsAll(console, before)) << console.Answer("list");
        EXPECT_EQ(console.Answer("saveas Kept P4"), "saved\n");
        EXPECT_TRUE(Contains(console.Answer("list"), "\"P4\" \"Kept\""));
        EXPECT_TRUE(console.Host().Stop());
        EXPECT_TRUE(DamagedCopies(copy).empty());
    }
}

// A disk that fails every read of the database file from some read on: wherever that point falls (in
// the open, the check, the schema's look or the first listing), nothing the disk failed in is taken
// for damage. The file is kept as it is and every preset is listed once the disk reads again.
TEST(DataFolderDisk, ReadsThatFailFromAnyPointOnNeverSetTheDatabaseAside)
{
    BundleCopy model("orvex-disk-reads-model", "");
    PrivateFolder folder;
    const std::vector<std::string> before = FirstSession(model, folder, {"saveas Kept P1", "saveas Kept P2"});
    ASSERT_GT(before.size(), 10u);
    // Past the last read of a start the disk fails nothing: the table goes a little beyond.
    constexpr int kLastFirstFailingRead = 24;
    for (int first = 1; first <= kLastFirstFailingRead; ++first) {
        SCOPED_TRACE("reads fail from read " + std::to_string(first) + " on");
        BundleCopy copy("orvex-disk-reads", "database error\n");
        fs::remove_all(copy.home);
        fs::copy(model.home, copy.home, fs::copy_options::recursive);
        {
            ConsoleRun run;
            run.environment = FailingReadsEnvironment(first);
            CopyConsole console(copy, folder, "failing.txt", run);
            ASSERT_TRUE(console.Ready()) << console.Host().Output();
            console.Answer("list");
            EXPECT_TRUE(console.Host().Stop());
            const std::string log = console.Host().Output();
            EXPECT_FALSE(Contains(log, "was damaged")) << log;
        }
        EXPECT_TRUE(DamagedCopies(copy).empty());
        CopyConsole console(copy, folder, "after.txt");
        ASSERT_TRUE(console.Ready()) << console.Host().Output();
        EXPECT_TRUE(ListsAll(console, before)) << console.Answer("list");
        EXPECT_TRUE(console.Host().Stop());
        EXPECT_TRUE(DamagedCopies(copy).empty());
    }
}

} // namespace
