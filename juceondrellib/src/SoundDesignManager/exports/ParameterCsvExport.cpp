/*
 * Turns the presets selected in the browser into a comma-separated comparison with one column per
 * preset. Run collects the file paths while holding the message lock and gives it up before Export
 * does the slow work. Export reads each file and fills up to three tables: one for whole multi
 * presets, one for part 1 that also takes plain presets, and one for part 2. AddPresetRows does
 * the filling, with the preset manager supplying display names and value texts. In difference mode
 * the tables are reduced before anything is written, and the output file is opened only when all
 * presets could be read.
 */
#include "ParameterCsvExport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "files/ReplacedFileStream.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "Samples/ISamplesManager.h"
#include "ExportFiles.h"
#include "PresetCsvTable.h"
#include "SoundDesignManager/window/SoundDesignerModeController.h"
#include "SoundDesignManager/window/TaskMessageLock.h"

namespace Ondrel::JuceOndrelLib::SoundDesignManager {

namespace {

constexpr const char* kSectionRule = "\n----------------\n";

// Decided by the instrument and not by the mode, so a host preset in single mode is treated as
// multi here too.
bool IsMulti(const PresetData& preset) { return preset.id.instrumentId == 60 || preset.id.instrumentId == 1; }

// Searching backwards from position 0 can match at the start only, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

std::string PartPrefix(int part)
{
    return InstrumentCatalogue::GetPartPrefixAndName(static_cast<uint32_t>(part), InstrumentCatalogue::kPolyvaneId).first;
}

// The parameter name a key stands for in a part's rows; false when the key is not the part's.
bool KeyOfPart(const std::string& key, int part, bool multi, std::string& name)
{
    // Part 0 stands for the whole preset. In a multi it takes the keys that carry neither part's
    // prefix; in a plain preset it takes each key unchanged.
    if (part == 0) {
        if (multi && (StartsWith(key, PartPrefix(1)) || StartsWith(key, PartPrefix(2))))
            return false;
        name = key;
        return true;
    }
    const std::string prefix = PartPrefix(part);
    if (!StartsWith(key, prefix))
        return false;
    // The prefix is cut off, because the manager is asked for the parameter by its name within the
    // instrument.
    name = key.substr(prefix.size());
    return true;
}

std::string InstrumentName(int32_t id)
{
    return id < 0 ? std::string() : InstrumentCatalogue::GetName(static_cast<uint32_t>(id));
}

std::string VariationName(int32_t id, int32_t variation)
{
    const InstrumentCatalogue::VariationInfo* info = InstrumentCatalogue::FindVariation(id);
    // With 3 names the variations 0 to 2 are valid; -1 or 3 gives an empty cell. The sign is
    // tested before the cast to size_t.
    if (info == nullptr || variation < 0 || static_cast<size_t>(variation) >= info->variationNames.size())
        return {};
    return info->variationNames[static_cast<size_t>(variation)];
}

std::string JoinIds(const std::vector<int32_t>& ids)
{
    std::string text;
    // The ids 4 and 7 become "4, 7"; no ids give an empty cell.
    for (size_t each = 0; each < ids.size(); ++each)
        text += (each == 0 ? "" : ", ") + std::to_string(ids[each]);
    return text;
}

bool IsMappedKey(const std::string& key)
{
    if (StartsWith(key, "__Mapped") || StartsWith(key, "__HW_Mapped"))
        return true;
    // The search starts at 5, just behind "Macro": "Macro3Mapped" matches and "Macro3Name" does
    // not.
    return StartsWith(key, "Macro") && key.find("Mapped", 5) != std::string::npos;
}

bool IsBinary(const std::string& value)
{
    for (const char c : value) {
        // isprint and isspace are undefined for negative values, so the byte is made unsigned
        // first. NUL bytes do not count as binary, which lets padded text through; a byte such as
        // 0x01 does count.
        const int byte = static_cast<unsigned char>(c);
        if (byte != 0 && std::isprint(byte) == 0 && std::isspace(byte) == 0)
            return true;
    }
    return false;
}

std::string HexDump(const std::string& value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "(hexdump) ";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // The high half of the byte comes first: the bytes 0x0a 0xff give "(hexdump) 0aff".
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0x0FU];
    }
    return text;
}

// Runs of NUL bytes inside the text become one blank; a final run goes.
std::string WithoutNuls(const std::string& value)
{
    std::string text;
    bool pendingBlank = false;
    for (const char c : value) {
        if (c == '\0') {
            // A blank is noted only once text has been written, and it is added when more text
            // follows. So NUL NUL "ab" NUL NUL "c" NUL becomes "ab c".
            pendingBlank = !text.empty() || pendingBlank;
            continue;
        }
        if (pendingBlank)
            text += ' ';
        pendingBlank = false;
        text += c;
    }
    return text;
}

} // namespace

ParameterCsvExport::ParameterCsvExport(SoundDesignerModeController& controller, bool difference)
    : mController(controller), mDifference(difference)
{
}

