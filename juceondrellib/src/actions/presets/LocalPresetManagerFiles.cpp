// The preset folder of the local preset manager: listing, reading, writing
// and deleting its XML files.
#include "LocalPresetManager.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "files/Resources.h"
#include "text/StringUtils.h"
#include "actions/params/ParamValueText.h"
#include "xml/xml_tools.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace Ondrel::JuceOndrelLib {

namespace fs = boost::filesystem;

namespace {

// A folder listing stops after this many entries, matching or not.
constexpr std::size_t kMaxFolderEntries = 100000;

// prefix + stem of the regular files (links followed) of folder whose extension is exactly "." + extension.
void ListFiles(const fs::path& folder, const std::string& prefix, const std::string& extension,
               std::vector<std::string>& names)
{
    // Boost's extension() keeps the leading dot, so the setting "xml" has to become ".xml" before
    // the comparison. The match is case-sensitive: "Pad.XML" is not listed for "xml".
    const std::string wanted = "." + extension;
    // The error_code overloads keep a missing or unreadable folder from throwing: the iterator
    // then equals end and nothing is added.
    boost::system::error_code error;
    std::size_t visited = 0;
    // Two separate bounds apply: visited counts entries of this folder whether they match or not,
    // while names.size() also counts what earlier calls put into the same vector. ListFolder
    // passes one vector for the top level and its sub-folders, so kMaxPresetsPerList bounds the
    // whole list.
    for (fs::directory_iterator it(folder, error), end;
         !error && it != end && visited < kMaxFolderEntries && names.size() < LocalPresetManager::kMaxPresetsPerList;
         it.increment(error), ++visited) {
        const fs::path& path = it->path();
        // A second error_code, so that an entry that cannot be examined is passed over without
        // ending the loop through the iterator's own error.
        boost::system::error_code status;
        if (fs::is_regular_file(path, status) && path.extension().string() == wanted)
            names.push_back(prefix + path.stem().string());
    }
}

// Direct sub-folders only, in whatever order the file system gives them; ListFolder sorts the
// resulting names itself. A folder that cannot be opened gives an empty result.
std::vector<fs::path> SubFolders(const fs::path& folder)
{
    std::vector<fs::path> folders;
    boost::system::error_code error;
    std::size_t visited = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end && visited < kMaxFolderEntries;
         it.increment(error), ++visited) {
        boost::system::error_code status;
        if (fs::is_directory(it->path(), status))
            folders.push_back(it->path());
    }
    return folders;
}

const rapidxml::xml_attribute<char>* Attribute(const rapidxml::xml_node<char>* node, const char* name)
{
    return node->first_attribute(name);
}

std::string Value(const rapidxml::xml_attribute<char>* attribute)
{
    // Built from pointer and length, so the copy does not depend on a terminating zero inside the
    // parsed text.
    return {attribute->value(), attribute->value_size()};
}

} // namespace

// The order produced here fixes the preset indexes that the public methods take. Top-level names
// come first, then the "folder/name" entries. With Default, Air and Pad on top and Deep in the
// sub-folder Bass, the factory list is Default, Air, Pad, Bass/Deep.
std::vector<std::string> LocalPresetManager::ListFolder(const std::string& subFolder) const
{
    const fs::path folder = fs::path(mFolder) / subFolder;
    std::vector<std::string> names;
    ListFiles(folder, {}, mSettings.extension, names);
    // Directory iteration has no guaranteed order, so sorting is what makes indexes repeatable
    // between refreshes. It compares bytes: "Zed" comes before "air".
    std::sort(names.begin(), names.end());
    // The rotation moves "Default" to the front and keeps the others sorted: Air, Default, Pad
    // becomes Default, Air, Pad. It runs before sub-folder entries are added, so only a top-level
    // "Default" is moved.
    if (subFolder == kFactoryFolder)
        if (const auto found = std::find(names.begin(), names.end(), "Default"); found != names.end())
            std::rotate(names.begin(), found, found + 1);
    if (mSettings.showSubfolders) {
        // Remembers where the sub-folder entries start, so that the second sort leaves the
        // top-level part, with its leading "Default", untouched.
        const std::size_t topLevel = names.size();
        for (const fs::path& sub : SubFolders(folder))
            ListFiles(sub, sub.filename().string() + "/", mSettings.extension, names);
        std::sort(names.begin() + static_cast<std::ptrdiff_t>(topLevel), names.end());
    }
    return names;
}

