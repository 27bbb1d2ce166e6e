/*
 * Learns from an actions file which preset entries refer to sample files, then uses that
 * description to let the files travel with presets. Export and hardware conversion list source and
 * archive paths and rewrite references where the file moves; import gives carried files a
 * destination and lets the references follow. A slot is one index shared by the parallel lists of
 * parameter names and export sub-folders. No sample is copied here: the functions only edit the
 * preset's text entries and the file lists, and look at the disk to settle collisions.
 */
#include "Actions/SampleExportHelper.h"

#include "Actions/ActionFileParsingHelper.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/data/PresetData.h"
#include "files/Resources.h"
#include "Samples/ISamplesManager.h"
#include "Samples/SamplePaths.h"
#include "text/StringUtils.h"
#include "xml/XMLAttributeCursor.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"
#include "files/BoundedFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace Ondrel::WrapperLib {
namespace fs = std::filesystem;
using JuceOndrelLib::ISamplesManager;
using JuceOndrelLib::SamplePaths::Join;
using JuceOndrelLib::SamplePaths::LexicallyNormal;

namespace {

// Include chains of actions files stop here (a file may name itself).
constexpr int kMaxIncludeDepth = 8;
// Numbered names tried for one colliding import before it is given up.
constexpr int kMaxNumberedNames = 10000;

// Gives "Factory" for "Factory/Keys/a.wav", and the root "/" for an absolute path, which therefore
// does not pass for factory content.
std::string FirstElement(const std::string& path)
{
    const fs::path parts(path);
    return parts.empty() ? std::string() : parts.begin()->string();
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

// "User" (or "Factory"), the slot's export sub-folder (none when empty), the bank and the file name.
std::string BankPath(const std::string& top, const SampleExportHelper& helper, size_t slot, const std::string& bank,
                     const std::string& fileName)
{
    // A sub-folder list shorter than the parameter list is accepted; the slots beyond its end
    // count as having none.
    const std::string subfolder = slot < helper.mExportSubfolders.size() ? helper.mExportSubfolders[slot] : "";
    return Join(Join(Join(top, subfolder), bank), fileName);
}

// The text a preset keeps for a sample path. The last argument is the folder index, the same field
// that SamplesManager sets when it stores a reference.
std::string StoredReference(const std::string& path)
{
    return ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(path, 0, 0));
}

// The path of a sample slot's reference in the preset, null when the preset has none.
std::string* ReferenceOf(PresetData& preset, const std::string& key)
{
    const auto found = preset.textParameters.find(key);
    // The pointer leads into the preset itself: callers assign through it to rewrite the reference
    // in place.
    return found == preset.textParameters.end() ? nullptr : &found->second;
}

// Whole entries are compared, with case: a list holding ".wav" does not match the extension of
// "Kick.WAV".
bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The expected length is passed as the size limit of the read, so no more than that is needed to
// decide. A status other than kRead counts as different content.
bool HoldsBytes(const std::string& path, const std::string& bytes)
{
    std::string content;
    return BoundedFile::Read(path, bytes.size(), content) == BoundedFile::Status::kRead && content == bytes;
}

// File types for which a file already on disk wins over a carried one, even with other content:
// the import then drops the carried entry instead of numbering it. The comparison has case, so
// "Kick.WAV" goes on to the numbering.
bool KeepsExistingFile(const std::string& path)
{
    const std::string extension = fs::path(path).extension().string();
    return extension == ".wav" || extension == ".odla" || extension == ".odlx" || extension == ".sfz";
}

// Whether a destination stays below the samples root.
bool StaysBelowRoot(const std::string& destination, const std::string& root)
{
    // A NUL is refused because system calls end a path there, so the name checked and the name
    // opened would differ. The root itself is refused because a destination has to name something
    // below it.
    return destination.find('\0') == std::string::npos &&
           JuceOndrelLib::SamplePaths::IsInside(destination, root) &&
           LexicallyNormal(destination) != LexicallyNormal(root);
}

// Walks the children of one actions file in document order and calls itself for includes. A
// "samplesmanager" node replaces whatever was found before, while an include is followed only as
// long as there is no result. So a direct node after an include overrides it, and an include after
// a direct node is not opened.
std::optional<SampleExportHelper> FromXML(const std::string& file, const rapidxml::xml_node<char>* root,
                                          JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrument,
                                          int depth)
{
    // Constants come first, since the values read from the children below are expanded through the
    // same shared object.
    ActionFileParsingHelper::ParseActionConstants(root, shared, fs::path(file).parent_path().string());
    std::optional<SampleExportHelper> result;
    // This description keeps parameter names, so the mapper returns its argument; unlike the one
    // in SamplesManager it does not reject unknown names.
    const std::function<std::string(const std::string&)> sameName = [](const std::string& name) { return name; };
    const std::string fullName = InstrumentCatalogue::GetFullName(instrument, true);
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        const_cast<rapidxml::xml_node<char>*>(root), shared, "",
        [&](rapidxml::xml_node<char>* child) {
            const std::string tag(child->name(), child->name_size());
            if (tag == "samplesmanager") {
                const auto contents =
                    SampleExportHelper::GetAllParametersAndExtensions<std::string>(*child, shared, sameName, fullName);
                // Filled by position: the order must follow the members of SampleExportHelper.
                // Five neighbours share one type, so a swap would still compile. The accepted
                // extensions are not carried over.
                result = SampleExportHelper{contents.mSampleParams,      contents.mProcessorParams,
                                            contents.mIgnoreExportExt,   contents.mIgnoreExportFolders,
                                            contents.mExportSubfolders, contents.mRootFolder,
                                            contents.mFullInAppExport};
                return;
            }
            if (tag != "xmlfile_actions" || result)
                return;
            const rapidxml::xml_attribute<char>* attribute = child->first_attribute("filename");
            XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, "filename",
                                              "wrapperlib/src/actions/SampleExportHelper");
            const std::string name(attribute->value(), attribute->value_size());
            std::string path;
            // The first file has depth 0, so files down to depth 8 are read, and an include found
            // in one at depth 8 is logged and passed over like a name that can't be found. The
            // walk then goes on with the next child.
            if (depth >= kMaxIncludeDepth ||
                !CSingleton<Ondrel::Resources>::GetInstance()->FindFile(name, path, false, true)) {
                OLOG("description", CLog::kError, "[XML] Could not get file: " + name);
                return;
            }
            // Both must outlive the recursive call, because rapidxml nodes point into the text
            // they were parsed from.
            auto document = std::make_unique<xml_tools::Document>();
            std::string buffer;
            const xml_tools::Node* included = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
            xml_tools::CheckMandatoryNode(included, __FILE__, __LINE__, "rootnode", "");
            result = FromXML(path, included, shared, instrument, depth + 1);
        },
        0);
    return result;
}

} // namespace

