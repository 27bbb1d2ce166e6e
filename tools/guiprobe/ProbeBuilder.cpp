/*
 * Builds a user interface with parameters from a text table instead of a running plug-in.
 * LoadParameterTable fills two maps, by name and by id; the overrides turn names into ids and ids
 * into TableControllers, which merely keep the value a widget sets. BuildWith ties it together and
 * has to load the table before BuildUI.
 */
#include "ProbeBuilder.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

namespace {

// A parameter of the table with a value that widgets may set.
class TableController : public DUI::IParameterController {
public:
    explicit TableController(ProbeBuilder::Parameter parameter) : mParameter(std::move(parameter)) {}
    float GetValue() const override { return mValue; }
    float GetDefaultValue() const override { return 0.0f; }
    std::vector<std::string> GetItemList() const override { return mParameter.items; }
    int GetItemCount() const override { return static_cast<int>(mParameter.items.size()); }
    int GetItemIndex() const override
    {
        const int count = GetItemCount();
        // Rounds to the nearest item: with 3 items a value of 0.5 gives 0.5 * 2 + 0.5 = 1.5, so
        // index 1. With fewer than two items the index is 0, which also suits a list of one.
        return count < 2 ? 0 : static_cast<int>(mValue * static_cast<float>(count - 1) + 0.5f);
    }
    const std::string& GetDescriptorName() const override { return mParameter.name; }
    std::string GetName() const override { return mParameter.name; }
    std::string GetValueText() const override
    {
        return mParameter.items.empty() ? std::to_string(mValue) : mParameter.items[GetItemIndex()];
    }
    const std::string& GetDescription() const override { return mParameter.name; }
    std::size_t GetDataSize() const override { return mParameter.dataSize; }
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetData(const void*, int32_t, bool) override {}
    void SetValue(bool, float value) override { mValue = value; }
    void Rebind(ProbeBuilder::Parameter parameter) { mParameter = std::move(parameter); }

private:
    ProbeBuilder::Parameter mParameter;
    float mValue = 0.0f;
};

constexpr std::size_t kMaxParameters = 100000;

} // namespace

ProbeBuilder::ProbeBuilder(DUI::SmartComponent* root, int slotIndex) : UIBuilder(nullptr, nullptr, root, slotIndex)
{
}

void ProbeBuilder::LoadParameterTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the parameter table " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from # on is dropped, so a line with only a comment has no name and is
        // skipped below.
        if (const auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        Parameter parameter;
        if (!(fields >> parameter.name))
            continue;
        std::string items;
        // The limit is tested before the entry is added. Negative ids are refused, which leaves -1
        // free to mean an unknown name.
        if (!(fields >> parameter.id) || parameter.id < 0 || mById.size() >= kMaxParameters)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected \"name id [items] [size]\"");
        if (fields >> items) {
            std::istringstream list(items);
            for (std::string item; std::getline(list, item, ',');)
                if (item != "-")
                    parameter.items.push_back(item);
            // Without a fourth field the read fails at the end of the line and dataSize keeps its
            // initial value.
            fields >> parameter.dataSize;
        }
        AddParameter(std::move(parameter));
    }
}

void ProbeBuilder::AddParameter(Parameter parameter)
{
    // The copy has to come before the move, which empties the parameter's strings. A repeated name
    // or id replaces the earlier entry in that map only.
    mByName[parameter.name] = parameter;
    mById[parameter.id] = std::move(parameter);
}

bool ProbeBuilder::BuildWith(const ProbeOptions& options)
{
    if (!options.paramsTable.empty())
        LoadParameterTable(options.paramsTable);
    if (!options.contentsFile.empty())
        LoadContentsFile(options.contentsFile);
    // Assigned, not added to: flags from an earlier build do not carry over.
    mFlags = (options.record ? kFlagRecordUsedComponents : 0) | (options.strict ? kFlagStrictParamNames : 0);
    return BuildUI(options.guiFile, options.instrument, "", false, nullptr);
}

DUI::IParameterController* ProbeBuilder::CreateParameterController(int id, DUI::SmartComponent*, DUI::IViewControlled*)
{
    const auto found = mById.find(id);
    // Each call makes a new controller with its own copy of the entry, and no pointer to it is
    // kept here. An unknown id gives null.
    return found == mById.end() ? nullptr : new TableController(found->second);
}

void ProbeBuilder::RebindParameterController(DUI::IParameterController* controller, int id)
{
    auto* table = dynamic_cast<TableController*>(controller);
    const auto found = mById.find(id);
    // The controller keeps its current value and only changes its entry. One of another class, or
    // an unknown id, is left alone.
    if (table != nullptr && found != mById.end())
        table->Rebind(found->second);
}

int ProbeBuilder::GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool&)
{
    const auto found = mByName.find(paramName);
    if (found != mByName.end())
        return found->second.id;
    // In strict mode an unknown name stops with an exception; otherwise the caller gets -1.
    if ((mFlags & kFlagStrictParamNames) != 0)
        throw Ondrel::CException("Parameter " + paramName + " of " + componentName + " does not exist", __FILE__,
                                 __LINE__);
    return -1;
}