// Rebuilds both lists from nothing, so an index obtained before this call may mean another preset
// afterwards. Without a "Factory" folder both lists stay empty, even if "User" exists.
void LocalPresetManager::RefreshPresetList()
{
    mFactory.clear();
    mUser.clear();
    boost::system::error_code error;
    if (!fs::exists(fs::path(mFolder) / kFactoryFolder, error))
        return;
    mFactory = ListFolder(kFactoryFolder);
    if (fs::exists(fs::path(mFolder) / kUserFolder, error))
        mUser = ListFolder(kUserFolder);
}

// Indexes run through the factory list and on into the user list: with 3 factory presets, index 4
// is mUser[1]. Success does not reset mErrorCode, so a caller that reports the code clears it
// first, as RemovePreset does.
std::string LocalPresetManager::GetPresetPathFromIdx(std::size_t index)
{
    if (index >= GetPresetCount()) {
        OLOG(kLogCategory, CLog::kError, "GetPresetPathFromIdx", " Preset idx out of bounds.");
        mErrorCode = 2;
        return {};
    }
    const bool factory = index < mFactory.size();
    const std::string& entry = factory ? mFactory[index] : mUser[index - mFactory.size()];
    // The extension is appended as text, which keeps dots within a name: "v1.2" becomes "v1.2.xml"
    // when the extension is "xml". A "Bass/Deep" entry leads into the sub-folder through its
    // slash.
    const fs::path path = fs::path(mFolder) / (factory ? kFactoryFolder : kUserFolder) / (entry + "." + mSettings.extension);
    boost::system::error_code error;
    // The lists are a snapshot of the disk, so a listed file may have gone since the last refresh.
    if (fs::is_regular_file(path, error))
        return path.string();
    mErrorCode = 4;
    return {};
}

std::string LocalPresetManager::GetPresetNameFromIdx(std::size_t index)
{
    if (index >= GetPresetCount()) {
        OLOG(kLogCategory, CLog::kError, "GetPresetNameFromIdx", " Preset idx out of bounds.");
        mErrorCode = 2;
        return {};
    }
    const std::string& entry = index < mFactory.size() ? mFactory[index] : mUser[index - mFactory.size()];
    const std::size_t slash = entry.find('/');
    // Removes the sub-folder part only when sub-folders are shown: "Bass/Deep" gives "Deep".
    return mSettings.showSubfolders && slash != std::string::npos ? entry.substr(slash + 1) : entry;
}

// The returned node belongs to document, and its text may point into buffer, so the caller has to
// keep both alive for as long as it uses the node. Exceptions from parsing are not caught here.
rapidxml::xml_node<char>* LocalPresetManager::OpenPreset(const std::string& path,
                                                         std::unique_ptr<rapidxml::xml_document<char>>& document,
                                                         std::string& buffer)
{
    // mErrorCode is left alone for an empty path, because GetPresetPathFromIdx has already stored
    // 2 or 4 as the more exact reason.
    if (path.empty()) {
        OLOG(kLogCategory, CLog::kError, "OpenPreset", " OpenPreset : specified path is empty.");
        return nullptr;
    }
    boost::system::error_code error;
    const auto size = fs::file_size(path, error);
    rapidxml::xml_node<char>* root = nullptr;
    // The size is tested first, so the && chain never hands an oversized file to the parser. A
    // file of exactly kMaxFileBytes still passes; a failed size query ends in code 3 like a
    // missing "rootnode".
    if (!error && size <= kMaxFileBytes && xml_tools::ParseFile(path, document, buffer, true))
        root = document->first_node("rootnode");
    if (root == nullptr) {
        OLOG(kLogCategory, CLog::kError, "OpenPreset", " Error on opening XML file (", path, ")");
        mErrorCode = 3;
    }
    return root;
}

