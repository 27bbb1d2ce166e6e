/*
 * Holds parameter floats, byte blocks, GUI numbers and GUI texts in memory and moves them to and
 * from one XML file. SetPreferencesFolder builds the path that Load and Save work on, so it comes
 * before either. Load empties the stores and lets ReadEntries refill them; Save builds a fresh
 * document from them and writes it out. Both do their XML work inside CatchAndLog, so an exception
 * ends as a log line and false. Parameter entries sit in vectors, which keep order and duplicates,
 * GUI entries in maps with one value per name.
 */
#include "Params/Preferences.h"

#include "files/BoundedFile.h"
#include "log/CLog.h"
#include "mapping/CheckedConversion.h"
#include "files/PathUtils.h"
#include "xml/XMLUtils.h"
#include "xml/xml_tools.h"

#include <juce_core/juce_core.h>
#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <string_view>

namespace Ondrel::WrapperLib {

namespace {

constexpr const char* kCategory = "gui";
// The bad-data message has a category of its own (with its trailing blank).
constexpr const char* kDataCategory = "Preferences ";
// Save writes these tags and ReadEntries compares against them, so a renamed tag leaves entries of
// existing files unread. Floats and byte blocks share param; the attribute, value or data, tells
// them apart.
constexpr std::string_view kParamTag = "param";
constexpr std::string_view kGuiTag = "gui";
constexpr std::string_view kGuiStringTag = "guiStr";

CLog& Logger()
{
    return *CSingleton<CLog>::GetInstance();
}

std::string_view NameOf(const rapidxml::xml_node<char>& node)
{
    return {node.name(), node.name_size()};
}

std::string_view ValueOf(const rapidxml::xml_attribute<char>& attribute)
{
    return {attribute.value(), attribute.value_size()};
}

const rapidxml::xml_attribute<char>& RequireAttribute(const rapidxml::xml_node<char>& node, std::string_view name)
{
    const rapidxml::xml_attribute<char>* attribute = node.first_attribute(name.data(), name.size());
    // The dereference below relies on this call throwing for a null attribute. The exception
    // leaves ReadEntries and ends in Load's CatchAndLog, so one element without a required
    // attribute stops the whole reading.
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    return *attribute;
}

// Standard Base64 (RFC 4648, "=" padding). False on a bad text; the bytes
// decoded before the fault are kept.
bool DecodeBase64(std::string_view text, std::vector<uint8_t>& bytes)
{
    juce::MemoryOutputStream decoded;
    // The view may end in the middle of a longer buffer, while StringRef takes a zero-terminated
    // string, hence the copy.
    const std::string terminated(text);
    const bool ok = juce::Base64::convertFromBase64(decoded, juce::StringRef(terminated.c_str()));
    const auto* data = static_cast<const uint8_t*>(decoded.getData());
    bytes.assign(data, data + decoded.getDataSize());
    return ok;
}

std::string EncodeBase64(const std::vector<uint8_t>& bytes)
{
    return juce::Base64::toBase64(bytes.data(), bytes.size()).toStdString();
}

// Searches from the front and changes only the first match. Names can repeat, since ReadEntries
// appends without looking: with a=0.1 and a=0.2 stored, setting a to 0.5 leaves 0.5 and 0.2.
template <typename Entry, typename Value>
void SetFirstOrAppend(std::vector<Entry>& entries, const std::string& name, Value&& value)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.first == name;
    });
    if (found != entries.end())
        found->second = std::forward<Value>(value);
    else
        entries.emplace_back(name, std::forward<Value>(value));
}

void AddEntry(xml_tools::Document& document, rapidxml::xml_node<char>* root, std::string_view tag,
              std::string_view name, std::string_view valueName, std::string_view value)
{
    rapidxml::xml_node<char>* node = xml_tools::AddNode(document, tag, root);
    xml_tools::AddAttribute(document, node, "name", name);
    xml_tools::AddAttribute(document, node, valueName, value);
}

// Runs action; an exception is logged as failureText + path (and its text)
// and gives false. These lines carry no source prefix.
template <typename Action>
bool CatchAndLog(const char* failureText, const std::string& path, Action&& action)
{
    try {
        return action();
    } catch (const std::exception& e) {
        Logger().LogArgs(kCategory, CLog::kError, failureText, path, " : ", e.what());
    } catch (...) {
        Logger().LogArgs(kCategory, CLog::kError, failureText, path);
    }
    return false;
}

} // namespace

void Preferences::SetPreferencesFolder(const std::string& folder)
{
    const std::string parent = PathUtils::GetParentFolder(folder);
    // A bare relative name has the working folder as its parent, not the root.
    const bool inWorkingFolder =
        parent.empty() && (folder.empty() || (folder.front() != '/' && folder.front() != '\\'));
    // When the parent comes back empty, folder "b" gives "./tmp/plugin.pref.xml" and "/b" gives
    // "/tmp/plugin.pref.xml".
    mFilePath = (inWorkingFolder ? std::string(".") : parent) + "/tmp/" + kFileName;
}

void Preferences::SetParamValue(const std::string& name, float value)
{
    SetFirstOrAppend(mParamValues, name, value);
}

void Preferences::SetDataValue(const std::string& name, const void* bytes, size_t size)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Null bytes with a size of 4 store four zero bytes, not an empty block.
    std::vector<uint8_t> copy = first ? std::vector<uint8_t>(first, first + size) : std::vector<uint8_t>(size, 0);
    SetFirstOrAppend(mDataValues, name, std::move(copy));
}

