/*
 * Turns the text columns of database rows into the store's pack and preset records. The row
 * handlers keep no state of their own: each casts `user` to its target, checks the column count
 * before touching a column, and reads columns by position, so the select lists must keep their
 * order. The short info handler has to run before the local count handler, which only updates
 * packs already in the map. The pack page handler also parses the issue date and the packed
 * parents text through the helpers here.
 */
#include "SoundStore/StoreRowReaders.h"

#include "log/CLog.h"
#include "PresetBrowser/database/connection/Database.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib::StoreRowReaders {

namespace {

// The schema's default for a pack without an issue date: unset, not an error.
constexpr const char* kUnsetDate = "not-a-date-time";

// Building a std::string from a null pointer is undefined, hence the test. The index is not
// checked here; the handlers' column count tests cover it.
std::string Column(char** texts, int index)
{
    return texts[index] != nullptr ? std::string(texts[index]) : std::string();
}

// Only the exact text "1" is true; "0", "true" and NULL all read as false.
bool Flag(char** texts, int index)
{
    return texts[index] != nullptr && std::string(texts[index]) == "1";
}

// Hands the text on without a null test, so ColumnToInt decides what a NULL column reads as.
int Number(char** texts, int index)
{
    return Database::ColumnToInt(texts[index]);
}

std::vector<std::string> SplitNonEmpty(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator find gives npos, which min clamps to the text's end. For
        // "a;;b" the pieces are 0-1, an empty one at 2 that is dropped, and 3-4; start then
        // becomes 5, past the size of 4, and the loop ends.
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

void ReadIssueDate(PresetPackInfo& info, const std::string& text)
{
    if (text == kUnsetDate)
        return;
    try {
        info.issueDate = boost::gregorian::from_simple_string(text);
    } catch (const std::exception&) {
        // The exception leaves before the assignment, so issueDate keeps its previous value and
        // the rest of the pack is still read.
        CSingleton<CLog>::GetInstance()->LogArgs("database", CLog::kError,
                                                 "Invalid value for the field 'issued_on' of the pack ",
                                                 info.productId, ": ", text, " is not a date.");
    }
}

} // namespace

int ReadShortInfoRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& packs = *static_cast<PackMap*>(user);
    // A full map also skips further rows instead of stopping the statement, since a non-zero
    // answer would abort it.
    if (columnCount < 11 || packs.size() >= kMaxPacks)
        return 0;
    const std::string name = Column(texts, 0);
    if (packs.count(name) != 0)
        return 0;
    PresetPackShortInfo info;
    info.name = name;
    info.price = Column(texts, 1);
    info.basePrice = Column(texts, 2);
    info.isFree = Flag(texts, 3);
    info.isCurrentlyFree = Flag(texts, 4);
    info.presetCount = Number(texts, 5);
    info.iconsFolder = Column(texts, 6);
    info.productId = Number(texts, 7);
    info.baseline = Column(texts, 8);
    info.discount = Column(texts, 9);
    info.isNew = Flag(texts, 10);
    // localPresetCount is still 0 at this point; ReadLocalPresetCountRow sets it later.
    packs.emplace(name, std::move(info));
    return 0;
}

int ReadLocalPresetCountRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& packs = *static_cast<PackMap*>(user);
    if (columnCount < 2)
        return 0;
    // find is used rather than operator[], which would create an empty record for an unknown pack
    // name.
    const auto found = packs.find(Column(texts, 1));
    if (found != packs.end())
        found->second.localPresetCount = Number(texts, 0);
    return 0;
}

// Fills one record in place. A second row would overwrite the plain fields but add its parents to
// those already there, so the caller should pass a fresh record per pack.
int ReadPackInfoRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& info = *static_cast<PresetPackInfo*>(user);
    if (columnCount < 14)
        return 0;
    info.name = Column(texts, 0);
    info.description = Column(texts, 1);
    info.price = Column(texts, 2);
    info.basePrice = Column(texts, 3);
    info.isFree = Flag(texts, 4);
    info.presetCount = Number(texts, 5);
    info.iconsFolder = Column(texts, 6);
    info.productId = Number(texts, 7);
    info.baseline = Column(texts, 9);
    info.isCurrentlyFree = Flag(texts, 10);
    info.discount = Column(texts, 11);
    info.soundDesigner = Column(texts, 12);
    // Comes after productId is set, because the error log of a bad date names the pack by it.
    ReadIssueDate(info, Column(texts, 13));
    AppendPackParents(info.parents, Column(texts, 8));
    return 0;
}

int ReadStorePresetRow(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto& target = *static_cast<StorePresetRows*>(user);
    if (columnCount < 17 || target.rows.size() >= kMaxPresetRows)
        return 0;
    StoreResultListRow row;
    row.presetName = Column(texts, 1);
    row.typeName = Column(texts, 2);
    row.packName = Column(texts, 3);
    row.presetKeyId = Number(texts, 4);
    row.filePath = Column(texts, 5);
    row.soundDesignerName = Column(texts, 6);
    // Calling an empty std::function throws, so without a naming function the instrument name
    // stays empty.
    if (target.instrumentName)
        row.instrumentName = target.instrumentName(Number(texts, 11));
    target.rows.push_back(std::move(row));
    return 0;
}

std::vector<PackParent> ParsePackParents(const std::string& text)
{
    std::vector<PackParent> parents;
    for (const std::string& piece : SplitNonEmpty(text, ';')) {
        if (parents.size() >= kMaxParents)
            break;
        const std::vector<std::string> parts = SplitNonEmpty(piece, ',');
        // A piece made only of commas has no parts, and parts[0] below would be out of range.
        if (parts.empty())
            continue;
        PackParent parent;
        parent.productId = Database::ColumnToInt(parts[0].c_str());
        if (parts.size() >= 2)
            parent.name = parts[1];
        parents.push_back(std::move(parent));
    }
    return parents;
}

void AppendPackParents(std::vector<PackParent>& parents, const std::string& text)
{
    for (PackParent& parent : ParsePackParents(text)) {
        // The cap counts the parents already in the list, not just those of this text.
        if (parents.size() >= kMaxParents)
            break;
        parents.push_back(std::move(parent));
    }
    // The stable sort keeps parents of equal name in their order of arrival. Adding "12,Zed;34" to
    // a list holding (5, "Alpha") gives (34, ""), (5, "Alpha"), (12, "Zed"), as an empty name
    // sorts first.
    std::stable_sort(parents.begin(), parents.end(),
                     [](const PackParent& a, const PackParent& b) { return a.name < b.name; });
}

} // namespace Ondrel::JuceOndrelLib::StoreRowReaders
