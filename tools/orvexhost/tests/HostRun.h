#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "BuildTreePath.h"
#include "ShellWord.h"

// Runs the test host (and other commands) as a host process would be run, with
// its exit status and everything it printed.
struct CommandRun {
    int status = -1;
    std::string output;
};

using OrvexTest::ShellWord;

// No command a test runs outlives this: timeout(1) then sends SIGTERM to its whole process group,
// SIGKILL 10 s later, and the run ends with 124 (or 137). A DAW's session run takes a minute or two.
inline constexpr int kCommandLimitSeconds = 600;

inline CommandRun Execute(const std::string& command, int limitSeconds = kCommandLimitSeconds)
{
    CommandRun run;
    const std::string bounded =
        "timeout -k 10 " + std::to_string(limitSeconds) + " sh -c " + ShellWord(command) + " 2>&1";
    FILE* pipe = popen(bounded.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        run.output.append(buffer, read);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A host run that hangs (a deadlock in the plug-in) is stopped after two minutes, so it
// fails its test with what it printed instead of holding the whole test command; every
// run here takes seconds. timeout(1) then exits with 124.
inline constexpr int kHostRunLimitSeconds = 120;

// environment: "NAME=value ..." set for the host run only (empty for none).
inline CommandRun Host(const std::string& arguments, const std::string& environment = {})
{
    return Execute("env " + environment + " " + ShellWord(OrvexTest::BuildTreePath(ORVEX_HOST_PATH)) + " " + arguments,
                   kHostRunLimitSeconds);
}

inline const std::string kBundle = ShellWord(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH));

// A copy of the built bundle under a folder of its own, with a logger configuration, and a
// home folder of its own: the instance keeps its preferences, MIDI layout and database in the
// user's data folder, so runs of a copy share them with each other and with no other test.
struct BundleCopy {
    BundleCopy(const char* folderName, const std::string& logConfiguration)
        : root(std::filesystem::temp_directory_path() / (std::string(folderName) + "-" + std::to_string(::getpid()))),
          bundle(root / "Orvex V3.vst3"),
          resources(bundle / "Contents" / "Resources"),
          home(root / "home"),
          userData(home / ".local" / "share" / "Ondrel" / "Orvex V3")
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), bundle,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(resources);
        std::filesystem::create_directories(home / ".local" / "share");
        std::ofstream(resources / "log.conf") << "LogInRelease 1\nLogOutputColors 0\n" << logConfiguration;
    }
    ~BundleCopy() { std::filesystem::remove_all(root); }

    // Installed as the README says: the MIDI output library in the user's Shared folder too (without
    // it the plug-in falls back to JUCE's output and tells, once per start, that files are missing).
    void InstallSharedLibrary() const
    {
        const std::filesystem::path shared = home / ".local" / "share" / "Ondrel" / "Shared";
        std::filesystem::create_directories(shared);
        std::filesystem::copy_file(std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).parent_path() /
                                       "data" / "Shared" / "libportmux.so",
                                   shared / "libportmux.so", std::filesystem::copy_options::overwrite_existing);
    }

    // The test host run with this copy's home folder.
    CommandRun Host(const std::string& arguments) const
    {
        return ::Host(arguments, "HOME=" + ShellWord(home.string()) + " XDG_DATA_HOME=" +
                                     ShellWord((home / ".local" / "share").string()));
    }

    std::filesystem::path root;
    std::filesystem::path bundle;
    std::filesystem::path resources;
    std::filesystem::path home;
    std::filesystem::path userData; // where the copy's preferences and database go
};

// The pick-up mode the copy's instance starts with, in its preference file
// ("MIDITakeOverMode": 0 None, 0.5 Hook, 1 Scale).
inline void SetTakeOverMode(const BundleCopy& copy, const char* value)
{
    std::filesystem::create_directories(copy.userData / "tmp");
    std::ofstream(copy.userData / "tmp" / "plugin.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n<param name=\"MIDITakeOverMode\" value=\""
        << value << "\"/>\n</rootnode>\n";
}
