/*
 * Builds preset managers from small XML texts over numbered float parameters, without a plug-in.
 * TableGenerator owns the value table, the undo history and the shared context that the managers
 * are created with. Parameter names in the XML resolve to ids, and the controllers made for those
 * ids read and write the one table. Each write also records a redo and undo pair, so the cost of
 * recording is part of what a benchmark sees. The generator must outlive its controllers, which
 * hold references to its members.
 */
#pragma once

#include "BenchParameterController.h"

#include "DeclarativeUI/builder/SShared.h"
#include "Preset/manager/StubPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "actions/presets/LocalPresetManager.h"
#include "actions/presets/MiniPresetManager.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexBench {

// An undo history that keeps the changes of the open transaction, as the plug-in's records them.
class KeepingUndoSystem : public Ondrel::JuceOndrelLib::IUndoSystem {
public:
    // The pair is stored with redo first and undo second, and the name is dropped. While the
    // history is disabled, a change is discarded and cannot be recovered later.
    void AddChange(std::function<bool()> redo, std::function<bool()> undo, const std::string&) override
    {
        if (mEnabled)
            mChanges.emplace_back(std::move(redo), std::move(undo));
    }
    bool GetEnabled() const override { return mEnabled; }
    void SetEnabled(bool enabled) override { mEnabled = enabled; }
    int32_t GetCurrentIndex() const override { return 0; }
    int32_t GetTransactionCount() const override { return 0; }
    std::string GetTransactionName(uint32_t) const override { return {}; }
    // Undo and Redo replay nothing, and CanUndo and CanRedo always answer false. The recorded
    // functions run only if a caller takes them from mChanges.
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsApplying() const override { return false; }
    void Clear() override { mChanges.clear(); }
    void GoToTransaction(uint32_t) override {}
    // Starting a transaction is what empties the list. Ending one leaves the changes in place,
    // where they can still be counted, and without a new start or a Clear the list grows with
    // every write.
    void BeginTransaction(const std::string&, bool) override { mChanges.clear(); }
    void EndTransaction(bool) override {}
    void SetPendingName(const std::string&) override {}
    void ContinueTransaction() override {}
    void MarkActivity() override {}
    bool IsTransactionOpen() const override { return false; }
    bool HasRecentName() const override { return false; }
    bool WouldStartNewTransaction() const override { return false; }
    void SetReverseUndoOrder(bool) override {}

    std::vector<std::pair<std::function<bool()>, std::function<bool()>>> mChanges;
    bool mEnabled = true;
};

// A float parameter whose value lives in a table shared by every controller of the generator; each write is an
// undoable change.
class TableParameterController : public BenchParameterController {
public:
    TableParameterController(std::map<int, float>& values, int id, Ondrel::JuceOndrelLib::IUndoSystem& undo)
        : mValues(values), mId(id), mUndo(undo)
    {
    }
    // An id with no value yet is added to the table as 0, even from this const method, because the
    // map is held by reference.
    float GetValue() const override { return mValues[mId]; }
    void SetValue(bool, float value) override
    {
        // A std::map never moves its elements, so this reference stays valid when other ids are
        // added.
        float& stored = mValues[mId];
        const float before = stored;
        stored = value;
        // After a write of 0.7 over 0.2, the redo stores 0.7 and the undo stores 0.2. Both go
        // straight to the table and not through SetValue, so running them records no further
        // change. They capture this controller, which must still exist when they run. Writing an
        // equal value is recorded as well.
        mUndo.AddChange([this, value] { return mValues[mId] = value, true; },
                        [this, before] { return mValues[mId] = before, true; }, "P");
    }
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }

private:
    std::map<int, float>& mValues;
    int mId;
    Ondrel::JuceOndrelLib::IUndoSystem& mUndo;
};

// Parameters by number ("0", "1", ...) over one value table, and the shared context of a build over them.
class TableGenerator : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
    template <class Make>
    static auto Parsed(const std::string& text, const Make& make)
    {
        // rapidxml parses in place: it needs a writable text ending in a zero byte, and its nodes
        // point into that buffer. The buffer and the document live only until make returns, so
        // make must not let the node escape in its result.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        return make(document.first_node());
    }

public:
    TableGenerator()
    {
        mStubPresets.SetUndoSystem(&mUndo);
        // The context points back to this object, and mPresets points to its own stub. A copy
        // would still refer to the original, so the generator has to stay where it was built.
        mShared.mGenerator = this;
        // The name is the id: "12" gives 12. A name that does not start with a number makes
        // std::stoi throw. The first argument and the flag are not used.
        mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) { return std::stoi(name); };
    }
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        return new TableParameterController(mValues, id, mUndo);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}
    // Returns whatever mPresets points to: the built-in stub unless a benchmark sets the public
    // pointer to another manager.
    Ondrel::IPresetManager* GetPresetManager() const override { return mPresets; }

    // A "localpresetmanager" over dataFolder/resources/presets with one target of parameters 0 to count - 1.
    std::unique_ptr<Ondrel::JuceOndrelLib::LocalPresetManager> LocalPresets(const std::string& dataFolder,
                                                                            int count, bool subFolders)
    {
        std::string text = "<localpresetmanager extension='lpreset' path='presets' show-subfolders='" +
                           std::string(subFolders ? "1" : "0") + "'><controlled-block>";
        // A count of 2 lists the parameters 0 and 1, and a count of 0 leaves the block empty.
        for (int id = 0; id < count; ++id)
            text += "<controlled param='" + std::to_string(id) + "'/>";
        text += "</controlled-block></localpresetmanager>";
        // Must be set before Create receives the context. A later call with another folder changes
        // it for everything that shares this context.
        mShared.mResourcesFolder = dataFolder;
        return Parsed(text, [this](rapidxml::xml_node<char>* node) {
            return std::unique_ptr<Ondrel::JuceOndrelLib::LocalPresetManager>(
                Ondrel::JuceOndrelLib::LocalPresetManager::Create(node, "lpm", mStubPresets, mShared));
        });
    }
    // A "mini_preset_manager" of count entries "k<id>" over parameters 0 to count - 1.
    std::unique_ptr<Ondrel::JuceOndrelLib::MiniPresetManager> MiniPresets(int count)
    {
        std::string text = "<mini_preset_manager>";
        // Entry 3 has the key "k3" and the name "3", which the resolver turns into id 3.
        for (int id = 0; id < count; ++id)
            text += "<param key='k" + std::to_string(id) + "' name='" + std::to_string(id) + "'/>";
        text += "</mini_preset_manager>";
        return Parsed(text, [this](rapidxml::xml_node<char>* node) {
            return std::unique_ptr<Ondrel::JuceOndrelLib::MiniPresetManager>(
                Ondrel::JuceOndrelLib::MiniPresetManager::Create(node, "mpm", mShared));
        });
    }

    std::map<int, float> mValues;
    // Declared before mStubPresets, which is given its address, and therefore destroyed after it.
    KeepingUndoSystem mUndo;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared mShared;
    Ondrel::StubPresetManager mStubPresets;
    Ondrel::IPresetManager* mPresets = &mStubPresets;
};

} // namespace OrvexBench
