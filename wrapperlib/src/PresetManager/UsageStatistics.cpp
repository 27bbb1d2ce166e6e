#include "PresetManager/UsageStatistics.h"

#include "log/CLog.h"
#include "files/BoundedFile.h"

#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <sys/utsname.h>
#include <unistd.h>

namespace Ondrel::WrapperLib {
namespace {

constexpr int kSummaryRevision = 2;

// The value after the colon of a "key : value" line of /proc/cpuinfo.
std::string CpuInfoValue(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {};
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
}

bool StartsWith(const std::string& line, const char* key)
{
    return line.rfind(key, 0) == 0;
}

int64_t ReadNumber(const char* path)
{
    constexpr std::uintmax_t kMaxNumberFileBytes = 4096;
    std::string text;
    BoundedFile::Read(path, kMaxNumberFileBytes, text);
    std::istringstream file(text);
    int64_t value = 0;
    return file >> value ? value : 0;
}

} // namespace

void UsageStatistics::AddEvent(const std::string& category, const std::string& event, const nlohmann::json& content,
                               int revision)
{
    nlohmann::json entry = content.is_object() ? content : nlohmann::json::object();
    if (!content.is_object() && !content.is_null())
        entry["content"] = content;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    entry["ts"] = now.count() / 1000000;
    entry["rev"] = revision;
    entry["Event"] = event;
    entry["Category"] = category;
    try {
        // In place: the document grows with every load, and a copy per event
        // made each load slower than the last. Each throwing step below
        // throws before it changes anything.
        nlohmann::json& events = mDocument["Events"];
        if (events.is_null())
            events = nlohmann::json::array();
        events.push_back(std::move(entry));
        if (events.size() > kMaxEvents)
            events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(events.size() - kMaxEvents));
    } catch (const std::exception& error) {
        OLOG("stats", CLog::kError, "Error while adding stats ", content.dump(), " : ", error.what());
    }
}

nlohmann::json UsageStatistics::MakeSessionSummary(std::chrono::system_clock::time_point sessionStart)
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t nowTime = std::chrono::system_clock::to_time_t(now);
    std::string date = std::ctime(&nowTime);
    std::erase(date, '\n');
    const MachineFacts machine = MachineFacts::Read();
    return {{"Date", date},
            {"duration_s", std::chrono::duration_cast<std::chrono::seconds>(now - sessionStart).count()},
            {"rev", kSummaryRevision},
            {"os", machine.os},
            {"is_64", sizeof(void*) == 8},
            {"cpu_name", machine.cpuName},
            {"cpu_speed_mhz", machine.cpuSpeedMhz},
            {"cpu_logical_nb", machine.logicalCpus},
            {"cpu_physical_nb", machine.physicalCpus},
            {"ram_mb", machine.ramMb}};
}

MachineFacts MachineFacts::Read()
{
    MachineFacts facts;
    utsname names{};
    facts.os = std::string("Linux ") + (uname(&names) == 0 ? names.release : "");
    // The system's own file, read as any other: a few kilobytes per core.
    constexpr std::uintmax_t kMaxCpuInfoBytes = std::uintmax_t{4} << 20;
    std::string text;
    BoundedFile::Read("/proc/cpuinfo", kMaxCpuInfoBytes, text);
    std::istringstream cpuInfo(text);
    std::set<std::pair<std::string, std::string>> cores;
    std::string physical;
    double reportedMhz = 0.0;
    for (std::string line; std::getline(cpuInfo, line);) {
        if (StartsWith(line, "model name") && facts.cpuName.empty())
            facts.cpuName = CpuInfoValue(line);
        else if (StartsWith(line, "cpu MHz") && reportedMhz == 0.0)
            reportedMhz = std::atof(CpuInfoValue(line).c_str());
        else if (StartsWith(line, "physical id"))
            physical = CpuInfoValue(line);
        else if (StartsWith(line, "core id"))
            cores.emplace(physical, CpuInfoValue(line));
    }
    const int64_t maxKhz = ReadNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    facts.cpuSpeedMhz = maxKhz > 0 ? maxKhz / 1000 : static_cast<int64_t>(reportedMhz);
    facts.logicalCpus = sysconf(_SC_NPROCESSORS_ONLN);
    facts.physicalCpus = cores.empty() ? facts.logicalCpus : static_cast<int64_t>(cores.size());
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    facts.ramMb = pages > 0 && pageSize > 0 ? (static_cast<int64_t>(pages) * pageSize) >> 20 : 0;
    return facts;
}

} // namespace Ondrel::WrapperLib
