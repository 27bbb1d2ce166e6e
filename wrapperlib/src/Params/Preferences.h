#pragma once

#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

// Small named values of one slot kept in an XML preference file: the values of
// the parameters saved in the preference file (by parameter name), their data
// values, and named GUI numbers and texts. Message thread only.
class Preferences {
public:
    using ParamEntry = std::pair<std::string, float>;
    using DataEntry = std::pair<std::string, std::vector<uint8_t>>;

    static constexpr const char* kFileName = "plugin.pref.xml";
    // A larger preference file is refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    Preferences() = default;
    virtual ~Preferences() = default;

    // The file is "tmp/plugin.pref.xml" beside the given folder (in its
    // parent): "/a/b" and "/a/b/" both give "/a/tmp/plugin.pref.xml".
    void SetPreferencesFolder(const std::string& folder);
    const std::string& GetFilePath() const { return mFilePath; }

    // Replaces the first entry of that name, or appends one.
    void SetParamValue(const std::string& name, float value);
    void SetDataValue(const std::string& name, const void* bytes, size_t size);

    bool GetGuiValue(const std::string& name, float& out) const;
    bool GetGuiString(const std::string& name, std::string& out) const;
    // Replaces the text entry of that name (kept until the next Save).
    void SetGuiString(const std::string& name, const std::string& text) { mGuiStrings[name] = text; }
    // Replaces the number entry of that name (kept until the next Save).
    void SetGuiValue(const std::string& name, float value) { mGuiValues[name] = value; }

    const std::vector<ParamEntry>& GetParamValues() const { return mParamValues; }
    const std::vector<DataEntry>& GetDataValues() const { return mDataValues; }

    // Empties the stores and reads the file. False (logged) when the file is
    // missing or unreadable; entries read before a faulty element stay.
    bool Load();
    // Writes every entry, replacing the file; creates its folder when missing.
    bool Save() const;

private:
    void ReadEntries(const rapidxml::xml_node<char>& root);

    std::vector<ParamEntry> mParamValues;
    std::vector<DataEntry> mDataValues;
    std::map<std::string, float> mGuiValues;
    std::map<std::string, std::string> mGuiStrings;
    std::string mFilePath;
};

} // namespace Ondrel::WrapperLib
