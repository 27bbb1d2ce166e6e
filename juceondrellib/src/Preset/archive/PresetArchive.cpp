#include "PresetArchive.h"

#include <istream>
#include <limits>
#include <ostream>

#include "PresetArchiveError.h"
#include "Preset/data/PresetDataParseHelper.h"
#include "PresetTextIArchive.h"
#include "PresetTextOArchive.h"

namespace Ondrel {
namespace {

template <typename Record>
std::string WriteObject(Record& record, PresetArchiveClass cls)
{
    std::string text;
    PresetTextOArchive archive(text);
    archive.Object(cls, Record::kClassVersion, [&](unsigned version) { record.Serialize(archive, version); });
    archive.Finish();
    return text;
}

template <typename Record>
Record ReadObject(std::string_view text, PresetArchiveClass cls, size_t* consumed = nullptr,
                  const PresetTextIArchive::Limits& limits = PresetTextIArchive::kRecordLimits)
{
    PresetTextIArchive archive(text, limits);
    Record record;
    archive.Object(cls, 0, [&](unsigned version) { record.Serialize(archive, version); });
    if (consumed != nullptr)
        *consumed = archive.Consumed();
    return record;
}

// A list of carried files: the list's class information, the count, item
// version 1, then the records (class information at the first one).
template <typename Archive>
void FilesBody(Archive& archive, std::vector<FileToImport>& files)
{
    archive.List(PresetArchiveClass::FileToImportList, files, FileToImport::kClassVersion, [&](FileToImport& file) {
        archive.Object(PresetArchiveClass::FileToImport, FileToImport::kClassVersion,
                       [&](unsigned version) { file.Serialize(archive, version); });
    });
}

} // namespace

std::string PresetArchive::Write(PresetData& record)
{
    return WriteObject(record, PresetArchiveClass::PresetData);
}

std::string PresetArchive::Write(PresetDataFactoryModified& record)
{
    return WriteObject(record, PresetArchiveClass::PresetDataFactoryModified);
}

void PresetArchive::Write(PresetData& record, std::ostream& out)
{
    const std::string text = Write(record);
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
        throw PresetArchiveError("output stream error");
}

std::string PresetArchive::Write(std::vector<FileToImport>& files)
{
    std::string text;
    PresetTextOArchive archive(text);
    FilesBody(archive, files);
    archive.Finish();
    return text;
}

std::vector<FileToImport> PresetArchive::ReadFiles(std::string_view text, size_t* consumed)
{
    // Carried files are bytes of their own size, each up to a sample's
    // bound; the list's texts are real bytes of the input, so the memory
    // bound grows with it.
    const PresetTextIArchive::Limits limits{std::numeric_limits<size_t>::max(), kMaxCarriedFileBytes,
                                            PresetTextIArchive::kMaxMemoryBytes + text.size()};
    PresetTextIArchive archive(text, limits);
    std::vector<FileToImport> files;
    FilesBody(archive, files);
    if (consumed != nullptr)
        *consumed = archive.Consumed();
    return files;
}

PresetData PresetArchive::Read(std::string_view text, size_t* consumed)
{
    return ReadObject<PresetData>(text, PresetArchiveClass::PresetData, consumed);
}

PresetData PresetArchive::ReadLeading(std::string_view text, size_t* consumed)
{
    // The record's own texts, lists and memory keep their bounds; only the
    // bytes after it may exceed a record's.
    PresetTextIArchive::Limits limits = PresetTextIArchive::kRecordLimits;
    limits.inputBytes = std::numeric_limits<size_t>::max();
    return ReadObject<PresetData>(text, PresetArchiveClass::PresetData, consumed, limits);
}

PresetData PresetArchive::Read(std::istream& in)
{
    // Read in parts up to one byte beyond the limit, which is enough to refuse it.
    std::string text;
    char part[65536];
    while (text.size() <= PresetTextIArchive::kMaxInputBytes && in.read(part, sizeof part).gcount() > 0)
        text.append(part, static_cast<size_t>(in.gcount()));
    return Read(text);
}

PresetDataId PresetArchive::ReadIdentity(std::string_view text)
{
    // The stored class is PresetData: the helper reads its layout.
    return ReadObject<PresetDataParseHelper>(text, PresetArchiveClass::PresetData).id;
}

PresetDataFactoryModified PresetArchive::ReadFactoryModified(std::string_view text)
{
    return ReadObject<PresetDataFactoryModified>(text, PresetArchiveClass::PresetDataFactoryModified);
}

bool PresetArchive::TryRead(std::string_view text, PresetData& record, std::string& error)
{
    try {
        record = Read(text);
        return true;
    } catch (const std::exception& failure) {
        error = failure.what();
        return false;
    }
}

} // namespace Ondrel
