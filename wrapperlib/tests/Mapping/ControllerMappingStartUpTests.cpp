// The controller's start-up with and without a mapping description in its resources folder.
#include "ControllerSetterTestSupport.h"

#include "threads/CSingleton.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParameterDescriptors.h"
#include "VST3/controller/BaseController.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Steinberg;
using Ondrel::WrapperLib::BaseController;

namespace {

// Starts controllers against a copied contents folder and checks what initialize returns, logs and
// registers depending on the mapping description found there. SetUp only creates an instance and
// loads its description files; the tests call initialize themselves, so a mapping file has to be
// written before that call. Tests that write one, or that release an initialized instance, create
// further instances beside mInstance and give those back themselves.
class ControllerMappingStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        mInstance = BaseController::CreateInstance(nullptr);
        Controller().LoadDescriptionFiles("Orvex V3.so");
    }
    // Only returns the reference CreateInstance gave; tests that initialize mInstance also
    // terminate it in their own bodies.
    void TearDown() override { mInstance->release(); }
    BaseController& Controller() const
    {
        // static_cast neither checks nor queries, so the FUnknown has to be converted through the
        // IEditController base it came from before going down to BaseController.
        return *static_cast<BaseController*>(static_cast<Vst::IEditController*>(mInstance));
    }
    // Used both to write the file and, verbatim, inside expected log messages, so the separator
    // must match the one the controller logs.
    std::string MappingFile() const { return mContents.Folder() + "/mapping.pref.xml"; }

    ControllerLogRecorder mLog;
    InstrumentContentsCopy mContents;
    FUnknown* mInstance = nullptr;
};

TEST_F(ControllerMappingStartUp, WithoutADescriptionTheInstanceStartsAsBefore)
{
    NamedHostApplication host(u"Orvex Mapping Host");
    ASSERT_EQ(Controller().initialize(&host), kResultOk);
    // A missing description is logged but does not stop the start-up, whereas one that is present
    // and fails to load makes initialize return kResultFalse.
    EXPECT_TRUE(mLog.Contains(" No param mapping file : " + MappingFile()));
    EXPECT_EQ(Controller().GetParamMappingMgr().GetSlot(0).mInstrumentId,
              static_cast<int32_t>(BaseController::kOwnInstrumentId));
    EXPECT_EQ(Controller().GetParamMappingMgr().GetSlot(0).mSlotIndex, 0);
    EXPECT_EQ(Controller().terminate(), kResultOk);
}

TEST_F(ControllerMappingStartUp, TheManagerListensToItsReservedParametersUntilTerminate)
{
    using Ondrel::WrapperLib::InstrumentParamDescArray;
    NamedHostApplication host(u"Orvex Mapping Host");
    ASSERT_EQ(Controller().initialize(&host), kResultOk);
    const auto* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(BaseController::kOwnInstrumentId);
    ASSERT_NE(descriptors, nullptr);
    const auto midiAssign = descriptors->FindParamId("MIDI Assign");
    ASSERT_TRUE(midiAssign.has_value());
    // Held by reference so that the checks after the second Init and after terminate see the live
    // container.
    const auto& registrations = Controller().GetParamMappingMgr().GetRegistrations();
    EXPECT_TRUE(registrations.contains(*midiAssign));
    // A second Init changes nothing, listening included.
    const std::size_t listened = registrations.size();
    EXPECT_TRUE(Controller().GetParamMappingMgr().Init(nullptr, 0));
    EXPECT_EQ(registrations.size(), listened);
    EXPECT_EQ(Controller().terminate(), kResultOk);
    // The instance still exists here, as TearDown releases it later, so it is terminate that
    // emptied the registrations.
    EXPECT_TRUE(registrations.empty());
}

TEST_F(ControllerMappingStartUp, DestroyingAnInitializedInstanceLeavesNoListener)
{
    // Released without terminate: the manager's listener base detaches it before the registry goes.
    FUnknown* instance = BaseController::CreateInstance(nullptr);
    auto& controller = *static_cast<BaseController*>(static_cast<Vst::IEditController*>(instance));
    controller.LoadDescriptionFiles("Orvex V3.so");
    NamedHostApplication host(u"Orvex Mapping Host");
    ASSERT_EQ(controller.initialize(&host), kResultOk);
    // Without registrations at this point, the release below would have nothing to detach.
    EXPECT_FALSE(controller.GetParamMappingMgr().GetRegistrations().empty());
    instance->release();
}

// A description whose layouts name the hardware controller "name".
std::string DescriptionWithLayoutFor(const std::string& name)
{
    // The name goes into the XML unescaped, so callers must pass one without markup characters or
    // quotes.
    return "<rootnode><param name=\"P\" dest_slot=\"any\"><dest name=\"A\"><layout name=\"" + name +
           "\" param=\"k\"/></dest></param></rootnode>";
}

TEST_F(ControllerMappingStartUp, LayoutsNameControllersOfTheInstalledControllersFile)
{
    std::filesystem::create_directories(mContents.Folder() + "/controllers");
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before initialize runs.
    std::ofstream(mContents.Folder() + "/controllers/controllers.prefmidi.xml")
        << "<rootnode><defaultcontroller name=\"Pad\"/><controller name=\"Pad\" midiname=\"Pad MIDI\"/></rootnode>";
    struct Case {
        const char* controller;
        Steinberg::tresult result;
    };
    // "Pad" is declared in the file above and starts with no complaint; "Other" is not, so
    // initialize gives kResultFalse and the log names it.
    for (const Case& c : {Case{"Pad", kResultOk}, Case{"Other", kResultFalse}}) {
        SCOPED_TRACE(c.controller);
        std::ofstream(MappingFile(), std::ios::trunc) << DescriptionWithLayoutFor(c.controller);
        FUnknown* instance = BaseController::CreateInstance(nullptr);
        auto& controller = *static_cast<BaseController*>(static_cast<Vst::IEditController*>(instance));
        controller.LoadDescriptionFiles("Orvex V3.so");
        NamedHostApplication host(u"Orvex Mapping Host");
        // EXPECT rather than ASSERT, so a failing case still reaches terminate and release.
        EXPECT_EQ(controller.initialize(&host), c.result);
        EXPECT_EQ(mLog.Contains(std::string("Midi Controller name ") + c.controller +
                                " used in mapping.pref.xml not existing in controllers.pref.xml"),
                  c.result != kResultOk);
        controller.terminate();
        instance->release();
    }
}

TEST_F(ControllerMappingStartUp, AnUnreadableDescriptionRefusesTheInstance)
{
    const std::string cases[] = {
        "",
        // No controllers file is installed: any layout names an unknown controller.
        DescriptionWithLayoutFor("Pad"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::ofstream(MappingFile(), std::ios::trunc) << text;
        FUnknown* instance = BaseController::CreateInstance(nullptr);
        auto& controller = *static_cast<BaseController*>(static_cast<Vst::IEditController*>(instance));
        controller.LoadDescriptionFiles("Orvex V3.so");
        NamedHostApplication host(u"Orvex Mapping Host");
        EXPECT_EQ(controller.initialize(&host), kResultFalse);
        // Only the message up to the colon is matched; the reason that follows it is left open.
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse mapping file " + MappingFile() + " : "));
        controller.terminate();
        instance->release();
    }
}

} // namespace
