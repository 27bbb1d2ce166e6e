#pragma once

// Debian's Ardour driven headless by the project's Lua script (ardour7-lua), in a home of its own
// that holds a copy of the built bundle.
#include "RemoveTree.h"
#include "HostRun.h"
#include "ParameterTableRows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "BuildTreePath.h"

namespace ArdourSessionRun {

namespace fs = std::filesystem;

inline const fs::path kArdourLua = "/usr/bin/ardour7-lua";
inline const fs::path kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";
// A session takes well under a minute; one that has not ended in this is stuck.
inline constexpr int kSessionSeconds = 150;

inline bool ArdourInstalled()
{
    return fs::exists(kArdourLua) && fs::exists(kScanner);
}

// A test that drives Ardour: skipped where Ardour is not installed or the module is sanitized.
class ArdourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ArdourInstalled())
            GTEST_SKIP() << "Ardour is not installed";
#ifdef ORVEX_SANITIZED_BUILD
        GTEST_SKIP() << "a sanitized module does not load into Ardour";
#endif
    }
};

// Ardour 7.3's AVX-512 routine that mixes one buffer into another writes up to 7 floats past its
// destination when the two buffers' alignments differ. Its export mixes each channel's delay line into
// its export buffer so: export audio lands in the heap's next chunk, and Ardour aborts as it frees that
// chunk at its exit ("free(): invalid pointer", about 1 run of 25 of a bounce and an export with
// glibc's heap check). Ardour's own override of what it detects
// (ARDOUR_FPU_FLAGS: flush-to-zero, denormals-are-zero, SSE, SSE2, AVX and FMA, each flag Ardour's)
// keeps it on its AVX and FMA routines on a processor with AVX-512; elsewhere Ardour detects alone.
inline std::string ArdourMixingSetting()
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx512f") || !__builtin_cpu_supports("avx") || !__builtin_cpu_supports("fma"))
        return {};
    return "ARDOUR_FPU_FLAGS=" + std::to_string(0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40) + " ";
}

// "IDENTIFIER=Title" lines of the host-visible parameters: Ardour lists the titles only,
// and the script finds a parameter by its identifier through them.
inline std::string TitlesByIdentifier()
{
    std::string lines;
    for (const ParameterTableRow& row : HostVisibleTableRows())
        lines += row.name + "=" + row.displayName + "\n";
    return lines;
}

// Ardour expands $NAME in its plug-in search paths (~/.vst3 among them), so its home lies in the
// temporary folder only where that folder's path holds no $.
inline fs::path ArdourRoot()
{
    fs::path folder = fs::temp_directory_path();
    if (folder.string().find('$') != std::string::npos)
        folder = "/tmp";
    return folder / ("orvex-ardour-" + std::to_string(::getpid()));
}

// A private home for Ardour: its configuration, its plug-in cache and a copy of
// the bundle in ~/.vst3, removed at the end.
class ArdourHome {
public:
    ArdourHome() : mRoot(ArdourRoot())
    {
        fs::remove_all(mRoot);
        const fs::path bundle = mRoot / ".vst3" / fs::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).filename();
        fs::create_directories(bundle.parent_path());
        fs::copy(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH), bundle, fs::copy_options::recursive);
        // Ardour trusts its scan cache only for a module older than the cache.
        const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(2);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(bundle))
            fs::last_write_time(entry.path(), past);
        fs::last_write_time(bundle, past);
        const fs::path scripts = mRoot / ".config" / "ardour7" / "scripts";
        fs::create_directories(scripts);
        for (const char* script :
             {"orvex_held_note.lua", "orvex_cc_sweep.lua", "orvex_played_keys.lua", "orvex_cc_moves.lua"})
            fs::copy_file(fs::path(OrvexTest::BuildTreePath(ORVEX_ARDOUR_SCRIPTS)) / script, scripts / script);
        mScan = Execute(Environment() + "LD_LIBRARY_PATH=/usr/lib/ardour7 " + ShellWord(kScanner.string()) + " -f " +
                        ShellWord(bundle.string()));
    }
    ~ArdourHome() { OrvexTest::RemoveTree(mRoot); }
    ArdourHome(const ArdourHome&) = delete;
    ArdourHome& operator=(const ArdourHome&) = delete;

    const CommandRun& Scan() const { return mScan; }
    const fs::path& Root() const { return mRoot; }
    // The folder of a run of that name: its session lies in "session" inside.
    fs::path RunFolder(const std::string& run) const { return mRoot / run; }
    // The user presets Ardour lists for the plug-in (the first folder of its search path).
    fs::path UserPresets() const { return mRoot / ".vst3" / "presets" / "Ondrel" / "Orvex V3"; }

    // One headless run of the project's script in the folder of that run's name (made if missing),
    // bounded: a session that does not end within kSessionSeconds is a hang (Ardour's own or the
    // plug-in's), and the run's output then holds its threads' stacks, so that the failure shows where
    // it stood. Never run again. environment: "NAME=value ..." for this run only. A run that ends by a
    // signal says so in an "orvex-exit:" line (128 plus the signal), its status then that number.
    CommandRun Run(const std::string& mode, const std::string& run = {}, const std::string& environment = {}) const
    {
        const fs::path folder = RunFolder(run.empty() ? mode : run);
        fs::create_directories(folder);
        const std::string session = Environment() + environment + " ORVEX_ARDOUR_DIR=" + ShellWord(folder.string()) +
                                    " ORVEX_ARDOUR_MODE=" + mode + " ORVEX_ARDOUR_TITLES=" +
                                    ShellWord(TitlesByIdentifier()) + " " + ShellWord(kArdourLua.string()) + " " +
                                    ShellWord((fs::path(OrvexTest::BuildTreePath(ORVEX_ARDOUR_SCRIPTS)) /
                                               "orvex_session.lua").string()) +
                                    "; status=$?; [ $status -gt 128 ] && echo \"orvex-exit: $status\"; exit $status";
        return Execute(session, kSessionSeconds);
    }

private:
    std::string Environment() const
    {
        const std::string home = ShellWord(mRoot.string());
        return "HOME=" + home + " XDG_CONFIG_HOME=" + ShellWord((mRoot / ".config").string()) +
               " XDG_CACHE_HOME=" + ShellWord((mRoot / ".cache").string()) +
               " XDG_DATA_HOME=" + ShellWord((mRoot / ".local" / "share").string()) + " " + ArdourMixingSetting();
    }

    fs::path mRoot;
    CommandRun mScan;
};

// The values of the script's "orvex-<key>: value" lines.
inline std::vector<std::string> Results(const std::string& output, const std::string& key)
{
    std::vector<std::string> values;
    std::istringstream lines(output);
    const std::string prefix = "orvex-" + key + ": ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0)
            values.push_back(line.substr(prefix.size()));
    return values;
}

} // namespace ArdourSessionRun
