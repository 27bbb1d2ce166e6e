#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "PresetDataId.h"
#include "Preset/archive/WrittenFile.h"

namespace Ondrel {

struct FileToExport;
class IPresetParamWrapper;

// What the preset file readers do after reading (a bit set).
enum ReadPresetFlags : unsigned {
    kReadPlain = 0,
    // Make the identity agree with the file's name and bank folder.
    kCheckFileSystem = 1,
    // Upgrade a record saved by an older version.
    kUpgrade = 2,
};

// The one record that holds a preset: parameter values, identity and, for
// multi presets, the identities of the parts.
class PresetData {
public:
    static constexpr unsigned kClassVersion = 7;
    static constexpr unsigned kHighestReadableVersion = 9;
    // The preset-library host, whose records carry their parts as slots.
    static constexpr int kPolyvaneInstrumentId = 60;

    std::map<std::string, float> parameters;
    std::map<std::string, std::string> textParameters;
    PresetDataId id;
    std::vector<PresetDataId> slots;
    std::vector<std::vector<PresetDataId>> slotGroups;
    bool modified = false;

    PresetData() = default;
    // The record to save under a new identity: as the whole preset (part 0,
    // for instrument `instrumentId`) or as part `part` of a multi. Throws
    // std::out_of_range("vector") for a part beyond the source's slots.
    PresetData(const PresetDataId& identity, const PresetData& source, unsigned part, int instrumentId);

    // Same preset: equal identities, parameters within 0.00001, equal texts,
    // slots and slot groups. Logs the first differing float parameter.
    bool IsSameAs(const PresetData& other) const;
    // IsSameAs for a record read back from its archive: a float may also
    // differ by one unit of its 8th significant digit, the precision stored.
    bool IsSameAsStored(const PresetData& written) const;
    // The same sound as a record read back from its archive: parameters within the precision stored,
    // equal texts; the identities aside.
    bool HasSameSoundAs(const PresetData& other) const;

    std::string ToLogString() const;

    // Variation index of the preset's own instrument (which = 0) or of part
    // 1 or 2, from the instrument's variation parameter.
    bool UpdateVariationFromParameter(int which);
    bool IsVariationConsistent(int which) const;
    static bool IsValidVariationIndex(int instrumentId, int index);

    // --- Preset files ---
    // Saves atomically and checks the saved file; true only when it was
    // written and reads back equal. Non-finite values become 0 in `record`.
    static bool WritePresetFile(const std::string& path, PresetData& record);
    // As WritePresetFile, but only where nothing is: a file already at the path stays as it is
    // (LastWriteFoundTaken then tells). What a take-back may remove is LastWritten.
    static bool WriteNewPresetFile(const std::string& path, PresetData& record);
    static bool LastWriteFoundTaken();
    // The file the calling thread's last successful write put in place.
    static const WrittenFile& LastWritten();
    // Why the calling thread's last WritePresetFile failed ("the file could not be written: No space left
    // on device"); empty after one that succeeded.
    static const std::string& LastWriteFailure();
    // Why the calling thread's last ReadPresetFile or ReadPresetId failed, naming the file ("<path>
    // cannot be read: Input/output error"); empty after one that succeeded.
    static const std::string& LastReadFailure();
    // Throws on a malformed or refused archive.
    static PresetData& ReadFromStream(PresetData& record, std::istream& stream);
    // False (logged) when the file is missing or unreadable.
    static bool ReadPresetFile(const std::string& path, PresetData& record, unsigned flags);
    // The identity alone; with kUpgrade only the identity is reclassified.
    static bool ReadPresetId(const std::string& path, PresetDataId& identity, unsigned flags);
    // Gives the identity (and the file, when it can be rewritten) the file's
    // name and, unless a playlist preset, its folder's bank. Throws when the
    // file cannot be read.
    static void CheckPresetDataAgainstFileSystem(const std::string& path, PresetDataId& identity);
    // The favourite mark of a factory preset, kept in a side file.
    static void ReadFactoryModified(const std::string& presetPath, PresetDataId& identity);
    static bool WriteFactoryModified(const std::string& presetPath, const PresetDataId& identity);
    static std::string FactorySideFilePath(const std::string& presetPath);
    // Saves to root/(Factory|User)/bank/name; false (logged) without a name or bank.
    // replace: false writes only where nothing is (see WriteNewPresetFile).
    static bool SaveToFile(PresetData& record, const std::string& root, bool replace = true);
    static bool SaveToFileFromFullPath(PresetData& record, const std::string& path);
    // Appends an archive of the files that could be read (nothing when none).
    static void AddFilesToStream(std::ostream& stream, const std::vector<FileToExport>& files);

    // --- Single and multi ---
    // Mode 1, instrument 60 or 1, and both part instruments set.
    static bool IsMultiOfTwoParts(const PresetDataId& identity);
    // Parts of a host record: part n (1 or 2) holds a single under the key
    // prefix "_Slot<n>_". A false answer leaves the record unchanged.
    bool ConvertPresetToPolyvaneSlot(unsigned part, int mode);
    bool ConvertPolyvaneSlotToPluginSingle(unsigned part, bool keepOwnName);
    bool ReplacePolyvaneSlotWithPluginSingle(const PresetData& single, unsigned part);
    bool RemoveSlot(unsigned part);
    // Moves the parameters of child x to child y of an instrument whose
    // children carry their own prefixes; everything else is dropped.
    void ConvertPresetChildXToChildY(int sourceChild, int destinationChild);
    // True when at least one entry was removed.
    bool RemoveParameters(const std::vector<std::string>& floatKeys, const std::vector<std::string>& textKeys);

    // --- Upgrade of records saved by older versions ---
    // Reclassifies the identities and migrates every part. Throws
    // std::out_of_range for a record a rule cannot read.
    static void PostLoadUpgrade(PresetData& record);
    // PostLoadUpgrade on a copy, kept only when it succeeds: a failure is
    // logged ("preset", error) and leaves the record as it was read.
    static bool TryPostLoadUpgrade(PresetData& record);
    // The per-part migration (0: the record itself, i: slot i).
    static void UpgradePart(PresetData& record, unsigned part);

    // The record's instrument id followed by those of its slots.
    static std::vector<int32_t> GetInstrumentIds(const PresetData& record);
    // A host record with slots gets the default insert effects of its first
    // part's instrument ("FX1_SELECTOR", "FX2_SELECTOR"); false otherwise.
    static bool SetFxSelectorsFromSlots(PresetData& record);

    // --- Records and the parameter wrapper ---
    // The live values of one child (parameter group) of one part.
    static PresetData ExtractPart(IPresetParamWrapper& wrapper, int group, int part);
    // Every identity of the record (its own, its slots, their groups) takes
    // the plug-in's version text of its instrument; slots 1 and 2 also set
    // the part version fields.
    static void RefreshInstrumentVersions(IPresetParamWrapper& wrapper, PresetData& record);

    // Stamps the preset-library host's first/last version on a record of it.
    static void SetPolyvaneVersion(int instrumentId, PresetDataId& identity, bool setLast,
                                   std::string_view productVersion);

    // Stored layout of class version `version` (read) or kClassVersion
    // (write). Writing replaces non-finite parameter values by 0 in the record.
    template <typename Archive>
    void Serialize(Archive& archive, unsigned version);

protected:
    bool IsSameWithin(const PresetData& other, bool storedPrecision) const;
    bool IsSameSoundWithin(const PresetData& other, bool storedPrecision) const;

    // The version check and everything up to and including the identity.
    template <typename Archive>
    void SerializeHeader(Archive& archive, unsigned version);
};

} // namespace Ondrel
