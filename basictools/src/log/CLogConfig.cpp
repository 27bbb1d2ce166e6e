// The "log.conf" reader and the reference-counted start and stop of logging.
// Only the plug-in's copy of the logger has them (the engine library compiles
// CLog.cpp alone).
#include "CLog.h"

#include "files/BoundedFile.h"
#include "LogConfFile.h"

#include "LogFileName.h"
#include "files/Resources.h"
#include "text/StringUtils.h"

#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Held through the configuration load in Start and the destruction in Stop as well as around
// gStartCount, so neither can run while the other is half done.
std::mutex gStartMutex;
int gStartCount = 0;

// Writes through std::cout, so the same call reaches the console before ReadConfigFile swaps the
// stream buffer and the log file after it.
void Report(const std::string& text)
{
    std::cout << text << std::endl;
}

// An empty line counts as blank too. '\r' is not in the set, which is why ParseConfig strips it
// before asking.
bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The marker must be in the first column; after leading blanks the line is split into tokens like
// any other.
bool IsComment(const std::string& line)
{
    return line.starts_with("//") || line.starts_with("#");
}

// std::stoi throws both for text without leading digits and for a number out of range; either
// gives 0. Trailing text is ignored, so "2x" gives 2.
int StoiOrZero(const std::string& text)
{
    try {
        return std::stoi(text, nullptr, 10);
    } catch (const std::exception&) {
        return 0;
    }
}

// What one read of the file yields; replaces the logger's settings as a whole.
struct LogSettings {
    CLog::CategoryTable categories;
    std::string outputFileName;
    int rotationCount = 0;
    bool dateStamped = true;
    bool consoleOutput = false;
    bool consoleColors = true;
    bool csvLines = false;
};

// Applies one option line; false when key is not an option (so a category).
bool ApplyOption(LogSettings& settings, int& debugAll, const std::string& key, const std::string& value)
{
    const auto report = [&] { Report("## " + key + " : " + value); };
    if (key == "LogRotate") {
        report();
        settings.rotationCount = StringUtils::ToIntLikeAtoi(value);
        // Rotation and date stamp exclude each other. A positive count clears the stamp here, and
        // ExtendedFilename changes it only while the count is 0, so the two lines may come in
        // either order.
        if (settings.rotationCount > 0)
            settings.dateStamped = false;
    } else if (key == "OutputFile") {
        report();
        settings.outputFileName = value;
    } else if (key == "LogInRelease") {
        report();
        settings.consoleOutput = StringUtils::ToIntLikeAtoi(value) > 0;
    } else if (key == "LogOutputColors") {
        report();
        settings.consoleColors = StringUtils::ToIntLikeAtoi(value) > 0;
    } else if (key == "DebugAllFlag") {
        report();
        debugAll = StoiOrZero(value);
    } else if (key == "ExtendedFilename") {
        report();
        if (settings.rotationCount == 0)
            settings.dateStamped = StringUtils::ToIntLikeAtoi(value) > 0;
    } else if (key == "CsvFormat") {
        report();
        settings.csvLines = StringUtils::ToIntLikeAtoi(value) > 0;
    } else {
        return false;
    }
    return true;
}

// Starts from the defaults on each read, so an option that is absent from the file goes back to
// its default instead of keeping the value of an earlier load.
LogSettings ParseConfig(std::istream& file, bool verbose)
{
    LogSettings settings;
    int debugAll = 0;
    std::string line;
    // getline takes a line of any length whole, so a long line cannot stall the reader.
    while (std::getline(file, line)) {
        // getline removes only the '\n'; the '\r' of a file with CRLF line ends would otherwise
        // become part of the value.
        std::erase(line, '\r');
        std::erase(line, '\n');
        if (IsBlank(line) || IsComment(line))
            continue;
        std::vector<std::string> tokens;
        StringUtils::Split(line, tokens, " \t", false);
        // Tested before the token count, so that these lines pass without a warning whatever their
        // form.
        if (tokens.front().starts_with("PERF_"))
            continue; // the performance logger's settings
        // Exactly a key and a value: "OutputFile my log.txt" has three tokens and is reported and
        // ignored.
        if (tokens.size() != 2) {
            Report("## WARNING : this line is ignored as not well-formed " + line);
            continue;
        }
        const std::string& key = tokens[0];
        const std::string& value = tokens[1];
        if (ApplyOption(settings, debugAll, key, value))
            continue;
        if (verbose) {
            std::ostringstream text;
            text << std::left << "## Category : " << std::setw(12) << key << " level : " << value;
            Report(text.str());
        }
        // debugAll holds only from its own line on: categories listed above DebugAllFlag keep the
        // level they name, those below it get kDebug whatever they name.
        const int level = debugAll >= 1 ? static_cast<int>(CLog::kDebug) : CLog::LevelFromName(value);
        settings.categories.emplace(key, level);
    }
    return settings;
}

} // namespace