// Attributes are read before children. Each "sample" child appends exactly one entry to the
// sample, processor and sub-folder lists, so index n means the same slot in all three; the code
// that looks up slots depends on this.
template <class T>
SampleNodeContents<T> SampleExportHelper::GetAllParametersAndExtensions(
    rapidxml::xml_node<char>& node, JuceOndrelLib::DeclarativeUI::SShared& shared,
    const std::function<T(const std::string&)>& mapper, const std::string& instrumentFullName)
{
    SampleNodeContents<T> contents;
    contents.mRootFolder = ISamplesManager::GetDefaultSamplesFolder(instrumentFullName);
    for (const auto& attribute : XMLUtils::FindAttribute(node, "", 0)) {
        const std::string name = XMLUtils::AttributeName(attribute);
        const std::string value = XMLUtils::AttributeValue(attribute);
        if (name == "extension") {
            contents.mExtensions.clear();
            // The split comes before the expansion, so a constant whose value holds a semicolon
            // still gives a single extension.
            for (const std::string& piece : StringUtils::SplitKeepingEmptyPieces(value, ';'))
                contents.mExtensions.push_back(shared.ReplaceConstants(piece));
        } else if (name == "ignore-export-ext") {
            // Empty pieces stay in the list: ".mp3;" also lists the empty extension, which matches
            // files that have none.
            contents.mIgnoreExportExt = StringUtils::SplitKeepingEmptyPieces(value, ';');
        } else if (name == "ignore-export-folders") {
            contents.mIgnoreExportFolders = StringUtils::SplitKeepingEmptyPieces(value, ';');
        } else if (name == "full-inapp-export") {
            // Text that does not start with a number reads as 0 and leaves the flag off; "1" or
            // "2" turns it on.
            contents.mFullInAppExport = std::strtol(value.c_str(), nullptr, 10) > 0;
        }
    }
    // SamplesManager accepts listed extensions only, so an empty list would turn down every file
    // it finds through its folders.
    if (contents.mExtensions.empty())
        contents.mExtensions = {".wav"};
    JuceOndrelLib::DeclarativeUI::UIBuilderUtils::ForEachChildNode(
        &node, shared, "",
        [&](rapidxml::xml_node<char>* child) {
            const std::string tag(child->name(), child->name_size());
            if (tag != "sample")
                throw CException("[SAMPLES MANAGER] unknown tag name " + tag, __FILE__, __LINE__);
            const rapidxml::xml_attribute<char>* param = child->first_attribute("param");
            const rapidxml::xml_attribute<char>* processor = child->first_attribute("processor_param");
            if (param == nullptr || processor == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for sample and/or processor path " + tag,
                                 __FILE__, __LINE__);
            contents.mSampleParams.push_back(mapper(shared.ReplaceConstants(XMLUtils::AttributeValue(*param))));
            contents.mProcessorParams.push_back(
                mapper(shared.ReplaceConstants(XMLUtils::AttributeValue(*processor))));
            const rapidxml::xml_attribute<char>* subfolder = child->first_attribute("export-subfolder");
            // An entry is added even without the attribute; leaving it out would shift the
            // sub-folders of the later slots.
            contents.mExportSubfolders.push_back(
                subfolder == nullptr ? std::string() : shared.ReplaceConstants(XMLUtils::AttributeValue(*subfolder)));
        },
        0);
    return contents;
}

