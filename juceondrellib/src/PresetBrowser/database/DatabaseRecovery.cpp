/*
 * Decides at start whether the preset database can stay in use. Run asks the caller's check, and
 * only a failure that IsDamage accepts leads to moving the file to the name from AsidePath; other
 * failures, such as a lock, leave it in place.
 */
#include "DatabaseRecovery.h"

#include "Database.h"

#include <filesystem>

namespace Ondrel::JuceOndrelLib {

namespace {
// Enough for any number of damaged files within one second.
constexpr int kMaxAsideNumbers = 100;
} // namespace

bool DatabaseRecovery::IsDamage(int result)
{
    // 0: the check ran and found faults; -1: a failed answer remembered from an earlier check.
    return result == 0 || result == -1 || result == SqliteLibrary::kCorrupt || result == SqliteLibrary::kNotADatabase;
}

std::string DatabaseRecovery::AsidePath(const std::string& path, std::time_t now)
{
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32] = {};
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &parts);
    const std::string base = path + ".damaged-" + stamp;
    std::string candidate = base;
    // If the plain name is taken, "-2" is tried, then "-3". symlink_status does not follow links,
    // so a dangling link also counts as taken.
    for (int number = 2; number <= kMaxAsideNumbers; ++number) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            break;
        candidate = base + "-" + std::to_string(number);
    }
    return candidate;
}

DatabaseRecovery::Outcome DatabaseRecovery::Run(Database& database, const Check& check)
{
    Outcome outcome;
    const auto off = [&outcome](const std::string& reason) {
        outcome.state = State::kUnusable;
        outcome.notice = "The preset browser is off because the preset database cannot be used: " + reason + ".";
    };
    if (!database.IsLoaded()) {
        if (!database.UnusableReason().empty())
            off(database.UnusableReason());
        return outcome;
    }
    // Starting at -1 makes a check that fails without giving an answer count as damage.
    int result = -1;
    if (check(result) || !IsDamage(result))
        return outcome;
    const std::string aside = AsidePath(database.GetPath(), std::time(nullptr));
    std::string error;
    // SetAside also opens the new database, so a failure here can come from the move or from that
    // open.
    if (!database.SetAside(aside, error)) {
        off(error);
        return outcome;
    }
    outcome.state = State::kSetAside;
    outcome.asidePath = aside;
    outcome.notice = "The preset database was damaged: it was kept as " +
                     std::filesystem::path(aside).filename().string() +
                     " and a new one is being built from your preset files.";
    return outcome;
}

} // namespace Ondrel::JuceOndrelLib
