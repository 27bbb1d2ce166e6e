#include "MessageThreadGate.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* kThreadName = "Orvex messages";

// Shared with the signal handler: lock-free atomics only. The gate's generation is odd while a gate
// is closed: a thread parked under one generation goes on once it changes, so a gate closed again at
// once cannot keep a thread that the last one let go.
std::atomic<int> sGeneration{0};
std::atomic<int> sParked{0};   // 1 parked, 2 declined (the signal did not meet a waiting thread)
std::atomic<bool> sInUse{false};

// Whether the signal broke off a blocking wait of the thread: the interrupted code stands just after
// a system call that ended with EINTR. A poll without a time-out ends so; a call that had returned
// meanwhile, or one the kernel restarts (a lock's futex, a read), does not, and the thread may then
// hold whatever its work holds.
bool InterruptedAWait(const ucontext_t& context)
{
    const auto* at = reinterpret_cast<const unsigned char*>(context.uc_mcontext.gregs[REG_RIP]);
    constexpr unsigned char kSyscall[2] = {0x0f, 0x05};
    return std::memcmp(at - 2, kSyscall, 2) == 0 && context.uc_mcontext.gregs[REG_RAX] == -EINTR;
}

void Park(int /*signal*/, siginfo_t* /*info*/, void* context)
{
    const int closed = sGeneration.load();
    if (closed % 2 == 0 || context == nullptr || !InterruptedAWait(*static_cast<const ucontext_t*>(context))) {
        sParked.store(2);
        return;
    }
    sParked.store(1);
    while (sGeneration.load() == closed)
        syscall(SYS_futex, reinterpret_cast<int*>(&sGeneration), FUTEX_WAIT_PRIVATE, closed, nullptr, nullptr, 0);
}

int ParkSignal()
{
    return SIGRTMIN + 5;
}

// Whether the thread waits in poll or ppoll now (its first field in /proc: the system call number).
bool WaitsForEvents(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    file >> number;
    return file && (number == SYS_poll || number == SYS_ppoll);
}

} // namespace

pid_t MessageThreadGate::FindThread(const std::string& name)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
    }
    return 0;
}

MessageThreadGate::MessageThreadGate()
{
    if (sInUse.exchange(true))
        throw std::logic_error("one message thread gate at a time");
    mThread = FindThread(kThreadName);
    if (mThread == 0) {
        sInUse.store(false);
        throw std::runtime_error(std::string("the plug-in runs no thread named \"") + kThreadName + "\" to hold");
    }
    struct sigaction action {};
    action.sa_sigaction = Park;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(ParkSignal(), &action, nullptr);
    sGeneration.fetch_add(1); // closed
    // Bounded: a loaded machine only makes the thread's next wait come later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (!WaitsForEvents(mThread)) {
            std::this_thread::yield();
            continue;
        }
        sParked.store(0);
        if (syscall(SYS_tgkill, getpid(), mThread, ParkSignal()) != 0)
            break;
        while (sParked.load() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        if (sParked.load() == 1)
            return;
    }
    Open();
    throw std::runtime_error("the plug-in's message thread was never caught waiting");
}

MessageThreadGate::~MessageThreadGate()
{
    Open();
}

void MessageThreadGate::Open()
{
    if (mOpen)
        return;
    mOpen = true;
    sGeneration.fetch_add(1); // open
    syscall(SYS_futex, reinterpret_cast<int*>(&sGeneration), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
    sInUse.store(false);
}