// The template's body is in a source file, so other sources can link to these two forms only: ids
// for SamplesManager, names for the description built above. A further type needs its own line
// here.
template SampleNodeContents<unsigned> SampleExportHelper::GetAllParametersAndExtensions<unsigned>(
    rapidxml::xml_node<char>&, JuceOndrelLib::DeclarativeUI::SShared&,
    const std::function<unsigned(const std::string&)>&, const std::string&);
template SampleNodeContents<std::string> SampleExportHelper::GetAllParametersAndExtensions<std::string>(
    rapidxml::xml_node<char>&, JuceOndrelLib::DeclarativeUI::SShared&,
    const std::function<std::string(const std::string&)>&, const std::string&);

std::optional<SampleExportHelper> SampleExportHelper::GetSampleExportHelperFromXML(
    const std::string& file, const void* rootNode, JuceOndrelLib::DeclarativeUI::SShared& shared, uint32_t instrument)
{
    if (rootNode == nullptr)
        return std::nullopt;
    // The pointer must really be a rapidxml node of char, as the cast checks nothing.
    return FromXML(file, static_cast<const rapidxml::xml_node<char>*>(rootNode), shared, instrument, 0);
}

// Goes slot by slot. A slot without a reference, with an empty path or with an ignored file is
// passed over with its text unchanged; for the others the reference and the file entry are written
// together, so the preset names the place its file gets in the archive.
void ExportPresetSamples(PresetData& preset, std::vector<FileToExport>& files, const SampleExportHelper& helper,
                         const std::string& prefix, bool inApp)
{
    const std::string& bank = preset.id.bank;
    for (size_t slot = 0; slot < helper.mSampleParamNames.size(); ++slot) {
        std::string* stored = ReferenceOf(preset, prefix + helper.mSampleParamNames[slot]);
        if (stored == nullptr)
            continue;
        const std::string text = GetAudioSamplePath(ISamplesManager::DeserializeAudioSample(*stored));
        const bool ignoredExt = Contains(helper.mIgnoreExportExt, fs::path(text).extension().string());
        const bool factoryHit = text.find("Factory/" + bank) != std::string::npos;
        // Outside the app an ignored extension settles it. In the app it is overruled by a full
        // export or by a path containing "Factory/" and the bank: with ".wav" ignored and bank
        // Keys, "Factory/Keys/a.wav" passes this test in the app and is skipped otherwise.
        const bool skip = inApp ? ignoredExt && !factoryHit && !helper.mFullInAppExport : ignoredExt;
        if (text.empty() || skip)
            continue;
        std::string source = text;
        std::string base;
        // An absolute path is its own source, keeps an empty base and is not tested against the
        // ignored folders.
        if (text.front() != '/') {
            // Entries match anywhere in the path, not just as whole folder names: "Loops" also
            // matches "User/MyLoops/a.wav".
            bool ignoredFolder = std::any_of(helper.mIgnoreExportFolders.begin(), helper.mIgnoreExportFolders.end(),
                                             [&](const std::string& entry) { return text.find(entry) != std::string::npos; });
            if (inApp)
                ignoredFolder = ignoredFolder && !helper.mFullInAppExport && !factoryHit;
            if (ignoredFolder)
                continue;
            base = helper.mRootFolder;
            source = Join(helper.mRootFolder, text);
        }
        // Factory paths stay as they are, the rest are gathered under the preset's bank. With bank
        // New and no sub-folder, both "User/Old/a.wav" and "/tmp/a.wav" become "User/New/a.wav".
        const std::string destination =
            FirstElement(text) == "Factory" ? text : BankPath("User", helper, slot, bank, FileName(text));
        *stored = StoredReference(destination);
        files.push_back({source, destination, base});
    }
}

