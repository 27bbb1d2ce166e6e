// A bundle whose engine library is unusable, as a plain VST 3 host meets it in a fresh process
// (dlopen, ModuleEntry, GetPluginFactory, createInstance, initialize): no instance on the first
// try nor on the second, one line on the standard error per refusal naming the file and the
// reason, and never a signal.
#include "../../../wrapperlib/tests/NamedHostApplication.h"
#include "EngineDamages.h"
#include "HostRun.h"
#include "../../../basictools/tests/StopChild.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Steinberg;

constexpr const char* kInstrumentClass = "QvrlAVISORV3Proc";

// What the host got from each of its tries.
struct Tries {
    int started = 0; // instances created and initialised
    int tried = 0;
};

// The host's side in the child: two tries at an instance, each released again.
Tries TryInstances(const std::string& modulePath)
{
    Tries tries;
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return tries;
    const auto entry = reinterpret_cast<bool (*)(void*)>(dlsym(module, "ModuleEntry"));
    const auto exit = reinterpret_cast<bool (*)()>(dlsym(module, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(module, "GetPluginFactory"));
    if (entry == nullptr || exit == nullptr || getFactory == nullptr || !entry(module))
        return tries;
    IPluginFactory* factory = getFactory();
    NamedHostApplication host(u"Engine Refusal Test");
    for (int attempt = 0; attempt < 2 && factory != nullptr; ++attempt) {
        ++tries.tried;
        void* object = nullptr;
        if (factory->createInstance(kInstrumentClass, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
            continue;
        auto* component = static_cast<Vst::IComponent*>(object);
        if (component->initialize(&host) == kResultOk) {
            ++tries.started;
            component->terminate();
        }
        component->release();
    }
    if (factory != nullptr)
        factory->release();
    exit();
    dlclose(module);
    return tries;
}

struct ChildRun {
    bool exited = false; // ended by itself, not by a signal
    int signal = 0;
    Tries tries;
    std::string errors; // what it wrote on its standard error
};

// The tries in a forked child whose standard error is kept, with the copy's home folder.
ChildRun RunInFreshProcess(const BundleCopy& copy)
{
    ChildRun run;
    int errors[2];
    int result[2];
    if (pipe(errors) != 0 || pipe(result) != 0)
        return run;
    const std::string modulePath = (copy.bundle / "Contents" / "x86_64-linux" / "Orvex V3.so").string();
    const pid_t child = fork();
    if (child == 0) {
        close(errors[0]);
        close(result[0]);
        dup2(errors[1], STDERR_FILENO);
        setenv("HOME", copy.home.c_str(), 1);
        setenv("XDG_DATA_HOME", (copy.home / ".local" / "share").c_str(), 1);
        const Tries tries = TryInstances(modulePath);
        const bool written = write(result[1], &tries, sizeof(tries)) == static_cast<ssize_t>(sizeof(tries));
        _exit(written ? 0 : 1);
    }
    close(errors[1]);
    close(result[1]);
    char buffer[4096];
    for (ssize_t got = 0; (got = read(errors[0], buffer, sizeof(buffer))) > 0;)
        run.errors.append(buffer, static_cast<size_t>(got));
    close(errors[0]);
    const bool read = ::read(result[0], &run.tries, sizeof(run.tries)) == static_cast<ssize_t>(sizeof(run.tries));
    close(result[0]);
    // Its pipes are closed: it has ended or is ending; one that hangs is ended.
    const std::optional<int> ended = OrvexTest::ReapWithin(child, std::chrono::seconds(60));
    const int status = ended ? *ended : OrvexTest::StopChild(child, std::chrono::seconds(1));
    run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0 && read;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);)
        if (line.find(part) != std::string::npos)
            lines.push_back(line);
    return lines;
}

void ExpectRefused(const EngineDamage& damage)
{
    const BundleCopy copy(("orvex-engine-" + std::string(damage.name)).c_str(), "");
    const std::filesystem::path engine = copy.resources / "libOrvexProcessor.engine";
    damage.apply(engine);
    const ChildRun run = RunInFreshProcess(copy);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << " (" << (run.signal ? strsignal(run.signal) : "") << ")\n"
                            << run.errors;
    EXPECT_EQ(run.tries.tried, 2) << run.errors;
    EXPECT_EQ(run.tries.started, 0) << run.errors;
    // One line per try, naming the file and the reason.
    const std::vector<std::string> lines = LinesWith(run.errors, "Orvex V3: the engine library");
    EXPECT_EQ(lines.size(), 2u) << run.errors;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(std::string("the engine library ") + damage.reason), std::string::npos) << line;
        EXPECT_NE(line.find(engine.lexically_normal().string()), std::string::npos) << line;
    }
}

TEST(EngineRefusal, AFreshProcessGetsNoInstanceFromABundleWhoseEngineIsUnusable)
{
    const std::filesystem::path portmux =
        std::filesystem::path(OrvexTest::BuildTreePath(ORVEX_BUNDLE_PATH)).parent_path() / "data" / "Shared" / "libportmux.so";
    for (const EngineDamage& damage : EngineDamages(portmux)) {
        SCOPED_TRACE(damage.name);
        ExpectRefused(damage);
    }
}

// The same process with a whole engine: both tries give an instance, and nothing is refused.
TEST(EngineRefusal, AWholeEngineGivesAFreshProcessItsInstances)
{
    const BundleCopy copy("orvex-engine-whole", "");
    const ChildRun run = RunInFreshProcess(copy);
    ASSERT_TRUE(run.exited) << "signal " << run.signal << "\n" << run.errors;
    EXPECT_EQ(run.tries.started, 2) << run.errors;
    EXPECT_TRUE(LinesWith(run.errors, "the engine library").empty()) << run.errors;
}

} // namespace