std::string ParameterCsvExport::DataParameterToText(IPresetManager& manager, const std::string& key,
                                                    const std::string& value)
{
    // The order of the tests matters: a mapped id and a sample object are raw bytes, and would end
    // up as a hex dump or broken text if the general rules below came first.
    if (IsMappedKey(key)) {
        // Shorter than an id: nothing is mapped.
        if (value.size() < 4)
            return "None";
        uint32_t bits = 0;
        // The id is stored with its lowest byte first, whatever the machine: 05 01 00 00 gives 5 +
        // 256 = 261. Collecting it unsigned keeps the shift into the top bit well defined.
        for (size_t byte = 0; byte < 4; ++byte)
            bits |= static_cast<uint32_t>(static_cast<unsigned char>(value[byte])) << (8U * byte);
        int32_t id = 0;
        // Copying the bits gives the signed id without a narrowing cast; four bytes of 0xff become
        // -1, which stands for no mapping.
        std::memcpy(&id, &bits, sizeof id);
        if (id == -1)
            return "None";
        const std::string name = manager.GetMappedIdName(id);
        // An id without a name is shown as its unsigned number, so -2 appears as 4294967294.
        return name.empty() ? std::to_string(bits) : name;
    }
    // "SampleObject" has 12 letters, so a shorter key cannot hold it and the search is spared.
    if (key.size() >= 12 && key.find("SampleObject") != std::string::npos) {
        const ISamplesManager::AudioSample sample = ISamplesManager::DeserializeAudioSample(value);
        const std::string path = GetAudioSamplePath(sample);
        if (path.empty())
            return "AudioSample()";
        return "AudioSample(\"" + path + "\", " + std::to_string(sample.mStatus) + ", " +
               std::to_string(sample.mFolderIndex) + ")";
    }
    if (IsBinary(value))
        return HexDump(value);
    return WithoutNuls(value);
}

void ParameterCsvExport::AddPresetRows(PresetCsvTable& table, const PresetData& preset, const PresetData& part,
                                       int partIndex, size_t column) const
{
    // The identity rows come from part and the parameters from preset. For a whole preset both are
    // the same record; for a part, part carries just the slot's identity.
    const PresetDataId& id = part.id;
    // The name cell marks the column as used; Export later asks the part tables for a named column
    // before it writes their sections.
    PresetCsvTable::SetCell(table.names, column, id.name);
    const auto info = [&](const char* row, std::string value) {
        PresetCsvTable::SetCell(table.info, std::string(row), column, std::move(value));
    };
    info("Bank", id.bank);
    info("Instrument", InstrumentName(id.instrumentId));
    info("Version", id.instrumentVersion);
    info("Variation", VariationName(id.instrumentId, id.variation));
    info("Sound Designer", id.soundDesigner);
    info("Factory", id.isFactory ? "Yes" : "No");
    info("Favorite", id.favorite ? "Yes" : "No");
    info("Mode", id.mode != 0 ? "Multi" : "Single");
    info("Comment", id.comment);
    info("Timestamp", std::to_string(id.timestamp));
    info("Store Product Id", JoinIds(id.storeProductIds));

    for (const auto& [key, value] : id.metadata) {
        // This one entry packs several values, so it is split into one row per characteristic,
        // next to the other metadata.
        if (key != "Characteristics") {
            PresetCsvTable::SetCell(table.metadata, key, column, value);
            continue;
        }
        size_t start = 0;
        while (start <= value.size()) {
            // Without a further ";" the end is the text's length, and start then passes it and
            // ends the loop. "Bright,1;;Warm" gives the row Bright with "1" and the row Warm with
            // an empty cell; the empty segment is skipped.
            const size_t end = std::min(value.find(';', start), value.size());
            const std::string segment = value.substr(start, end - start);
            start = end + 1;
            if (segment.empty())
                continue;
            const size_t comma = segment.find(',');
            if (comma == std::string::npos)
                PresetCsvTable::SetCell(table.metadata, segment, column, std::string());
            else
                PresetCsvTable::SetCell(table.metadata, segment.substr(0, comma), column, segment.substr(comma + 1));
        }
    }

    IPresetManager& manager = mController.GetPresetManager();
    const bool multi = IsMulti(preset);
    std::string name;
    for (const auto& [key, value] : preset.parameters) {
        // When this returns true, name holds the key without the part's prefix; the calls below
        // depend on it.
        if (!KeyOfPart(key, partIndex, multi, name))
            continue;
        auto [display, text] = manager.GetParameterValueText(id.instrumentId, name, value, id.instrumentVersion);
        // The row key joins display name and parameter name, so two parameters with the same
        // display name keep separate rows.
        PresetCsvTable::SetCell(table.parameters, PresetCsvTable::ParameterKey{display, name}, column, std::move(text));
    }
    for (const auto& [key, value] : preset.textParameters) {
        if (!KeyOfPart(key, partIndex, multi, name))
            continue;
        const std::string display = manager.GetParameterDisplayName(id.instrumentId, name);
        // The row is keyed by the full key, part prefix included, while the value is interpreted
        // by the bare name.
        PresetCsvTable::SetCell(table.dataParameters, PresetCsvTable::ParameterKey{display, key}, column,
                                DataParameterToText(manager, name, value));
    }
}

