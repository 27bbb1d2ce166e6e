#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The "localpresetmanager" action: presets of groups of parameters (its
// targets), each preset one small XML file in the "Factory" (read only) or
// "User" sub-folder of the action's folder, listed with one optional level of
// sub-folders. A load is one undo transaction; the name of the preset loaded
// into a target may travel in a data parameter. The combo boxes and preset
// browsers that show it are its GUI handlers. Message thread only.
// Preset files are outside input: their size is bounded, malformed ones are
// refused with an error code, and a name never leads out of "User".
class LocalPresetManager : public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::Slots,
                           public DeclarativeUI::Signals {
public:
    // A component that shows the manager: linked by the manager, told about name changes.
    class GuiHandler {
    public:
        virtual ~GuiHandler();
        virtual void OnPresetNameChanged(int /*target*/, const std::string& /*name*/) {}
        LocalPresetManager* mManager = nullptr;
    };

    // A view with all its parameters, or one parameter (view null).
    struct TargetItem {
        DeclarativeUI::IViewControlled* view = nullptr;
        uint32_t paramId = DeclarativeUI::kNoParamId;
    };
    using Target = std::vector<TargetItem>;
    // One parameter of a load or save; the file's "id" is its position in the list.
    struct ParamEntry {
        uint32_t paramId;
        bool include;
    };

    static constexpr const char* kFactoryFolder = "Factory";
    static constexpr const char* kUserFolder = "User";
    static constexpr const char* kLogCategory = "Local Preset Manager";
    // Larger files are refused unread.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;
    // Each list stops growing here.
    static constexpr std::size_t kMaxPresetsPerList = 10000;

    // The action of the node; throws Ondrel::CException on a declaration error.
    static LocalPresetManager* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                      Ondrel::IPresetManager& presetManager, DeclarativeUI::SShared& shared);

    LocalPresetManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       std::vector<uint32_t> ids, Ondrel::IPresetManager& presetManager);
    ~LocalPresetManager() override;

    //---IViewControlled: a target's preset-name parameter changed from outside.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Builds the entry list of a target (all targets with "save-all-targets"); false (code 1) out of range.
    bool InitParamIdsFromTarget(std::size_t target);
    const std::vector<ParamEntry>& GetParamEntries() const { return mEntries; }

    // The preset lists from the disk.
    void RefreshPresetList();
    const std::vector<std::string>& GetFactoryPresets() const { return mFactory; }
    const std::vector<std::string>& GetUserPresets() const { return mUser; }
    std::size_t GetPresetCount() const { return mFactory.size() + mUser.size(); }
    // Full path of a preset (factory first, then user); empty with code 2 (no such index) or 4 (no file).
    std::string GetPresetPathFromIdx(std::size_t index);
    // Display name (without sub-folder); empty with code 2.
    std::string GetPresetNameFromIdx(std::size_t index);

    // Loads a preset into a target as one undo transaction. Throws the XML
    // parse exception of a malformed file (the load is then over).
    bool LoadPreset(std::size_t index, std::size_t target);
    // LoadPreset for callers inside signals and menus: a parse exception is logged and gives code 3.
    bool LoadPresetCaught(std::size_t index, std::size_t target);
    // Saves a target as a user preset; name may lead into an existing sub-folder of "User".
    bool SavePreset(const std::string& name, std::size_t target, bool failIfExists);
    // Deletes a user preset; a factory one gives code 10.
    bool RemovePreset(std::size_t index);

    std::string GetLoadedPresetName(std::size_t target) const;
    // Stores the name; a preset-name parameter gets it (cut or zero-padded) without telling this action.
    void SetLoadedPresetName(std::size_t target, const std::string& name);

    // 0 after a successful operation, else the code (1 to 10) of the last failure.
    int GetErrorCode() const { return mErrorCode; }
    const std::string& GetFolder() const { return mFolder; }
    std::size_t GetTargetCount() const { return mTargets.size(); }
    const Target& GetTarget(std::size_t index) const { return mTargets[index]; }
    uint32_t GetPresetNameParamId(std::size_t target) const { return mPresetNameIds[target]; }
    std::size_t GetLastTargetIndex() const { return mLastTarget; }
    std::size_t GetLastPresetIndex() const { return mLastPreset; }
    const std::vector<GuiHandler*>& GetHandlers() const { return mHandlers; }

    // Links a handler (it stores this manager); unlinked when either goes.
    void LinkHandler(GuiHandler* handler);
    void UnlinkHandler(GuiHandler* handler);

    // The declaration's settings ("show-subfolders" ... "verbose-save").
    struct Settings {
        std::string extension;
        std::string historyDescription;
        bool showSubfolders = false;
        bool saveOnlyShownTargets = false;
        bool saveAllTargets = false;
        bool reverseUndo = false;
        bool verboseSave = false;
        int prioritaryParam = -1;
    };
    const Settings& GetSettings() const { return mSettings; }

private:
    struct Declaration;
    struct Record {
        long long index;
        std::string value;
    };
    class LoadScope;

    static void CollectView(Declaration& declaration, Target& target, DeclarativeUI::IViewControlled* view);
    static void CollectRecursively(Declaration& declaration, Target& target, DeclarativeUI::SmartComponent* component);
    void ReadSettings(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void MakeFolder(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void ReadHandlers(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void RegisterSlotsAndSignal();

    std::vector<std::string> ListFolder(const std::string& subFolder) const;
    bool Fail(int code);
    // Validation and records of an open file; false with its code (or untouched without "value").
    bool ReadRecords(rapidxml::xml_node<char>* root, const std::string& path, std::vector<Record>& records);
    void ApplyRecords(const std::vector<Record>& records);
    void ApplyRecord(const Record& record, std::size_t position);
    bool WriteFile(const std::string& path);
    bool IsFactory(rapidxml::xml_node<char>* root);
    // Opens and parses into the document and buffer; the "rootnode" or null (code 3).
    rapidxml::xml_node<char>* OpenPreset(const std::string& path, std::unique_ptr<rapidxml::xml_document<char>>& document,
                                         std::string& buffer);

    Ondrel::IPresetManager& mPresetManager;
    std::vector<Target> mTargets;
    std::vector<uint32_t> mPresetNameIds;
    std::vector<std::string> mLoadedNames;
    Settings mSettings;
    std::string mFolder;
    bool mLoading = false;
    std::vector<ParamEntry> mEntries;
    std::vector<std::string> mFactory;
    std::vector<std::string> mUser;
    int mErrorCode = 0;
    std::vector<GuiHandler*> mHandlers;
    std::size_t mLastTarget = 0;
    std::size_t mLastPreset = 0;
    std::string mSamplesRoot;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mLoadingSignal;
};

} // namespace Ondrel::JuceOndrelLib
