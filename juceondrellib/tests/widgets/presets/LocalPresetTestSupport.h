#pragma once

#include "FileWidgetTestSupport.h"

#include "DeclarativeUI/builder/UIBuilderTagTable.h"
#include "MutableXml.h"
#include "Preset/manager/StubPresetManager.h"
#include "actions/presets/LocalPresetManager.h"

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::LocalPresetManager;

// A float parameter of the manager kept in the bench's value table.
class TableController : public FakeController {
public:
    TableController(std::map<int, float>& values, int id, DUI::IViewControlled* view)
        : FakeController(FakeParameter{"P" + std::to_string(id)}, id), mValues(values), mView(view)
    {
    }
    float GetValue() const override { return mValues[Id()]; }
    void SetValue(bool notify, float value) override
    {
        mValues[Id()] = value;
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(static_cast<DUI::ParamId>(Id()));
    }

private:
    std::map<int, float>& mValues;
    DUI::IViewControlled* mView;
};

// The factory and user preset folders of a "localpresetmanager" under a
// bench's resources, the manager over them with two targets (parameters 0
// and 1, then 2; their values in mValues) and the widgets of the given tags
// linked to it as they are built.
class LocalPresetBench : public FileBench {
public:
    static constexpr const char* kFactory = "resources/presets/Factory/";
    static constexpr const char* kUser = "resources/presets/User/";
    static constexpr const char* kExtension = ".lpreset";

    explicit LocalPresetBench(Ondrel::IPresetManager* presets = nullptr)
        : FileBench(presets), mPresets(presets != nullptr ? presets : &mStubPresets)
    {
        Resources().Copy(kFontAwesome, "fonts/Ondrel.ttf");
        Current() = this;
    }
    ~LocalPresetBench()
    {
        for (const auto& [hash, creator] : mRestore)
            DUI::TagTable::SetCreator(hash, creator);
        Current() = nullptr;
    }
    // Replaces the row's creator: the widget is linked to the current bench's manager when built.
    template <class Widget>
    void LinkOnBuild(std::string_view tag)
    {
        const uint64_t hash = DUI::TagTable::Hash(tag);
        mRestore.emplace_back(hash, DUI::TagTable::SetCreator(hash, &CreateLinked<Widget>));
    }

    // A preset file's text: the protection flag and one record per "slot=value" line of body.
    static std::string PresetXml(const std::string& flag, const std::string& body)
    {
        std::istringstream lines(body);
        std::string records;
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            records += "<param id='" + line.substr(0, equals) + "' value='" + line.substr(equals + 1) + "'/>";
            ++count;
        }
        return "<?xml version='1.0' encoding='utf-8'?><rootnode><protection flag='" + flag +
               "'/><size nb-params='" + std::to_string(count) + "'/>" + records + "</rootnode>";
    }
    // Writes a preset file: factory ones carry the factory protection; values per slot.
    void Preset(bool factory, const std::string& name, const std::string& body = "0=0.5\n")
    {
        File(std::string(factory ? kFactory : kUser) + name + kExtension,
             PresetXml(factory ? "Factory" : "User", body));
    }
    // (Re)creates the manager over the folders as they are now.
    LocalPresetManager& Manager()
    {
        mManager.reset();
        mXml.emplace("<localpresetmanager extension='lpreset' path='presets' show-subfolders='1'>"
                     "<controlled-block><controlled param='0'/><controlled param='1'/></controlled-block>"
                     "<controlled-block><controlled param='2'/></controlled-block></localpresetmanager>");
        mCreating = true;
        mManager.reset(LocalPresetManager::Create(mXml->Root(), "lpm", *mPresets, Shared()));
        mCreating = false;
        return *mManager;
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent* owner,
                                                         DUI::IViewControlled* binding) override
    {
        // The manager's bindings (while it is made, it is not yet a LocalPresetManager).
        if (mCreating)
            return new TableController(mValues, id, binding);
        return FileBench::CreateParameterController(id, owner, binding);
    }

    std::map<int, float> mValues;
    std::unique_ptr<LocalPresetManager> mManager;

private:
    static LocalPresetBench*& Current()
    {
        static LocalPresetBench* bench = nullptr;
        return bench;
    }
    template <class Widget>
    static std::unique_ptr<DUI::SmartComponent> CreateLinked(const DUI::CreatorArgs& args)
    {
        auto widget = Widget::Create(args.node, args.name, args.builder.GetShared());
        if (Current() != nullptr && Current()->mManager)
            Current()->mManager->LinkHandler(widget.get());
        return widget;
    }

    bool mCreating = false;
    Ondrel::StubPresetManager mStubPresets;
    Ondrel::IPresetManager* mPresets;
    std::optional<MutableXml> mXml;
    std::vector<std::pair<uint64_t, DUI::ComponentCreator>> mRestore;
};

} // namespace OrvexTest
