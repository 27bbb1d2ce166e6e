#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IUndoSystem;
class MessagePopup;
namespace DeclarativeUI {
class SShared;
}

// The "mini_preset_manager" action: a group of parameters declared with
// keys (optionally inside save conditions on discrete parameters) saved to
// and loaded from small XML files, from a full path, the samples folder or
// the resources folder, or driven by a data parameter that holds the path.
// A load may be one undoable step; file errors go to the shared message
// popup. Message thread only. Files are outside input: their size is
// bounded and their "param" elements are read as written.
class MiniPresetManager : public DeclarativeUI::IViewControlled,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Slots {
public:
    enum class LoadMode { FullPath = 0, SampleFolder = 1, ResourcesFolder = 2 };
    struct SaveCondition {
        uint32_t mParamId;
        std::vector<std::string> mValues;
    };
    struct MiniPresetParam {
        std::string mKey;
        uint32_t mParamId;
        std::vector<SaveCondition> mConditions;
    };

    static constexpr const char* kLogCategory = "MiniPresetManager";
    // Larger files are refused unread.
    static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

    // The action of the node; throws Ondrel::CException on a declaration error.
    static MiniPresetManager* Create(rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    MiniPresetManager(const std::string& name, uint32_t loadParamId, uint32_t presetLoadingParamId,
                      std::vector<MiniPresetParam> params, DeclarativeUI::IParameterControllerGenerator* generator,
                      const std::vector<uint32_t>& ids, DeclarativeUI::SmartComponent* rootComponent);
    ~MiniPresetManager() override;

    //---IViewControlled: the load parameter changed.
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    bool AreSaveConditionsMet(const std::vector<SaveCondition>& conditions) const;
    std::string GetValueAsText(const DeclarativeUI::IParameterController& controller) const;
    // 0 when applied or when no entry has the key, 3 when the text does not decode.
    int ReadAndNotifyValue(const std::string& key, const std::string& value);
    void SaveInternal(const std::string& path);
    void ShowFileError(int code, const std::string& path);
    void Load(const std::string& path, LoadMode mode);
    // The load step; a redo passes the "dont-reload" test (it applies the file again).
    void LoadInternal(const std::string& fullPath, bool redo = false);

    const std::vector<MiniPresetParam>& GetParams() const { return mParams; }
    uint32_t GetLoadParamId() const { return mLoadParamId; }
    uint32_t GetPresetLoadingParamId() const { return mPresetLoadingParamId; }
    const std::string& GetLastLoadedPath() const { return mLastLoadedPath; }
    const std::string& GetResourcesFolder() const { return mResourcesFolder; }
    bool GetDontReload() const { return mDontReload; }
    bool GetUndoRedoTransaction() const { return mUndoRedoTransaction; }
    bool GetReversedUndo() const { return mReversedUndo; }

private:
    // Reading steps of a file: code 0, 2 or 3; the resettable parameters are reset once "rootnode" is found.
    int ReadFile(const std::string& fullPath);
    int WriteFile(const std::string& path);
    void Restore(const std::vector<std::pair<std::string, std::string>>& values);
    void ResetResettable();
    void SetPresetLoading(float value);
    void RegisterSlots();

    uint32_t mLoadParamId;
    uint32_t mPresetLoadingParamId;
    std::vector<MiniPresetParam> mParams;
    std::string mResourcesFolder;
    std::string mSamplesRootFolder;
    std::string mLastLoadedPath;
    bool mDontReload = false;
    bool mResetBeforeLoad = true;
    bool mUndoRedoTransaction = false;
    bool mReversedUndo = true;
    DeclarativeUI::SmartComponent* mRootComponent;
    MessagePopup* mMessagePopup = nullptr;
    // The undo history outlives the GUI: its steps reach this action only while it exists.
    std::shared_ptr<MiniPresetManager*> mSelf;
};

} // namespace Ondrel::JuceOndrelLib
