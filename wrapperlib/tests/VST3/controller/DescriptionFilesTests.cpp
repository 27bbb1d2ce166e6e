#include "ControllerTestSupport.h"

#include "../../../../basictools/tests/TemporaryFolder.h"
#include "files/Resources.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

using Ondrel::WrapperLib::BaseController;

namespace {

class DescriptionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        mInstance = BaseController::CreateInstance(nullptr);
        mController = static_cast<BaseController*>(static_cast<Steinberg::Vst::IEditController*>(mInstance));
    }
    void TearDown() override { mInstance->release(); }

    // A resource folder holding the given files, registered for the lookups.
    void Install(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            mFolder.WriteFile(file, "<rootnode/>");
        CSingleton<Ondrel::Resources>::GetInstance()->AddNewResourcesPath(mFolder.Path());
    }

    ControllerLogRecorder mLog;
    TemporaryFolder mFolder;
    Steinberg::FUnknown* mInstance = nullptr;
    BaseController* mController = nullptr;
};

TEST_F(DescriptionFiles, NamesComeFromTheModuleName)
{
    EXPECT_EQ(BaseController::ModuleName(), "wrapperlib_unit_tests"); // this test binary
    Install({"Orvex V3.xml", "Orvex V3_actions.xml", "Orvex V3_gui.xml",
             "controllers/controllers-common.prefmidi.xml"});
    mController->LoadDescriptionFiles("Orvex V3.so");

    const std::string folder = mFolder.Path();
    EXPECT_EQ(mController->GetParamXML(), folder + "/Orvex V3.xml");
    EXPECT_EQ(mController->GetActionsXML(), folder + "/Orvex V3_actions.xml");
    EXPECT_EQ(mController->GetGUIXML(), folder + "/Orvex V3_gui.xml");
    EXPECT_EQ(mController->GetControllersPrefMidiXML(), folder + "/controllers/controllers-common.prefmidi.xml");
    EXPECT_TRUE(mLog.Contains("Set Resources Folder to : " + folder + "\n"));
    EXPECT_EQ(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder(), folder + "/");
    for (int table = 0; table < 2; ++table)
        EXPECT_EQ(mController->GetSlot(table, 0).mPreferencesFolder, folder + "/");
}

TEST_F(DescriptionFiles, PreferredControllersFileWinsAndANameWithoutDotIsTheBase)
{
    Install({"Orvex V3.xml", "Orvex V3_gui.xml", "controllers/controllers.prefmidi.xml",
             "controllers/controllers-common.prefmidi.xml"});
    mController->LoadDescriptionFiles("Orvex V3");
    EXPECT_EQ(mController->GetParamXML(), mFolder.Path() + "/Orvex V3.xml");
    EXPECT_EQ(mController->GetControllersPrefMidiXML(), mFolder.Path() + "/controllers/controllers.prefmidi.xml");
    EXPECT_EQ(mController->GetActionsXML(), "");
    EXPECT_TRUE(mLog.Contains("There's no parameter actions XML."));
}

TEST_F(DescriptionFiles, MissingGuiFileIsReportedButTheFoldersAreStillSet)
{
    Install({"Solo.xml"});
    mController->LoadDescriptionFiles("Solo.so");
    EXPECT_EQ(mController->GetGUIXML(), "");
    EXPECT_EQ(mController->GetControllersPrefMidiXML(), "");
    EXPECT_TRUE(mLog.Contains("[XML] File not found, unlock and exit.\n[LOG] ## filename_gui = Solo_gui.xml"));
    EXPECT_TRUE(mLog.Contains("Set Resources Folder to : " + mFolder.Path() + "\n"));
    EXPECT_EQ(mController->GetSlot(0, 0).mPreferencesFolder, mFolder.Path() + "/");
}

TEST_F(DescriptionFiles, MissingParameterFileLeavesTheResourcesFolderEmpty)
{
    mController->LoadDescriptionFiles("NoSuchModule.so");
    EXPECT_EQ(mController->GetParamXML(), "");
    EXPECT_TRUE(mLog.Contains("Condition failed  => fileStatus\nin file : BaseController.cpp:"));
    EXPECT_TRUE(mLog.Contains("[LOG] ## filename = NoSuchModule.xml"));
    EXPECT_TRUE(mLog.Contains("Set Resources Folder to : \n"));
    EXPECT_EQ(mController->GetSlot(1, 0).mPreferencesFolder, "");
}

} // namespace
