#include "CrashReport.h"

#include <execinfo.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace CrashReport {
namespace {

void Write(const char* text)
{
    [[maybe_unused]] const ssize_t written = ::write(2, text, ::strlen(text));
}

// Only calls that are safe in a signal handler, but backtrace (loaded before, see Install).
void OnFatalSignal(int signal)
{
    char number[16];
    int length = 0;
    char digits[16];
    for (int value = signal; value > 0 && length < 15; value /= 10)
        digits[length++] = static_cast<char>('0' + value % 10);
    for (int index = 0; index < length; ++index)
        number[index] = digits[length - 1 - index];
    number[length] = '\0';
    Write("\norvexhost: died of signal ");
    Write(number);
    Write(" (");
    Write(::sigabbrev_np(signal) != nullptr ? ::sigabbrev_np(signal) : "?");
    Write("), stack:\n");
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), 2);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void Install()
{
    // The first backtrace loads libgcc: done here, not inside the handler.
    void* frame = nullptr;
    ::backtrace(&frame, 1);
    for (const int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        struct sigaction action {};
        action.sa_handler = OnFatalSignal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace CrashReport
