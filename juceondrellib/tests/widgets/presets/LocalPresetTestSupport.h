#pragma once

#include "FileWidgetTestSupport.h"

#include "DeclarativeUI/UIBuilderTagTable.h"
#include "actions/LocalPresetManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

using Ondrel::JuceOndrelLib::LocalPresetManager;

// Factory and user preset folders under a bench's resources, a manager over
// them with two targets (parameters 0 and 1, then 2) and the widgets of the
// given tags linked to it as they are built.
class LocalPresetBench : public FileBench {
public:
    explicit LocalPresetBench(Ondrel::IPresetManager* presets = nullptr) : FileBench(presets)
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

    // Writes a preset file: factory ones carry the factory protection; values per slot.
    void Preset(bool factory, const std::string& name, const std::string& body = "0=0.5\n")
    {
        File((factory ? "factory/" : "user/") + name + LocalPresetManager::kExtension,
             std::string(factory ? "protection=Factory\n" : "protection=User\n") + body);
    }
    // (Re)creates the manager over the folders as they are now.
    LocalPresetManager& Manager()
    {
        Folder("factory");
        Folder("user");
        LocalPresetManager::ParameterAccess access;
        access.read = [this](int id) { return mValues[id]; };
        access.write = [this](int id, float value) { mValues[id] = value; };
        mManager = std::make_unique<LocalPresetManager>(Resources().Path() + "factory", Resources().Path() + "user",
                                                        std::vector<LocalPresetManager::Target>{{{0, 1}, -1}, {{2}, -1}},
                                                        access);
        return *mManager;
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

    std::vector<std::pair<uint64_t, DUI::ComponentCreator>> mRestore;
};

} // namespace OrvexTest