// out is written only when the name is found, so a caller can put a default in it first.
bool Preferences::GetGuiValue(const std::string& name, float& out) const
{
    const auto found = mGuiValues.find(name);
    if (found == mGuiValues.end())
        return false;
    out = found->second;
    return true;
}

bool Preferences::GetGuiString(const std::string& name, std::string& out) const
{
    const auto found = mGuiStrings.find(name);
    if (found == mGuiStrings.end())
        return false;
    out = found->second;
    return true;
}

bool Preferences::Load()
{
    // Cleared before the file is looked at, so after a failed load no value from before remains.
    mParamValues.clear();
    mDataValues.clear();
    mGuiValues.clear();
    mGuiStrings.clear();

    // Only its existence here: a FIFO or an oversized file is refused, unread, by the reading below.
    if (BoundedFile::Check(mFilePath, kMaxFileBytes) == BoundedFile::Status::kMissing) {
        OLOG(kCategory, CLog::kNotice, " xml pref file not found : ", mFilePath);
        return false;
    }
    return CatchAndLog("[XML] Error on parse preferences file ", mFilePath, [&] {
        // rapidxml parses in place and its nodes point into the text, so document and buffer stay
        // alive in this scope until ReadEntries has copied what it needs into strings and byte
        // vectors.
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        std::string buffer;
        const rapidxml::xml_node<char>* root = xml_tools::ParseFileAndGetRootNode(mFilePath, document, buffer, false, kMaxFileBytes);
        if (root == nullptr) {
            Logger().LogArgs(kCategory, CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, "Load"},
                             " Error on opening preferences XML file : ", mFilePath);
            return false;
        }
        ReadEntries(*root);
        return true;
    });
}

// Goes through the root's children in file order. A repeated name adds another entry to the
// vectors, but in the maps the last one wins.
void Preferences::ReadEntries(const rapidxml::xml_node<char>& root)
{
    for (const rapidxml::xml_node<char>* child = root.first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(ValueOf(RequireAttribute(*child, "name")));
        // Tested before value is required: Save writes data elements without a value attribute,
        // and asking for one would throw.
        if (const rapidxml::xml_attribute<char>* data = child->first_attribute("data")) {
            std::vector<uint8_t> bytes;
            // Reported as part of Load, which this reading belongs to.
            if (!DecodeBase64(ValueOf(*data), bytes))
                Logger().LogArgs(kDataCategory, CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, "Load"},
                                 " Error while reading preference (bad data for data pref ", name, ")");
            mDataValues.emplace_back(name, std::move(bytes));
            continue;
        }
        const std::string value(ValueOf(RequireAttribute(*child, "value")));
        const std::string_view tag = NameOf(*child);
        if (tag == kGuiStringTag) {
            mGuiStrings[name] = value;
            continue;
        }
        // The file lies in a writable folder: a number must be finite and fit a float.
        const double wide = std::strtod(value.c_str(), nullptr);
        // Checked as a double because converting one beyond the float range is undefined: 1e39 is
        // refused here, as are inf and nan. Only this entry is dropped and the loop goes on,
        // unlike with a missing attribute.
        if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
            Logger().LogArgs(kDataCategory, CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, "Load"},
                             " Error while reading preference (bad value for ", name, ")");
            continue;
        }
        // A gui number of 1.7 is stored as it is. An element whose tag is neither param, gui nor
        // guiStr is passed over without a log line.
        const auto number = static_cast<float>(wide);
        // Parameter values are normalised, as in a host state: a value beyond
        // 0..1 would reach the engine and the host's state unchanged.
        if (tag == kParamTag)
            mParamValues.emplace_back(name, ClampedNormalised(number));
        else if (tag == kGuiTag)
            mGuiValues[name] = number;
    }
}

bool Preferences::Save() const
{
    return CatchAndLog("[XML] Error on write preferences file ", mFilePath, [&] {
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        rapidxml::xml_node<char>* root = xml_tools::AddDeclaration(document);
        if (root == nullptr) {
            Logger().LogArgs(kCategory, CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, "Save"},
                             " Error on opening XML document.");
            return false;
        }
        // std::to_string writes six decimals, so 0.1234567 is saved as 0.123457 and a reloaded
        // value can differ slightly from the one in memory.
        for (const auto& [name, value] : mParamValues)
            AddEntry(*document, root, kParamTag, name, "value", std::to_string(value));
        for (const auto& [name, value] : mGuiValues)
            AddEntry(*document, root, kGuiTag, name, "value", std::to_string(value));
        for (const auto& [name, text] : mGuiStrings)
            AddEntry(*document, root, kGuiStringTag, name, "value", text);
        for (const auto& [name, bytes] : mDataValues)
            AddEntry(*document, root, kParamTag, name, "data", EncodeBase64(bytes));

        // The folder is a working folder beside the resources: made on first use.
        std::error_code ignored;
        // The error_code overload reports a failure without throwing a filesystem_error, so the
        // write below is still tried and its reason is the one logged.
        std::filesystem::create_directories(std::filesystem::path(mFilePath).parent_path(), ignored);
        // The earlier file stays whole; the reason (a full disk, a refused folder) is the user's to mend.
        std::string reason;
        if (!xml_tools::SaveFile(mFilePath, document, &reason)) {
            Logger().LogArgs(kCategory, CLog::kError, LogDetail::SourceTag{__FILE__, __LINE__, "Save"},
                             " Failed to save preferences on file ", mFilePath, ": ", reason);
            return false;
        }
        return true;
    });
}

} // namespace Ondrel::WrapperLib
