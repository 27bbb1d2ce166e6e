#pragma once

#include "Json/JsonFile.h"
#include "Json/TagJson.h"

#include <map>
#include <string>

namespace Ondrel::JuceOndrelLib {

// One of the seven tags, loaded from its file "Shared/Tags/<name>.json"
// below the data root for one operation: the file is the lasting truth, its
// Tags_V2 row and its Preset_Tags_V2 rows follow it.
class TagFile : public JsonFile<JsonData::Tag> {
public:
    // Loads (or repairs) the tag and writes its Tags_V2 row; throws CException
    // for a name that is not one of the seven.
    TagFile(const std::string& name, IPresetRecords& controller);

    // Adds the preset file unless the tag holds it already; the first preset
    // of a tag hidden from the menu brings it into the menu.
    void AddPreset(const std::string& path);
    void RemovePreset(const std::string& path);
    // Drops the entries whose file is gone and rewrites the tag's link rows;
    // true when they were written.
    bool CheckPresets() override;
    // Rewrites the tag's link rows from its entries (those with a row); true
    // when they were written.
    bool WritePresetLinks();
    void Save(bool checkPresets) override;

    const std::string& GetTagKey() const { return tagKey; }
    // The file of a tag below the data root.
    static std::string PathOf(const std::string& dataRoot, const std::string& name);
    // The folder of the tag files below a data root.
    static std::string FolderOf(const std::string& dataRoot);

private:
    void Init(const std::string& name);
    // The links of the entries by stored path -> preset key.
    bool writeLinks(const std::map<std::string, std::string>& keys);

    std::string tagKey;
};

} // namespace Ondrel::JuceOndrelLib
