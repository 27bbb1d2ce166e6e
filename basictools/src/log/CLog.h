#pragma once

#include "threads/CSingleton.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The process-wide logger. A message is formatted only when its category is
// enabled at its level; nothing is enabled until console or file output is on.
class CLog : public CSingleton<CLog> {
public:
    enum Level : int { kDebug = 0, kInfo = 1, kNotice = 2, kWarning = 3, kError = 4, kExcept = 5, kAssert = 6 };

    // A sink receiving every written line (newline included, no colour codes).
    class Output {
    public:
        virtual void Write(const std::string& line) = 0;
        virtual ~Output() = default;
    };

    using CategoryTable = std::map<std::string, int, std::less<>>;

    CLog();
    ~CLog() override;
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Safe from any thread, the audio thread included: reads an immutable
    // snapshot of the category table; an unknown category is added (threshold
    // "warning") copy-on-write under a lock, once.
    bool IsEnabled(std::string_view category, int level);

    // Formats and writes one line. Callers test IsEnabled first.
    void Write(std::string_view category, int level, const std::ostringstream& message);

    template <typename... Parts>
    bool LogArgs(std::string_view category, int level, const Parts&... parts)
    {
        if (!IsEnabled(category, level))
            return false;
        std::ostringstream stream;
        (stream << ... << parts);
        Write(category, level, stream);
        return true;
    }

    // Throws std::logic_error(message) when the category is enabled at
    // "except"; otherwise answers IsEnabled(category, "assert").
    bool ThrowIfExcept(std::string_view category, const std::string& message);

    void SetCategoryLevel(const std::string& category, int level);
    static int LevelFromName(const std::string& name);
    static const char* LevelName(int level);

    static void LogInfo(const std::string& category, const std::string& text);
    static void LogWarning(const std::string& category, const std::string& text);
    static void LogError(const std::string& category, const std::string& text);

    // Attaching or detaching waits until no other thread is still inside the
    // previous sink's Write.
    void SetOutput(Output* sink);

    std::string FormatLine(std::string_view category, int level, const std::string& message) const;
    std::string FormatCsvLine(std::string_view category, int level, const std::string& message) const;

    // Output switches; the configuration reader sets them.
    void SetConsoleOutput(bool on) { mConsoleOutput.store(on); }
    void SetConsoleColors(bool on) { mConsoleColors.store(on); }
    void SetCsvFormat(bool on) { mCsvLines.store(on); }
    bool ConsoleOutput() const { return mConsoleOutput.load(); }
    bool FileOutput() const { return mFileOutput.load(); }

    // Copy of the current category table (for tests and tools).
    CategoryTable Categories() const;
    // Replaces the whole table (the configuration reader does this).
    void ReplaceCategories(CategoryTable table);

    std::mutex& ConfigMutex() { return mMutex; }

    // Log configuration file ("log.conf"): defined in CLogConfig.cpp, present
    // in the plug-in's copy of the logger only.
    void ReadConfigFile(const std::string& path, const std::string& outputFileOverride, bool verbose,
                        bool reportMissing);
    void LoadConfig(const std::string& path, bool verbose, bool reportMissing);
    static void Start();
    static bool Stop();
    // Start calls not yet matched by Stop: the number of live plug-in controllers.
    static int StartCount();

    static long long CurrentThreadId();

private:
    long long MillisecondsSinceStart() const;
    void PublishCategories(std::unique_ptr<const CategoryTable> table);
    void WriteToStreams(int level, const std::string& line);
    void RestoreStdout();

    std::atomic<Output*> mSink{nullptr};
    std::atomic<int> mSinkUsers{0};
    uint8_t mCategoryWidth = 11;

    std::atomic<const CategoryTable*> mCategories{nullptr};
    std::vector<std::unique_ptr<const CategoryTable>> mRetiredCategories; // guarded by mTableMutex
    mutable std::mutex mTableMutex;

    std::string mOutputFileName;
    int mRotationCount = 0;
    bool mDateStampedFileName = true;
    std::atomic<bool> mConsoleOutput{false};
    std::atomic<bool> mConsoleColors{true};
    std::atomic<bool> mFileOutput{false};
    std::atomic<bool> mCsvLines{false};
    std::fstream mLogFile;
    std::streambuf* mOriginalStdoutBuffer = nullptr;

    std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> mStartTime;
    std::mutex mMutex;      // configuration changes
    std::mutex mWriteMutex; // one line at a time into standard output
};

namespace Ondrel::LogDetail {
// "file.cpp:12 [Function] ", the prefix most of the program's call sites use.
struct SourceTag {
    const char* file;
    int line;
    const char* function;
};
std::ostream& operator<<(std::ostream& stream, const SourceTag& tag);
const char* BaseName(const char* path);

// A value that explains a message, written on its own line as "[LOG] ## name = value".
template <typename T>
struct NamedValue {
    const char* name;
    T value;
};
template <typename T>
NamedValue<std::decay_t<T>> LogValue(const char* name, const T& value)
{
    return NamedValue<std::decay_t<T>>{name, value};
}
template <typename T>
std::ostream& operator<<(std::ostream& stream, const NamedValue<T>& item)
{
    return stream << "\n[LOG] ## " << item.name << " = " << item.value;
}
} // namespace Ondrel::LogDetail

// Logs "<file>:<line> [<function>] " followed by the parts.
#define OLOG(category, level, ...)                                                                \
    CSingleton<CLog>::GetInstance()->LogArgs((category), (level),                                 \
                                             ::Ondrel::LogDetail::SourceTag{__FILE__, __LINE__, __func__}, \
                                             __VA_ARGS__)

// A failed check is logged in "internal" and may throw when "internal" is at "except".
#define OASSERT(condition)                                                                        \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kError, "assert fail  => ", \
                                                     #condition, "\n", "at file : ",              \
                                                     ::Ondrel::LogDetail::BaseName(__FILE__), ":", \
                                                     __LINE__, "\n");                             \
            CSingleton<CLog>::GetInstance()->ThrowIfExcept("internal", #condition);               \
        }                                                                                         \
    } while (0)
