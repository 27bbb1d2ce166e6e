#pragma once

#include <map>
#include <string>
#include <vector>

#include "Preset/data/PresetData.h"

namespace Ondrel {

// The findings of the preset validator, by kind. The rules that fill it come
// with the validator; this is the record and its update after a correction.
class PresetValidationReport {
public:
    struct Entry {
        std::string file;
        std::string fileCopy;
        std::string message;
        PresetData record;
        int kind = 0;
    };

    explicit PresetValidationReport(std::string name = {}) : mName(std::move(name)) {}

    const std::string& Name() const { return mName; }
    const std::map<int, std::vector<Entry>>& Entries() const { return mEntries; }
    bool IsEmpty() const { return mEntries.empty(); }
    // Every entry goes; the name stays.
    void Clear() { mEntries.clear(); }

    // file = report name + "/" + the preset's path (instrument folder,
    // Factory|User, bank, name).
    void AddEntry(int kind, const std::string& message, const PresetData& record);
    void AddEntry(int kind, const std::string& message);
    // A guideline finding of a product's own rules (kind 17), also logged:
    // "[instrument] name - text." and "[instrument] name (failed). text.".
    void AddLine(const PresetData& record, const std::string& text);
    void AddFailedLine(const PresetData& record, const std::string& text);

    // After the preset of `entry` was corrected: its first entry of the same
    // kind and file goes (with the kind when it was the last), and entries of
    // other kinds about the same file take the corrected record.
    static void ResolveEntry(PresetValidationReport& report, const Entry& entry);

private:
    void AddGuidelineLine(const PresetData& record, const char* separator, const std::string& text);

    std::string mName;
    std::map<int, std::vector<Entry>> mEntries;
};

} // namespace Ondrel
