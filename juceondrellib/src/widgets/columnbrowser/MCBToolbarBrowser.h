#pragma once

#include "Preset/data/PresetDataId.h"
#include "widgets/columnbrowser/IMCBBrowser.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// The column browser the preset toolbar opens: the current instrument's presets in folders "All", "Filter"
// (the preset browser's filtered result list, while filters are active) and one per preset type or subtype.
// It holds no data of its own beyond copies of the records its leaves show: everything is asked of the preset
// browser controller. A pick makes the preset current, keeps the preset browser's type and subtype filters in
// step with the folder it came from, and lets the preset toolbar load it. Message thread only.
class MCBToolbarBrowser : public IMCBBrowser {
public:
    // The instrument id that stands for every instrument, and the mode that stands for every mode.
    static constexpr int kAnyInstrument = 105;
    static constexpr int kAnyMode = 2;
    static constexpr const char* kAllFolder = "All";
    static constexpr const char* kFilterFolder = "Filter";

    MCBToolbarBrowser(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                      DeclarativeUI::ParamAttributesWithExpectedNames&& params, IPresetManager* presetManager);
    ~MCBToolbarBrowser() override;

    static std::unique_ptr<MCBToolbarBrowser> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                     DeclarativeUI::SShared& shared, IPresetManager* presetManager);

    // Nothing is deleted from here.
    bool DeleteItem(MCBTreeNode* node) override;
    // The base selection, then for a picked preset: the filters follow its folder and it becomes current.
    void SelectNode(MCBTreeNode* node, bool preSelect, bool fromNavigation) override;
    // Nothing to write.
    void Save() override;
    MCBTreeNode* GetDefaultItem() override;
    void CreateDataTree() override;

    int GetInstrumentId() const { return mInstrumentId; }
    int GetPresetMode() const { return mPresetMode; }
    const std::vector<std::string>& GetSubtypeTypes() const { return mSubtypeTypes; }
    const std::string& GetLastFolderName() const { return mLastFolderName; }

private:
    // The preset manager's controller; throws std::runtime_error without one.
    PresetBrowserController& Controller() const;
    // The controller has active filters or lists a playlist or a scope of its own (list modes 1 and 2).
    bool IsFiltering(PresetBrowserController& controller) const;
    // The type (or, for the listed types, subtype) folder names in display order, each once.
    std::vector<std::string> FolderNames(PresetBrowserController& controller) const;
    // The subtype table of the shown instrument's kind.
    const std::map<std::string, std::vector<std::string>>& SubtypeTable() const;
    // The Filter folder (re)filled with copies of the controller's current result list.
    void FillFilterFolder(MCBTreeNode& folder, PresetBrowserController& controller);
    // The selection leaves the nodes below folder before they go.
    void ForgetNodesBelow(const MCBTreeNode& folder);
    // The type or subtype filter follows a pick in another folder, and the list is filtered again.
    void UpdateFilters(PresetBrowserController& controller, const std::string& folderName);
    // The folder at position index of the root when it is named name (any name when name is null).
    MCBTreeNode* TopFolder(size_t index) const;
    MCBTreeNode* TopFolderNamed(const std::string& name) const;

    IPresetManager* mPresetManager = nullptr;
    int mInstrumentId = 0;
    int mPresetMode = kAnyMode;
    std::vector<std::string> mSubtypeTypes;
    std::string mLastFolderName;
    // The instrument's presets: the All and type leaves point into it. Replaced only once the old tree is gone.
    std::vector<PresetDataId> mPresets;
    // Copies of the result-list records the Filter leaves show: the controller replaces its own list whenever
    // it filters, which would leave those leaves pointing at freed records.
    std::vector<PresetDataId> mFilterPresets;
    std::vector<std::string> mFixedFolderNames{kAllFolder, kFilterFolder};
};

} // namespace Ondrel::JuceOndrelLib
