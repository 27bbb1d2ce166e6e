/*
 * Filters, formats and writes log lines. LogArgs asks IsEnabled, which looks the category up in an
 * immutable table reached through an atomic pointer, then Write formats the line, sends it to
 * standard output and hands it to the attached sink. Changes to the table copy it, publish the
 * copy and retire the old one, so lookups of known categories need no lock. Separate mutexes guard
 * configuration changes, table changes and the writing of lines.
 */
#include "CLog.h"

#include <cstring>
#include <iomanip>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {
constexpr const char* kLevelNames[] = {"debug", "info", "notice", "warning", "error", "except", "assert"};
constexpr const char* kColorWarning = "\x1b[1;33m";
constexpr const char* kColorError = "\x1b[1;31m";
constexpr const char* kColorReset = "\x1b[0m";

const char* LevelNameOrEmpty(int level)
{
    return (level >= 0 && level <= 6) ? kLevelNames[level] : "";
}
} // namespace

CLog::CLog()
{
    // IsEnabled dereferences this pointer without a null test, so a table must exist before the
    // first lookup.
    mCategories.store(new CategoryTable());
    std::cout.clear();
    mStartTime = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

CLog::~CLog()
{
    RestoreStdout();
    if (mLogFile.is_open())
        mLogFile.close();
    delete mCategories.exchange(nullptr);
}

void CLog::RestoreStdout()
{
    // Standard output must never be left writing into a closed file stream.
    if (mOriginalStdoutBuffer != nullptr) {
        // Flushing comes before the swap so that pending text still reaches the buffer it was
        // written for. Clearing the saved pointer makes a second call skip the swap.
        std::cout.flush();
        std::cout.rdbuf(mOriginalStdoutBuffer);
        mOriginalStdoutBuffer = nullptr;
    }
    mFileOutput.store(false);
}

long long CLog::CurrentThreadId()
{
    // Cached per thread, so each thread makes the system call once.
    static thread_local const long long id = static_cast<long long>(gettid());
    return id;
}

long long CLog::MillisecondsSinceStart() const
{
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    return static_cast<long long>((now - mStartTime).count() / 1000);
}

bool CLog::IsEnabled(std::string_view category, int level)
{
    // With both outputs off everything is refused here, before a category can be added; a sink
    // alone therefore receives nothing through LogArgs.
    if (!mConsoleOutput.load(std::memory_order_relaxed) && !mFileOutput.load(std::memory_order_relaxed))
        return false;
    const CategoryTable* table = mCategories.load(std::memory_order_acquire);
    if (const auto found = table->find(category); found != table->end())
        return level >= found->second;

    // Another thread may have added the category between the first lookup and this lock, so the
    // lookup is repeated on the current table.
    std::lock_guard<std::mutex> lock(mTableMutex);
    table = mCategories.load(std::memory_order_acquire);
    if (const auto found = table->find(category); found != table->end())
        return level >= found->second;
    auto extended = std::make_unique<CategoryTable>(*table);
    // The new threshold is kWarning (3): a first message at kNotice (2) is refused, one at kError
    // (4) passes.
    extended->emplace(std::string(category), kWarning);
    PublishCategories(std::move(extended));
    return level >= kWarning;
}

// Callers hold mTableMutex, which guards the retired list and keeps two copies made from the same
// table from overwriting each other. Retired tables live as long as the logger.
void CLog::PublishCategories(std::unique_ptr<const CategoryTable> table)
{
    // Readers may still hold the old snapshot: retire it rather than free it.
    const CategoryTable* previous = mCategories.exchange(table.release(), std::memory_order_acq_rel);
    if (previous != nullptr)
        mRetiredCategories.emplace_back(previous);
}

CLog::CategoryTable CLog::Categories() const
{
    std::lock_guard<std::mutex> lock(mTableMutex);
    return *mCategories.load();
}

void CLog::ReplaceCategories(CategoryTable table)
{
    std::lock_guard<std::mutex> lock(mTableMutex);
    PublishCategories(std::make_unique<const CategoryTable>(std::move(table)));
}

std::string CLog::FormatLine(std::string_view category, int level, const std::string& message) const
{
    std::ostringstream line;
    // setw gives a minimum width for the next item only: a longer category is not cut but pushes
    // the later columns to the right.
    line << std::left << "| " << std::setw(9) << MillisecondsSinceStart() << " | T" << std::setw(5)
         << CurrentThreadId() << " | " << std::setw(mCategoryWidth) << category << " | " << std::setw(7)
         << LevelNameOrEmpty(level) << " | " << message << '\n';
    return line.str();
}

std::string CLog::FormatCsvLine(std::string_view category, int level, const std::string& message) const
{
    std::string quoted;
    quoted.reserve(message.size() + 2);
    for (const char c : message) {
        quoted += c;
        // CSV escapes a quote by doubling it: say "hi" becomes say ""hi"" inside the quoted field.
        if (c == '"')
            quoted += '"';
    }
    std::ostringstream line;
    line << MillisecondsSinceStart() << ',' << CurrentThreadId() << ',' << category << ','
         << LevelNameOrEmpty(level) << ",\"" << quoted << "\"\n";
    return line.str();
}

void CLog::WriteToStreams(int level, const std::string& line)
{
    std::lock_guard<std::mutex> lock(mWriteMutex);
    // With a log file open the line goes out without colour codes, and the console switch is not
    // consulted.
    if (mLogFile.is_open()) {
        std::cout << line;
        std::cout.flush();
        return;
    }
    if (!mConsoleOutput.load())
        return;
    const bool colors = mConsoleColors.load();
    if (colors && level == kWarning)
        std::cout << kColorWarning;
    else if (colors && level == kError)
        std::cout << kColorError;
    std::cout << line;
    if (colors)
        std::cout << kColorReset;
    std::cout.flush();
}

void CLog::Write(std::string_view category, int level, const std::ostringstream& message)
{
    const std::string text = message.str();
    const std::string line = mCsvLines.load() ? FormatCsvLine(category, level, text)
                                              : FormatLine(category, level, text);
    WriteToStreams(level, line);

    // The count must rise before the sink is loaded. SetOutput stores first and then reads the
    // count, so it either sees this user and waits, or this thread already loads the new sink.
    mSinkUsers.fetch_add(1);
    if (Output* sink = mSink.load())
        sink->Write(line);
    mSinkUsers.fetch_sub(1);
}

// Once this returns, the previous sink is no longer in use and may be destroyed. It must not be
// called from inside a sink's Write, whose own count would keep the loop waiting forever.
void CLog::SetOutput(Output* sink)
{
    mSink.store(sink);
    while (mSinkUsers.load() != 0)
        std::this_thread::yield();
}

bool CLog::ThrowIfExcept(std::string_view category, const std::string& message)
{
    // A threshold of 5 or lower throws, the default 3 included. At threshold 6 nothing is thrown
    // and the answer is true; with both outputs off it is false.
    if (IsEnabled(category, kExcept))
        throw std::logic_error(message);
    return IsEnabled(category, kAssert);
}

void CLog::SetCategoryLevel(const std::string& category, int level)
{
    // Takes mMutex before mTableMutex. Neither is recursive, so a caller that holds ConfigMutex()
    // must not call this.
    std::lock_guard<std::mutex> lock(mMutex);
    std::cout << "[LOG] Setting category " << category << " to level " << LevelNameOrEmpty(level) << '\n';
    std::lock_guard<std::mutex> tableLock(mTableMutex);
    auto updated = std::make_unique<CategoryTable>(*mCategories.load());
    (*updated)[category] = level;
    PublishCategories(std::move(updated));
}

// The index in the name table is the level, so "warning" gives 3. The comparison is exact, and an
// unknown name falls back to kError.
int CLog::LevelFromName(const std::string& name)
{
    for (int level = 0; level <= kAssert; ++level) {
        if (name == kLevelNames[level])
            return level;
    }
    std::cout << "Log level " << name << " not existing." << '\n';
    return kError;
}

const char* CLog::LevelName(int level)
{
    return LevelNameOrEmpty(level);
}

void CLog::LogInfo(const std::string& category, const std::string& text)
{
    GetInstance()->LogArgs(category.c_str(), kInfo, text.c_str());
}

void CLog::LogWarning(const std::string& category, const std::string& text)
{
    GetInstance()->LogArgs(category.c_str(), kWarning, text.c_str());
}

void CLog::LogError(const std::string& category, const std::string& text)
{
    GetInstance()->LogArgs(category.c_str(), kError, text.c_str());
}

namespace Ondrel::LogDetail {

const char* BaseName(const char* path)
{
    if (path == nullptr)
        return "";
    // "src/log/a.cpp" gives "a.cpp". The result points into path, so it is valid only as long as
    // path is.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::ostream& operator<<(std::ostream& stream, const SourceTag& tag)
{
    return stream << BaseName(tag.file) << ':' << tag.line << " [" << tag.function << "] ";
}

} // namespace Ondrel::LogDetail
