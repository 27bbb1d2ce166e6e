#include "MessageThreadGate.h"

#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* kThreadName = "Orvex messages";

// Shared with the signal handler: lock-free atomics only.
std::atomic<int> sOpen{1};
std::atomic<int> sParked{0};   // 1 parked, 2 declined (the signal did not meet a waiting thread)
std::atomic<bool> sInUse{false};

// Whether the interrupted code stood at a system call instruction (before it, when the call is to
// be restarted, or just after it).
bool InterruptedASystemCall(const ucontext_t& context)
{
    const auto* at = reinterpret_cast<const unsigned char*>(context.uc_mcontext.gregs[REG_RIP]);
    constexpr unsigned char kSyscall[2] = {0x0f, 0x05};
    return std::memcmp(at - 2, kSyscall, 2) == 0 || std::memcmp(at, kSyscall, 2) == 0;
}

void Park(int /*signal*/, siginfo_t* /*info*/, void* context)
{
    if (context == nullptr || !InterruptedASystemCall(*static_cast<const ucontext_t*>(context))) {
        sParked.store(2);
        return;
    }
    sParked.store(1);
    while (sOpen.load() == 0)
        syscall(SYS_futex, reinterpret_cast<int*>(&sOpen), FUTEX_WAIT_PRIVATE, 0, nullptr, nullptr, 0);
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
    sOpen.store(0);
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
    sOpen.store(1);
    syscall(SYS_futex, reinterpret_cast<int*>(&sOpen), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    sInUse.store(false);
}
