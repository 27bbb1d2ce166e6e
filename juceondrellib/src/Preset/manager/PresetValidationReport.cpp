/*
 * Collects validation findings in lists keyed by kind and keeps them in step once a preset has
 * been corrected. Guideline findings are formatted and logged, then stored through the same
 * AddEntry as the others. Findings about one preset are tied together by their file path, which
 * ResolveEntry uses to find them again.
 */
#include "PresetValidationReport.h"

#include <algorithm>

#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetFolders.h"

namespace Ondrel {

void PresetValidationReport::AddEntry(int kind, const std::string& message, const PresetData& record)
{
    const std::string file = mName + "/" + PresetFolders::InstrumentFolder(record.id.instrumentId) + "/" +
                             PresetFolders::BuildPresetFilePath(record.id, "", record.id.isFactory);
    // Indexing the map creates the list of a kind on its first finding. Both paths start out
    // equal.
    mEntries[kind].push_back(Entry{file, file, message, record, kind});
}

void PresetValidationReport::AddEntry(int kind, const std::string& message)
{
    mEntries[kind].push_back(Entry{{}, {}, message, PresetData{}, kind});
}

void PresetValidationReport::AddLine(const PresetData& record, const std::string& text)
{
    AddGuidelineLine(record, " - ", text);
}

void PresetValidationReport::AddFailedLine(const PresetData& record, const std::string& text)
{
    AddGuidelineLine(record, " (failed). ", text);
}

void PresetValidationReport::AddGuidelineLine(const PresetData& record, const char* separator, const std::string& text)
{
    const int32_t id = record.id.instrumentId;
    // A negative id gets an empty name, printed as "[]"; cast to unsigned, -1 would become
    // 4294967295.
    const std::string instrument = id < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(id));
    const std::string message = "[" + instrument + "] " + record.id.name + separator + text + ".";
    CSingleton<CLog>::GetInstance()->LogArgs("common", CLog::kWarning, message);
    AddEntry(17, message, record);
}

void PresetValidationReport::ResolveEntry(PresetValidationReport& report, const Entry& entry)
{
    // Copied first: `entry` may be one of the report's own entries.
    const Entry resolved = entry;
    // Matches on fileCopy, so an entry whose file was changed is still found under its earlier
    // path.
    const auto sameFile = [&](const Entry& each) { return each.fileCopy == resolved.fileCopy; };
    if (const auto list = report.mEntries.find(resolved.kind); list != report.mEntries.end()) {
        if (const auto found = std::find_if(list->second.begin(), list->second.end(), sameFile);
            found != list->second.end())
            list->second.erase(found);
        // Empty lists are dropped because IsEmpty only looks at whether the map has any kinds.
        if (list->second.empty())
            report.mEntries.erase(list);
    }
    for (auto& [kind, entries] : report.mEntries)
        for (Entry& each : entries)
            if (sameFile(each) && kind != resolved.kind) {
                // Message and kind stay. With fileCopy "A" and file "B" in the resolved entry,
                // other kinds' entries under "A" end with "B" in both fields.
                each.record = resolved.record;
                each.file = resolved.file;
                each.fileCopy = resolved.file;
            }
}

} // namespace Ondrel
