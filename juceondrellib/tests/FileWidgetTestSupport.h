#pragma once

#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace OrvexTest {

// The button journal records texts too.
using TextSignalJournal = SignalJournal;

// A recording controller that tells its view about notified data writes, as the plug-in's does.
class DataController : public FakeController {
public:
    DataController(FakeParameter parameter, int id, ControllerCalls* calls, DUI::IViewControlled* view)
        : FakeController(std::move(parameter), id, calls), mView(view)
    {
    }
    void SetData(const void* data, int32_t size, bool notify) override
    {
        FakeController::SetData(data, size, notify);
        if (notify && mView != nullptr)
            mView->UpdateViewFromModel(static_cast<DUI::ParamId>(GetBoundParamId()));
    }

private:
    DUI::IViewControlled* mView;
};

// A data parameter of size bytes (all zero).
inline FakeParameter DataParameter(const std::string& name, std::size_t size)
{
    FakeParameter parameter;
    parameter.name = name;
    parameter.data.assign(size, '\0');
    parameter.dataSize = size;
    return parameter;
}

// A widget bench whose resources folder also holds the files and folders
// the widgets browse; paths are absolute.
class FileBench : public ButtonBench {
public:
    explicit FileBench(Ondrel::IPresetManager* presets = nullptr) : ButtonBench(presets)
    {
        Shared().mResourcesFolder = Resources().Path();
    }

    // Each build starts from an empty root, so one bench builds many variants.
    bool Build(const std::string& body)
    {
        Root().RemoveAllSmartChildren();
        Shared().mComponents.clear();
        return ButtonBench::Build(body);
    }
    std::string Folder(const std::string& relative)
    {
        const std::string path = Resources().Path() + relative;
        std::filesystem::create_directories(path);
        return path;
    }
    std::string File(const std::string& relative, const std::string& content = "x")
    {
        return Resources().Write(relative, content);
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* binding) override
    {
        if (id < 0 || id >= static_cast<int>(mParameters.size()))
            return nullptr;
        return new DataController(mParameters[static_cast<std::size_t>(id)], id, &Calls(), binding);
    }
    // Builds; throws with the build's error text on failure.
    void MustBuild(const std::string& body)
    {
        if (!Build(body))
            throw std::runtime_error(Error());
    }
};

} // namespace OrvexTest
