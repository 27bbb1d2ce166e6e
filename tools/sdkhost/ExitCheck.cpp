#include "ExitCheck.h"

#include "CheckOptions.h"
#include "PlainHostContext.h"
#include "PlainInstance.h"
#include "PlainModule.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kChildSeconds = 90;

// The child: what it did goes to the pipe on its standard output; its end is the parent's finding.
int ChildHost(const std::string& bundle, bool keep)
{
    PlainModule module(bundle);
    if (!module.Loaded()) {
        std::printf("the module did not load: %s\n", module.Failure().c_str());
        return 0;
    }
    PlainHostContext context(nullptr);
    PlainInstance instance(module, context);
    const PlainInstance::Made made = instance.Make();
    if (made != PlainInstance::Made::kMade) {
        std::printf("instance refused");
        if (!keep) {
            instance.Release();
            module.Release();
            std::printf(", then released");
        }
        std::printf("\n");
        return 0;
    }
    const double peak = instance.Play(0.5);
    std::printf("instance created, peak %.6f", peak);
    if (!keep) {
        instance.StopAndTerminate();
        instance.Release();
        module.Release();
        std::printf(", then released");
    }
    std::printf("\n");
    std::fflush(stdout);
    return 0; // keep: back to main with the instance alive
}

std::string EndOf(int status)
{
    char text[128];
    if (WIFEXITED(status))
        std::snprintf(text, sizeof text, "status %d", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        std::snprintf(text, sizeof text, "killed by signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    else
        std::snprintf(text, sizeof text, "wait status 0x%x", status);
    return text;
}

} // namespace

int RunExitCheck(const CheckOptions& options)
{
    if (options.Words().size() != 1 || (options.Words()[0] != "keep" && options.Words()[0] != "release")) {
        std::printf("EXIT usage: exit BUNDLE keep|release\n");
        return 2;
    }
    const bool keep = options.Words()[0] == "keep";
    int link[2];
    if (pipe(link) != 0)
        return 2;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        close(link[0]);
        dup2(link[1], STDOUT_FILENO);
        close(link[1]);
        // Returning from main, as a host does: static objects and atexit handlers run.
        std::exit(ChildHost(options.Bundle(), keep));
    }
    close(link[1]);
    std::string said;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(kChildSeconds);
    for (;;) {
        pollfd readable{link[0], POLLIN, 0};
        if (poll(&readable, 1, 250) > 0) {
            char buffer[512];
            const ssize_t count = read(link[0], buffer, sizeof buffer);
            if (count <= 0)
                break;
            said.append(buffer, static_cast<size_t>(count));
        }
        if (std::chrono::steady_clock::now() > limit) {
            kill(child, SIGKILL);
            said += "(no end within " + std::to_string(kChildSeconds) + " s) ";
            break;
        }
    }
    close(link[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
        said.pop_back();
    const bool good = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("EXIT %s %s: %s; the host process ended: %s\n", keep ? "keep" : "release", good ? "PASS" : "FAIL",
                said.empty() ? "(nothing said)" : said.c_str(), EndOf(status).c_str());
    return good ? 0 : 1;
}