// Works in two passes: the first compares the number of "param" nodes with "nb-params", the second
// copies ids and values. A mismatch is therefore found before a record is stored, but a failure in
// the second pass can leave earlier records in the vector.
bool LocalPresetManager::ReadRecords(rapidxml::xml_node<char>* root, const std::string& path,
                                     std::vector<Record>& records)
{
    const auto invalid = [this](const char* message) {
        OLOG(kLogCategory, CLog::kError, "IsPresetValid", message);
        return Fail(4);
    };
    const rapidxml::xml_node<char>* size = root->first_node("size");
    if (size == nullptr)
        return invalid(" Invalid preset : no size node found.");
    const auto* count = Attribute(size, "nb-params");
    if (count == nullptr)
        return invalid(" Invalid preset : invalid size node format.");
    const long long declared = StringUtils::ToIntLikeAtoi(Value(count));
    long long found = 0;
    for (const auto* param = root->first_node("param"); param != nullptr; param = param->next_sibling("param"))
        ++found;
    if (found != declared)
        return invalid(" Invalid preset : inconsistent nb of param between size node and param nodes.");

    long long position = 0;
    for (const auto* param = root->first_node("param"); param != nullptr;
         param = param->next_sibling("param"), ++position) {
        if (position >= declared) {
            OLOG(kLogCategory, CLog::kError, "LoadPreset", " Error while reading preset ", path);
            return Fail(5);
        }
        const auto* id = Attribute(param, "id");
        const auto* value = Attribute(param, "value");
        if (value == nullptr)
            return false;
        // Without an "id" the node's position in the file serves as its index, so the third such
        // node gets index 2. Indexes are not checked against the entry list here; ApplyRecords
        // does that.
        records.push_back({id != nullptr ? StringUtils::ToIntLikeAtoi(Value(id)) : position, Value(value)});
    }
    return true;
}

void LocalPresetManager::ApplyRecord(const Record& record, std::size_t position)
{
    // ApplyRecords has already checked that the index is not negative and lies within mEntries;
    // this method relies on it.
    const uint32_t id = mEntries[static_cast<std::size_t>(record.index)].paramId;
    DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller == nullptr)
        return;
    if (!controller->IsDataParam()) {
        // strtod's reading: leading blanks skipped, stopped at the first character that cannot continue.
        const double read = std::strtod(record.value.c_str(), nullptr);
        // NaN is handled before the result is used because clamp would let it through. "1.7"
        // becomes 1, "-3" becomes 0, and text that is no number reads as 0.
        controller->SetValue(true, std::isnan(read) ? 0.0f : static_cast<float>(std::clamp(read, 0.0, 1.0)));
        return;
    }
    // Sample paths are tested after IsDataParam, as a special kind of data: their value is path
    // text, resolved with the samples root, whereas other data is Base64.
    if (controller->IsSamplePath()) {
        const std::string path = ParamValueText::RestoredSamplePath(record.value, mSamplesRoot);
        controller->SetData(path.data(), static_cast<int32_t>(path.size()), true);
        return;
    }
    std::vector<char> bytes;
    if (!ParamValueText::FromBase64(record.value, controller->GetDataSize(), bytes))
        OLOG(kLogCategory, CLog::kError, "LoadPreset", " Error while reading preset (bad data for param index ",
             position, " - name ", controller->GetName(), ")");
    controller->SetData(bytes.data(), static_cast<int32_t>(bytes.size()), true);
}

void LocalPresetManager::ApplyRecords(const std::vector<Record>& records)
{
    for (std::size_t position = 0; position < records.size(); ++position) {
        const Record& record = records[position];
        // The index comes from the file, so one that fits no entry is skipped and the load goes
        // on. With 5 entries, -1 and 5 are both passed over.
        if (record.index >= 0 && static_cast<std::size_t>(record.index) < mEntries.size())
            ApplyRecord(record, position);
    }
    // The entries beyond the file's count go back to their defaults.
    for (std::size_t i = records.size(); i < mEntries.size(); ++i)
        if (DeclarativeUI::IParameterController* controller = FindParameterController(mEntries[i].paramId))
            if (!controller->IsDataParam())
                controller->SetValue(true, controller->GetDefaultValue());
    // The entry list serves one load. Until it is built again, further records would find no entry
    // and be skipped.
    mEntries.clear();
}