void ParameterCsvExport::Run(const std::string& path)
{
    mController.SetStatus("Exporting to CSV...", Info);
    std::vector<std::string> paths;
    {
        // The browser's rows are the message thread's.
        const TaskMessageLock lock(mController);
        // When the lock was not obtained, the browser must not be touched, so the task ends here.
        if (!lock.IsHeld())
            return;
        PresetBrowserController& browser = mController.RequireBrowserController();
        if (browser.GetBrowserComponent() == nullptr) {
            mController.SetStatus("Unable to get presets from the result list selection", Error);
            return;
        }
        // Plain paths are copied out, so nothing below depends on the browser's rows once the lock
        // is gone.
        paths = browser.GetModel().GetFilePathsOfRows(browser.GetModel().SelectedRows());
    }
    Export(paths, path);
}

void ParameterCsvExport::Export(const std::vector<std::string>& presetPaths, const std::string& path)
{
    // Tested before the empty list, so a difference run asks for 2 presets even when none is
    // selected.
    if (mDifference && presetPaths.size() < 2) {
        mController.SetStatus("Need to select at least 2 presets in the result list.", Error);
        return;
    }
    if (presetPaths.empty()) {
        mController.SetStatus("Need to select at least 1 preset in the result list.", Error);
        return;
    }
    PresetCsvTable main;
    PresetCsvTable part1;
    PresetCsvTable part2;
    std::vector<std::string> names;
    std::vector<std::string> failed;
    bool multiSeen = false;
    IPresetManager& manager = mController.GetPresetManager();
    // The column is the position in the selection. It matches the list of names when the file is
    // written, because a preset that failed to load ends the export before that.
    for (size_t column = 0; column < presetPaths.size(); ++column) {
        PresetData preset;
        if (!PresetData::ReadPresetFile(presetPaths[column], preset, kUpgrade)) {
            // The loop goes on after a failure, so that one message can name all the files that
            // could not be read.
            failed.push_back(std::filesystem::path(presetPaths[column]).filename().string());
            continue;
        }
        names.push_back(preset.id.name);
        if (!IsMulti(preset)) {
            // A plain preset has no parts and goes into the part 1 table, where it can be compared
            // with the first part of a multi.
            AddPresetRows(part1, preset, preset, 0, column);
            continue;
        }
        // The parameter files of the slots' instruments are loaded before the rows are made, since
        // the part rows ask the manager for names and texts by those instruments.
        for (const PresetDataId& slot : preset.slots)
            if (slot.instrumentId != 0)
                manager.LoadInstrumentParameterFile(slot.instrumentId);
        AddPresetRows(main, preset, preset, 0, column);
        multiSeen = true;
        for (int part = 1; part <= 2; ++part) {
            // Parts count from 1 and slots from 0. A part without a slot, or with instrument 0 in
            // it, is empty and leaves its column blank.
            const size_t slot = static_cast<size_t>(part - 1);
            if (preset.slots.size() <= slot || preset.slots[slot].instrumentId == 0)
                continue;
            // The view lends the slot's identity to the rows; the parameters are still read from
            // the whole preset by their prefix.
            PresetData view;
            view.id = preset.slots[slot];
            AddPresetRows(part == 1 ? part1 : part2, preset, view, part, column);
        }
    }
    if (!failed.empty()) {
        std::string joined;
        for (size_t each = 0; each < failed.size(); ++each)
            joined += (each == 0 ? "" : ", ") + failed[each];
        mController.SetStatus("Failed to read " + joined, Error);
        return;
    }
    // Selects the form for a comparison of two presets; outside difference mode it stays false
    // whatever the number of names.
    const bool exactlyTwo = mDifference && names.size() == 2;
    if (mDifference) {
        for (PresetCsvTable* table : {&main, &part1, &part2})
            if (multiSeen || table == &part1)
                table->KeepDifferences(names.size(), exactlyTwo);
    }
    // Opened after all checks and reads, so a failure above does not reach the file at this path.
    ReplacedFileStream out(path);
    if (!out.Writable()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    if (multiSeen) {
        // With several sections, one title line over the file names the presets in column order.
        PresetCsvTable::Row titles(names.begin(), names.end());
        out << "Preset," << PresetCsvTable::JoinCells(titles) << '\n' << kSectionRule;
        main.WriteSection(out, "Polyvane Preset", exactlyTwo);
        // A part's section, with the rule before it, is left out when no preset filled that part.
        if (part1.HasNamedColumn()) {
            out << kSectionRule;
            part1.WriteSection(out, "Part 1 Preset", exactlyTwo);
        }
        if (part2.HasNamedColumn()) {
            out << kSectionRule;
            part2.WriteSection(out, "Part 2 Preset", exactlyTwo);
        }
    } else {
        // Plain presets alone need no title line or rules: the part 1 table is the whole file.
        part1.WriteSection(out, "Preset", exactlyTwo);
    }
    if (!out.Commit()) {
        mController.SetStatus(ExportFiles::kOpenError, Error);
        return;
    }
    mController.SetStatus("Export done", Success);
}

} // namespace Ondrel::JuceOndrelLib::SoundDesignManager