// Each slot is matched to a carried file by path, and that file is then placed, dropped or
// refused. A placed entry changes from an archive path to a full path below the root, so its path
// must not be read as relative afterwards.
void ImportPresetSamples(PresetData& preset, std::vector<FileToImport>& files, const SampleExportHelper& helper,
                         const std::string& prefix)
{
    const std::string& root = helper.mRootFolder;
    for (size_t slot = 0; slot < helper.mSampleParamNames.size(); ++slot) {
        std::string* stored = ReferenceOf(preset, prefix + helper.mSampleParamNames[slot]);
        if (stored == nullptr)
            continue;
        // Both sides are normalised before comparing, so "User/./a.wav" in the preset finds
        // "User/a.wav" in the archive.
        const std::string normal = LexicallyNormal(GetAudioSamplePath(ISamplesManager::DeserializeAudioSample(*stored)));
        if (normal.empty())
            continue;
        const auto entry = std::find_if(files.begin(), files.end(), [&](const FileToImport& file) {
            return !file.refused && LexicallyNormal(file.path) == normal;
        });
        // The archive carries nothing for this reference, which stays as it is.
        if (entry == files.end())
            continue;
        // Archive paths and bank names come from outside: nothing lands above
        // the root, and a refused file stays listed so that the import reports it.
        const auto refuse = [&]() {
            OLOG("preset", CLog::kError, "Couldn't import additional file: " + entry->path);
            entry->refused = true;
        };
        // The destination is below the samples root, which the import checks again.
        const auto place = [&](const std::string& destination) {
            entry->path = destination;
            entry->root = root;
        };
        std::string destination = Join(root, entry->path);
        if (!StaysBelowRoot(destination, root)) {
            refuse();
            continue;
        }
        std::error_code error;
        if (!fs::exists(destination, error)) {
            // The name is free. Factory content keeps its archive path, while other files move to
            // the folder of the preset's bank, unless they are there already and need no new
            // reference.
            if (FirstElement(entry->path) == "Factory") {
                place(destination);
                continue;
            }
            const std::string relative = BankPath(preset.id.isFactory ? "Factory" : "User", helper, slot,
                                                  preset.id.bank, FileName(entry->path));
            if (fs::path(relative) == fs::path(entry->path)) {
                place(destination);
                continue;
            }
            destination = Join(root, relative);
            // The new path is built from the bank name, which is imported text as well, so the
            // first check does not cover it.
            if (!StaysBelowRoot(destination, root)) {
                refuse();
                continue;
            }
            *stored = StoredReference(relative);
            if (!fs::exists(destination, error)) {
                place(destination);
                continue;
            }
            // From here on the entry holds the bank path relative to the root, and destination the
            // same place in full; the numbering below has to treat both alike.
            entry->path = relative;
        }
        // The name is taken, but the existing file can serve: it holds the same bytes, or its type
        // is one that is kept. The reference already points to it. Erasing invalidates the
        // iterator, so the slot must end here.
        if (HoldsBytes(destination, entry->data) || (fs::is_regular_file(destination, error) && KeepsExistingFile(destination))) {
            files.erase(entry);
            continue;
        }
        int n = 1;
        std::string candidate = MakeNumberedFileName(destination, n);
        // Stops at the first free name or the first file with the same bytes. If Kick.bin and
        // Kick_1.bin are taken by other content, the result is Kick_2.bin.
        while (fs::exists(candidate, error) && !HoldsBytes(candidate, entry->data) && n < kMaxNumberedNames)
            candidate = MakeNumberedFileName(destination, ++n);
        // Reaching the limit counts as failure whatever that last name holds, so 9999 is the
        // highest number in use.
        if (n >= kMaxNumberedNames) {
            refuse();
            continue;
        }
        // The same number goes on the relative path, so joining it to the root gives the candidate
        // just tested.
        entry->path = MakeNumberedFileName(entry->path, n);
        *stored = StoredReference(entry->path);
        // The loop leaves an existing candidate only when its bytes are equal, so the carried copy
        // is not needed.
        if (fs::exists(candidate, error))
            files.erase(entry);
        else
            place(Join(root, entry->path));
    }
}

