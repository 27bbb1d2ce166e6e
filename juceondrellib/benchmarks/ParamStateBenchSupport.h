#pragma once

#include "BenchParameterController.h"

#include "DeclarativeUI/SShared.h"
#include "Preset/StubPresetManager.h"
#include "actions/LocalPresetManager.h"

#include <rapidxml/rapidxml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexBench {

// A float parameter whose value lives in a table shared by every controller of the generator.
class TableParameterController : public BenchParameterController {
public:
    TableParameterController(std::map<int, float>& values, int id) : mValues(values), mId(id) {}
    float GetValue() const override { return mValues[mId]; }
    void SetValue(bool, float value) override { mValues[mId] = value; }
    uint32_t GetBoundParamId() const override { return static_cast<uint32_t>(mId); }

private:
    std::map<int, float>& mValues;
    int mId;
};

// Parameters by number ("0", "1", ...) over one value table, and the shared context of a build over them.
class TableGenerator : public Ondrel::JuceOndrelLib::DeclarativeUI::IParameterControllerGenerator {
public:
    TableGenerator()
    {
        mShared.mGenerator = this;
        mShared.mParamIdResolver = [](const std::string&, const std::string& name, bool&) { return std::stoi(name); };
    }
    Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*
    CreateParameterController(int id, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent*,
                              Ondrel::JuceOndrelLib::DeclarativeUI::IViewControlled*) override
    {
        return new TableParameterController(mValues, id);
    }
    void RebindParameterController(Ondrel::JuceOndrelLib::DeclarativeUI::IParameterController*, int) override {}
    Ondrel::IPresetManager* GetPresetManager() const override { return mPresets; }

    // A "localpresetmanager" over dataFolder/resources/presets with one target of parameters 0 to count - 1.
    std::unique_ptr<Ondrel::JuceOndrelLib::LocalPresetManager> LocalPresets(const std::string& dataFolder,
                                                                            int count, bool subFolders)
    {
        std::string text = "<localpresetmanager extension='lpreset' path='presets' show-subfolders='" +
                           std::string(subFolders ? "1" : "0") + "'><controlled-block>";
        for (int id = 0; id < count; ++id)
            text += "<controlled param='" + std::to_string(id) + "'/>";
        text += "</controlled-block></localpresetmanager>";
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        mShared.mResourcesFolder = dataFolder;
        return std::unique_ptr<Ondrel::JuceOndrelLib::LocalPresetManager>(
            Ondrel::JuceOndrelLib::LocalPresetManager::Create(document.first_node(), "lpm", mStubPresets, mShared));
    }

    std::map<int, float> mValues;
    Ondrel::JuceOndrelLib::DeclarativeUI::SShared mShared;
    Ondrel::StubPresetManager mStubPresets;
    Ondrel::IPresetManager* mPresets = &mStubPresets;
};

} // namespace OrvexBench