// Writes the entries chosen in mEntries, in the layout that ReadRecords expects. Exceptions are
// turned into an error code here, so a caller sees a result and not a throw.
bool LocalPresetManager::WriteFile(const std::string& path)
{
    try {
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        rapidxml::xml_node<char>* root = xml_tools::AddDeclaration(document);
        if (root == nullptr) {
            OLOG(kLogCategory, CLog::kError, "SavePreset", " Error on creating XML document.");
            return Fail(7);
        }
        auto* protection = xml_tools::AddNode(*document, "protection", root);
        // This flag, not the folder the file lies in, is what IsFactory reads when RemovePreset
        // decides whether the file may be deleted.
        xml_tools::AddAttribute(*document, protection, "flag", kUserFolder);
        // Entries left out of the save are not counted, because ReadRecords refuses a file whose
        // "nb-params" differs from its number of "param" nodes.
        const auto included = std::count_if(mEntries.begin(), mEntries.end(), [](const ParamEntry& e) { return e.include; });
        xml_tools::AddAttribute(*document, xml_tools::AddNode(*document, "size", root), "nb-params",
                                std::to_string(included));
        for (std::size_t position = 0; position < mEntries.size(); ++position) {
            if (!mEntries[position].include)
                continue;
            const DeclarativeUI::IParameterController* controller = FindParameterController(mEntries[position].paramId);
            if (controller == nullptr)
                continue;
            auto* param = xml_tools::AddNode(*document, "param", root);
            if (mSettings.verboseSave) {
                xml_tools::AddAttribute(*document, param, "param-name", controller->GetName());
                if (!controller->IsDataParam())
                    xml_tools::AddAttribute(*document, param, "mapped-value", ParamValueText::MappedValue(*controller));
            }
            // The id is the position in the full entry list, not a running number of the nodes
            // written. With the second of three entries left out, the ids are 0 and 2, and a load
            // still finds the right parameters.
            xml_tools::AddAttribute(*document, param, "id", std::to_string(position));
            std::string value;
            // The sample path test has to come first: such a parameter also counts as data in
            // ApplyRecord, and Base64 would not be read back as a path there.
            if (controller->IsSamplePath())
                value = ParamValueText::StoredSamplePath(controller->GetValueAsString(), mSamplesRoot, false);
            else if (controller->IsDataParam())
                value = ParamValueText::ToBase64(controller->GetData());
            else
                value = ParamValueText::Fixed(controller->GetValue());
            xml_tools::AddAttribute(*document, param, "value", value);
        }
        if (!xml_tools::SaveFile(path, document)) {
            OLOG(kLogCategory, CLog::kError, "SavePreset", " Failed to save preset ", path);
            return Fail(7);
        }
        return true;
    } catch (const std::exception& error) {
        OLOG(kLogCategory, CLog::kError, "SavePreset", "[XML] Error on write preset file ", path, " : ", error.what());
    } catch (...) {
        OLOG(kLogCategory, CLog::kError, "SavePreset", "[XML] Error on write preset file ", path);
    }
    // Reached only from the two handlers: code 9 marks an exception, while 7 marks a document or
    // file that could not be made.
    return Fail(9);
}

// A missing node, a missing flag or an unknown text counts as a user preset; only the exact text
// "Factory" protects the file.
bool LocalPresetManager::IsFactory(rapidxml::xml_node<char>* root)
{
    const auto* protection = root->first_node("protection");
    const auto* flag = protection == nullptr ? nullptr : Attribute(protection, "flag");
    if (flag == nullptr)
        return false;
    const std::string text = Value(flag);
    if (text == kFactoryFolder)
        return true;
    if (text != kUserFolder)
        OLOG(kLogCategory, CLog::kError, "IsFactory", " Unkonwn protection flag. Set to User by default");
    return false;
}

bool LocalPresetManager::RemovePreset(std::size_t index)
{
    // The steps below only ever set a code, so an old failure would otherwise survive a successful
    // removal.
    mErrorCode = 0;
    // A bad index is not tested here: it yields an empty path, which OpenPreset refuses while the
    // stored code 2 or 4 remains.
    const std::string path = GetPresetPathFromIdx(index);
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    std::string buffer;
    rapidxml::xml_node<char>* root = OpenPreset(path, document, buffer);
    if (root == nullptr)
        return false;
    if (IsFactory(root))
        return Fail(10);
    std::string found;
    if (!CSingleton<Resources>::GetInstance()->FindFile(path, found, false, true))
        return false;
    boost::system::error_code error;
    fs::remove(found, error);
    // Brings the lists back in line with the disk; user presets behind a deleted one move down by
    // one index.
    RefreshPresetList();
    return true;
}

} // namespace Ondrel::JuceOndrelLib
