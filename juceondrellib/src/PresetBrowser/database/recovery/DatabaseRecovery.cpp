#include "DatabaseRecovery.h"

#include "PresetBrowser/database/connection/Database.h"
#include "files/FilePresence.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {
// Enough for any number of damaged files within one second.
constexpr int kMaxAsideNumbers = 100;
} // namespace

bool DatabaseRecovery::IsDamage(const CheckAnswer& answer)
{
    if (answer.diskFailed)
        return false;
    if (answer.decided)
        return !answer.passed;
    return Database::TroubleOf(answer.result) == Database::Trouble::kDamaged;
}

std::string DatabaseRecovery::AsidePath(const std::string& path, std::time_t now)
{
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32] = {};
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
    const std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    for (int number = 2; number <= kMaxAsideNumbers; ++number) {
        // Only a name nothing has: a rename onto one the disk cannot answer for could replace a copy.
        if (FilePresence::Of(candidate).Gone())
            break;
        candidate = base + "-" + std::to_string(number);
    }
    return candidate;
}

std::string DatabaseRecovery::WaitingNotice()
{
    return "The preset database is locked by another program: the preset browser fills once it is free.";
}

std::string DatabaseRecovery::RetryNotice(const std::string& cause)
{
    return "The preset database cannot be used now (" + cause +
           "): the preset browser tries again in a moment, and no change is recorded until then.";
}

std::string DatabaseRecovery::ReadOnlyNotice(const std::string& cause)
{
    return "The preset database cannot be written (" + cause +
           "): the presets are listed as they were, and no change is recorded until it can be.";
}

DatabaseRecovery::Outcome DatabaseRecovery::SetAside(Database& database, const std::string& why)
{
    Outcome outcome;
    const std::string aside = AsidePath(database.GetPath(), std::time(nullptr));
    std::string error;
    if (!database.SetAside(aside, error)) {
        outcome.state = State::kUnusable;
        outcome.notice = "The preset browser is off because the preset database cannot be used: " + error + ".";
        return outcome;
    }
    outcome.state = State::kSetAside;
    outcome.asidePath = aside;
    outcome.notice = "The preset database was " + why + ": it was kept as " +
                     std::filesystem::path(aside).filename().string() +
                     " and a new one is being built from your preset files.";
    return outcome;
}

DatabaseRecovery::Outcome DatabaseRecovery::Run(Database& database, const Check& check, int patienceMs,
                                               const std::function<bool()>& ownFillWrites)
{
    Outcome outcome;
    // Off for the session, or, when the start is tried again, until it goes through.
    const auto off = [&outcome](const std::string& reason) {
        outcome.state = State::kUnusable;
        outcome.notice = outcome.retry ? RetryNotice(reason)
                                       : "The preset browser is off because the preset database cannot be used: " +
                                             reason + ".";
        return outcome;
    };
    if (!database.IsLoaded()) {
        // An open the disk failed under (one read of the header) is tried again.
        outcome.retry = database.UnusableMetDisk();
        if (!database.UnusableReason().empty())
            off(database.UnusableReason());
        return outcome;
    }
    // The open's first statement already met what stands in the way: the start waits no more.
    int result = database.OpenFailure();
    std::string cause = database.OpenFailureText();
    bool diskFailed = database.OpenFailureMetDisk();
    if (result == 0) {
        result = database.Probe(patienceMs);
        cause = database.LastFailureText();
        diskFailed = result != 0 && database.LastFailureMetDisk();
    }
    const auto heldByOwnFill = [&ownFillWrites] { return ownFillWrites && ownFillWrites(); };
    switch (Database::TroubleOf(result, diskFailed)) {
    case Database::Trouble::kHeld:
        if (heldByOwnFill())
            break;
        outcome.state = State::kWaiting;
        outcome.notice = WaitingNotice();
        outcome.retry = true;
        return outcome;
    case Database::Trouble::kDamaged:
        return SetAside(database, "damaged");
    case Database::Trouble::kStorage: {
        // Kept as it is, and looked at again later: the disk may be freed, the folder made writable.
        outcome.retry = true;
        std::string error;
        if (!database.OpenReadOnly(cause, error))
            return off(database.GetPath() + ": " + cause);
        const CheckAnswer answer = check();
        if (answer.decided && !answer.passed)
            return off(database.GetPath() + " is damaged and cannot be rebuilt now (" + cause + ")");
        if (!answer.decided)
            return off(database.GetPath() + ": " + cause);
        outcome.state = State::kReadOnly;
        outcome.notice = ReadOnlyNotice(cause);
        return outcome;
    }
    case Database::Trouble::kNone:
    case Database::Trouble::kOther:
        break;
    }
    const CheckAnswer answer = check();
    if (answer.decided && answer.passed)
        return outcome;
    if (IsDamage(answer))
        return SetAside(database, "damaged");
    // The check could not run now (the lock came after the probe, a disk error): nothing is moved.
    if (Database::TroubleOf(answer.result) == Database::Trouble::kHeld && !heldByOwnFill()) {
        outcome.state = State::kWaiting;
        outcome.notice = WaitingNotice();
        outcome.retry = true;
    }
    return outcome;
}

} // namespace Ondrel::JuceOndrelLib
