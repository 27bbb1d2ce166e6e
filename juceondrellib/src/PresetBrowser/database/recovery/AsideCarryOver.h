#pragma once

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Database;

// What only the database held (no preset file keeps it), carried from a file set aside into the
// new one, as far as SQLite can still read the old file: the rows of user presets whose files are
// gone (with their likes), and when each preset was last opened and its rating. Each part that
// cannot be read is named; the rest is carried all the same.
class AsideCarryOver {
public:
    explicit AsideCarryOver(Database& database) : mDatabase(database) {}

    // Before the population fills the new file: the rows of the user presets whose files are gone,
    // so that their tags find them again.
    void CarryMissingPresets(const std::string& asidePath);
    // Once the population has filled it: the columns only the database held, row by file.
    void CarryOpenTimesAndRatings(const std::string& asidePath);

    // What could not be carried, in the user's words ("the presets whose files are gone").
    const std::vector<std::string>& Lost() const { return mLost; }
    // One sentence for the notice; empty when nothing was lost.
    static std::string Describe(const std::vector<std::string>& lost);

private:
    // Runs the statements with the file attached as "aside"; false when one of them failed.
    bool withAside(const std::string& asidePath, const std::vector<std::string>& statements);

    Database& mDatabase;
    std::vector<std::string> mLost;
};

} // namespace Ondrel::JuceOndrelLib