// An empty path or a file that cannot be read leaves the current settings in force, but the
// override and the opening of the output file below still take place.
void CLog::ReadConfigFile(const std::string& path, const std::string& outputFileOverride, bool verbose,
                          bool reportMissing)
{
    if (path.empty()) {
        Report("#### Log conf file empty.");
    } else {
        std::cout << std::left;
        if (verbose)
            Report("## Config File : " + path);
        std::string text;
        const Ondrel::BoundedFile::Status status = Ondrel::BoundedFile::Read(path, kMaxLogConfFileBytes, text);
        if (status == Ondrel::BoundedFile::Status::kMissing) {
            if (reportMissing)
                Report("Conf file " + path + " not found.");
        } else if (status != Ondrel::BoundedFile::Status::kRead) {
            Report("Conf file not read: " + Ondrel::BoundedFile::Refusal(path, status, kMaxLogConfFileBytes));
        } else {
            std::istringstream file(text);
            if (verbose) {
                Report("###################### ");
                Report("## Log Conf parsing ## ");
                Report("###################### ");
            }
            LogSettings settings = ParseConfig(file, verbose);
            ReplaceCategories(std::move(settings.categories));
            mOutputFileName = settings.outputFileName;
            mRotationCount = settings.rotationCount;
            mDateStampedFileName = settings.dateStamped;
            mConsoleOutput.store(settings.consoleOutput);
            mConsoleColors.store(settings.consoleColors);
            mCsvLines.store(settings.csvLines);
            {
                // Standard output goes back to the console before its file closes.
                std::lock_guard<std::mutex> lock(mWriteMutex);
                RestoreStdout();
                if (mLogFile.is_open())
                    mLogFile.close();
            }
            if (verbose)
                Report("###################### ");
        }
    }

    // Applied after the file's settings, so that a given override wins over OutputFile.
    if (!outputFileOverride.empty())
        mOutputFileName = outputFileOverride;
    // With a rotation count, Compose also advances the counter file, so it must be called just
    // once per read.
    const std::string finalName =
        mOutputFileName.empty() ? std::string()
                                : LogFileName::Compose(mOutputFileName, mRotationCount, mDateStampedFileName, mStartTime);
    if (verbose)
        Report("## Final Output File : " + finalName);

    // A successful read closed the previous file above, so the new name is opened here and its old
    // content dropped. When nothing was read, a file that is already open stays in use and
    // finalName is not opened.
    if (!mLogFile.is_open())
        mLogFile.open(finalName, std::ios::out | std::ios::trunc);
    if (!mLogFile.is_open()) {
        if (verbose)
            Report("#### Output file not open (" + finalName + ")");
        return;
    }
    mFileOutput.store(true);
    // Printed before the swap, so it still shows on the console at the first redirection; the
    // matching line after the swap goes into the file.
    Report("#### Redirect stdout to file " + finalName);
    {
        std::lock_guard<std::mutex> lock(mWriteMutex);
        std::streambuf* previous = std::cout.rdbuf(mLogFile.rdbuf());
        // Only the first redirection saves the buffer. With a redirection in force, previous would
        // be the log file's own buffer, and the way back to the console would be lost.
        if (mOriginalStdoutBuffer == nullptr)
            mOriginalStdoutBuffer = previous;
        std::cout.clear();
    }
    Report("#### Stdout redirected to file " + finalName);
}

// Holds mMutex over the whole read, including the change of output file, so two loads cannot
// interleave.
void CLog::LoadConfig(const std::string& path, bool verbose, bool reportMissing)
{
    std::lock_guard<std::mutex> lock(mMutex);
    ReadConfigFile(path, std::string(), verbose, reportMissing);
}

// Only the start that finds the count at 0 looks for "log.conf"; later ones just count. The count
// goes up even when no file is found, so each Start can be paired with a Stop.
void CLog::Start()
{
    std::lock_guard<std::mutex> lock(gStartMutex);
    if (gStartCount == 0) {
        std::string found;
        if (CSingleton<Ondrel::Resources>::GetInstance()->FindFile("log.conf", found, true, false))
            GetInstance()->LoadConfig(found, false, true);
    }
    ++gStartCount;
}

int CLog::StartCount()
{
    std::lock_guard<std::mutex> lock(gStartMutex);
    return gStartCount;
}

// Returns true when the last start is undone. After two starts, the first Stop sees 2, keeps the
// logger and returns false; the second sees 1, destroys it and returns true.
bool CLog::Stop()
{
    std::lock_guard<std::mutex> lock(gStartMutex);
    const int remembered = gStartCount--;
    // Start calls GetInstance only when it finds a configuration file, so there may be no instance
    // to destroy.
    if (remembered <= 1 && Exists())
        DestroyInstance();
    return remembered < 2;
}
