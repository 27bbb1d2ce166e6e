#pragma once

#include "BuildPassTestSupport.h"
#include "Debug/MainGuiName.h"
#include "GuiFixtures.h"
#include "Preset/manager/StubPresetManager.h"
#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace OrvexTest {

namespace DUI = Ondrel::JuceOndrelLib::DeclarativeUI;

// The main GUI of a plug-in as the previews see it: its description file in
// the resource folder, its builder (constants, syntax version) and the
// builders it hands out for previews (fake parameter tables: no substitute
// models, so that the widget editor's own are the only ones).
class MainGui : public Ondrel::StubPresetManager {
public:
    // The files are written (paths relative to the resource folder) before the main GUI is built.
    explicit MainGui(const std::string& constants = "<double name='KNOB_M' value='36'/>", bool builds = true,
                     const std::string& components = "",
                     const std::string& styles = "<predefined-style title='round' rounded-corners-size='5'/>",
                     const std::map<std::string, std::string>& files = {})
        : mBuilds(builds), mRoot(std::make_unique<DUI::SmartComponent>("Main Root"))
    {
        mRoot->setSize(400, 300);
        for (const auto& [path, text] : files)
            mResources.Write(path, text);
        const std::string gui = GuiFile("<constants>" + constants + "</constants><predefined-styles>" + styles +
                                            "</predefined-styles><components x='0' y='0' w='400' h='300'>" +
                                            components + "</components>",
                                        2);
        mResources.Write(GuiFileName(), gui);
        mMain = std::make_unique<FakeBuilder>(this, mRoot.get(), 0);
        EXPECT_TRUE(mMain->BuildUI(mResources.Path() + GuiFileName(), "", "", false, nullptr))
            << mMain->GetLastError();
    }
    static std::string GuiFileName() { return Ondrel::JuceOndrelLib::Debug::MainGuiFileName(); }
    DUI::UIBuilder* GetControllerObject() override { return mMain.get(); }
    std::unique_ptr<DUI::UIBuilder> CreateUIBuilder(int slot, DUI::SmartComponent* root) override
    {
        ++created;
        if (!mBuilds)
            return nullptr;
        return std::make_unique<FakeBuilder>(this, root, slot);
    }
    ResourceFolderFixture& Resources() { return mResources; }
    int created = 0;

private:
    bool mBuilds;
    ResourceFolderFixture mResources;
    std::unique_ptr<DUI::SmartComponent> mRoot;
    std::unique_ptr<FakeBuilder> mMain;
};

} // namespace OrvexTest