// Relative references keep their path and text. Absolute ones move to "User", the bank and the
// file name, without the export sub-folder, and their reference is rewritten to match.
void ConvertPresetSamplesForHardware(PresetData& preset, std::vector<FileToExport>& files,
                                     const SampleExportHelper& helper, const std::string& prefix)
{
    const std::string base = JuceOndrelLib::SamplePaths::WeaklyCanonical(helper.mRootFolder);
    for (size_t slot = 0; slot < helper.mSampleParamNames.size(); ++slot) {
        std::string* stored = ReferenceOf(preset, prefix + helper.mSampleParamNames[slot]);
        if (stored == nullptr)
            continue;
        const std::string text = GetAudioSamplePath(ISamplesManager::DeserializeAudioSample(*stored));
        if (text.empty() || Contains(helper.mIgnoreExportExt, fs::path(text).extension().string()))
            continue;
        FileToExport file;
        if (text.front() == '/') {
            file = {text, Join(Join("User", preset.id.bank), FileName(text)), base};
            *stored = StoredReference(file.archivePath);
        } else {
            file = {Join(base, text), text, base};
        }
        // Several slots may use one file. All three fields are compared, so the same source under
        // another archive path is still listed.
        const bool listed = std::any_of(files.begin(), files.end(), [&](const FileToExport& other) {
            return other.sourcePath == file.sourcePath && other.archivePath == file.archivePath &&
                   other.label == file.label;
        });
        if (!listed)
            files.push_back(std::move(file));
    }
}

std::string MakeNumberedFileName(const std::string& path, int n)
{
    // Only the last extension is split off: "a/Kick.v2.wav" with 3 gives "a/Kick.v2_3.wav", and
    // "a/Kick" gives "a/Kick_3".
    const std::string extension = fs::path(path).extension().string();
    return path.substr(0, path.size() - extension.size()) + "_" + std::to_string(n) + extension;
}

} // namespace Ondrel::WrapperLib
