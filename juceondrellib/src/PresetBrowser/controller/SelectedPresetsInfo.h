#pragma once

#include <bitset>
#include <map>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// What the browser's information panel shows of one or several selected
// presets: a field that differs between them is left empty and marked.
struct SelectedPresetsInfo {
    // The merge indices of the fields.
    enum Field : int {
        kName = 0,
        kTypeKey = 1,
        kTypeName = 2,
        kSubtypeKey = 3,
        kSubtypeName = 4,
        kPackKey = 5,
        kPackName = 6,
        kSoundDesigner = 7,
        kArtist = 8,
        kInstrumentKey = 9,
        kFavorite = 10,
        kFilePath = 11,
        kComment = 12,
        kFieldCount = 13,
    };

    SelectedPresetsInfo() = default;
    // The info of one preset, read from the database.
    SelectedPresetsInfo(int key, PresetBrowserController& controller);

    std::string name;
    std::vector<std::string> keys;
    std::map<std::string, std::vector<std::string>> characteristics;
    std::string comment;
    std::string packName;
    std::string packKey;
    std::string instrumentKey;
    std::string soundDesigner;
    std::string artist;
    std::string typeKey;
    std::string typeName;
    std::string subtypeKey;
    std::string subtypeName;
    std::string favorite;
    std::string filePath;
    // The instrument variation key as text; the panel leaves it empty and a
    // row update then keeps the stored variation.
    std::string spareText;
    bool factory = false;
    bool playlistPreset = false;
    // The user emptied the artist: the row's artist key becomes 0.
    bool artistCleared = false;
    std::bitset<kFieldCount> differs;
    std::string other;

    // Keeps a value common to all merged presets; a different one empties
    // the field and marks it.
    void MergeField(int index, const std::string& value);
    std::string& FieldAt(int index);
};

// Clears the info (but `other`) and fills it from the rows of the keys.
void LoadSelectedPresetsInfo(SelectedPresetsInfo& info, const std::vector<int>& keys,
                             PresetBrowserController& controller);

} // namespace Ondrel::JuceOndrelLib
