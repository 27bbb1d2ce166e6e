#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace Ondrel::WrapperLib {

// One instance's statistics document: the usage events in arrival order
// ("Events"), what merge patches add, and the session summary at the end.
class UsageStatistics {
public:
    // The event is content itself when it is an object, else an object holding
    // it as "content"; "ts", "rev", "Event" and "Category" are set in it. An
    // event that cannot be added is logged and lost. Nothing sends the
    // document, so only the newest kMaxEvents events are kept.
    static constexpr size_t kMaxEvents = 1000;
    void AddEvent(const std::string& category, const std::string& event, const nlohmann::json& content, int revision);
    // RFC 7396 merge patch: a null member removes its key.
    void Merge(const nlohmann::json& patch) { mDocument.merge_patch(patch); }
    const nlohmann::json& Document() const { return mDocument; }

    // The "session_data" summary of this session on this machine.
    static nlohmann::json MakeSessionSummary(std::chrono::system_clock::time_point sessionStart);

private:
    nlohmann::json mDocument; // null at first
};

// Facts about this machine for the session summary (Linux).
struct MachineFacts {
    std::string os;        // "Linux " and the kernel release
    std::string cpuName;   // "model name" of /proc/cpuinfo
    int64_t cpuSpeedMhz = 0;
    int64_t logicalCpus = 0;
    int64_t physicalCpus = 0;
    int64_t ramMb = 0;

    static MachineFacts Read();
};

} // namespace Ondrel::WrapperLib
