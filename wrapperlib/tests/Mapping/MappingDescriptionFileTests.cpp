#include "Mapping/ParamMappingMgr.h"

#include "../../../basictools/tests/HostileFiles.h"
#include "../../../basictools/tests/TemporaryFolder.h"
#include "threads/CSingleton.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "ParamsLogRecorder.h"
#include "files/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::WrapperLib;
using Ondrel::InstrumentCatalogue;
using Ondrel::Resources;
using ::testing::HasSubstr;

// A manager reading from a resources folder of its own.
class MappingDescriptionFile : public ::testing::Test {
protected:
    MappingDescriptionFile() : mPrevious(CSingleton<Resources>::GetInstance()->GetResourcesFolder())
    {
        CSingleton<Resources>::GetInstance()->SetResourcesFolder(mFolder.Path());
    }
    ~MappingDescriptionFile() override
    {
        if (!mPrevious.empty())
            CSingleton<Resources>::GetInstance()->SetResourcesFolder(mPrevious);
    }

    std::string MainPath() const { return mFolder.Path() + "/mapping.pref.xml"; }
    void WriteMain(const std::string& body) const { mFolder.WriteFile("mapping.pref.xml", Root(body)); }
    void WriteInstrumentFile(uint32_t id, const std::string& body) const
    {
        mFolder.WriteFile(InstrumentCatalogue::GetFullName(id, true) + "/resources/mapping.pref.xml", Root(body));
    }
    static std::string Root(const std::string& body) { return "<rootnode>" + body + "</rootnode>"; }

    // Loads for instrumentId with macroCount macros registered.
    bool Load(int32_t instrumentId, std::size_t macroCount = 0, std::vector<std::string> controllers = {})
    {
        mManager = std::make_unique<ParamMappingMgr>();
        mManager->GetPendingSlot(0).mInstrumentId = instrumentId;
        mManager->GetPendingSlot(0).mMacroParamIds.assign(macroCount, 7);
        mManager->SetControllerNames(std::move(controllers));
        return mManager->LoadConfig();
    }
    const MappingFamily* Family(const std::string& name) const
    {
        for (const MappingFamily& family : mManager->GetFamilies())
            if (family.mName == name)
                return &family;
        return nullptr;
    }
    std::vector<std::string> FamilyNames() const
    {
        std::vector<std::string> names;
        for (const MappingFamily& family : mManager->GetFamilies())
            names.push_back(family.mName);
        return names;
    }

    TemporaryFolder mFolder;
    std::string mPrevious;
    std::unique_ptr<ParamMappingMgr> mManager;
};

TEST_F(MappingDescriptionFile, MissingFileLoadsNothingForAnyInstrument)
{
    WriteInstrumentFile(2, R"(<defaultmappingmacro><macro name="M"><dest name="A"/></macro></defaultmappingmacro>)");
    for (int32_t id : {5, 1, 50, 60}) {
        SCOPED_TRACE(id);
        ParamsLogRecorder log({"parameters"}, CLog::kInfo);
        EXPECT_TRUE(Load(id, 3));
        EXPECT_EQ(log.CountContaining(" No param mapping file : " + MainPath()), 1u);
        EXPECT_TRUE(mManager->GetFamilies().empty());
        EXPECT_TRUE(mManager->GetDefaultMacros()[2].empty());
    }
}

TEST_F(MappingDescriptionFile, EmptyOrMalformedFilesFail)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "Error on opening mapping XML file : " + MainPath()},
        {"<other/>", "Error on opening mapping XML file : " + MainPath()},
        {"<rootnode><param/></rootnode>", "Attribute (name) required not defined"},
        {"<rootnode><block name=\"B\"/></rootnode>", "Attribute (nbblock) required not defined"},
        {"<rootnode><block name=\"B\" nbblock=\"x\"/></rootnode>", "stol"},
        {"<rootnode><block name=\"B\" nbblock=\"100000\"/></rootnode>", "nbblock out of range"},
        {"<rootnode><param name=\"P\"><dest name=\"A\"/></param></rootnode>", "Attribute (dest_slot) required"},
        {"<rootnode><param name=\"P\" dest_slot=\"any\" default_mapping=\"yes\"><dest name=\"A\"/></param></rootnode>",
         "yes"},
        {"<rootnode><param name=\"P\" dest_slot=\"0\"><slot id=\"999\"><dest name=\"A\"/></slot></param></rootnode>",
         "id out of range"},
        {"<rootnode><a name=\"x\"", ""},
        {"<rootnode><block name=\"A\" nbblock=\"1000\"><block name=\"B\" nbblock=\"1000\"/></block></rootnode>",
         "blocks repeat more than 65536 times"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        mFolder.WriteFile("mapping.pref.xml", text);
        ParamsLogRecorder log({"parameters"});
        EXPECT_FALSE(Load(5));
        EXPECT_EQ(log.CountContaining("[XML] Error on parse mapping file " + MainPath() + " : "), 1u);
        EXPECT_EQ(log.CountContaining(message), 1u);
    }
}

// A FIFO where the file belongs stopped the plug-in's initialisation for ever: it, and whatever
// else is no regular file within the bound, fails the load at once, with its reason.
TEST_F(MappingDescriptionFile, WhatIsNoRegularFileWithinTheBoundFailsAtOnce)
{
    using namespace std::chrono_literals;
    for (const HostileFile kind : kHostileFiles) {
        SCOPED_TRACE(Describe(kind));
        PlaceHostileFile(kind, MainPath(), ParamMappingMgr::kMaxMappingFileBytes);
        ParamsLogRecorder log({"parameters"});
        bool loaded = true;
        ASSERT_TRUE(ReturnsWithin(kHangBound, [&] { loaded = Load(5); }, mFolder.Path()));
        EXPECT_FALSE(loaded);
        const std::string reason = kind == HostileFile::kOverBound ? "Mapping XML file too large : "
                                                                   : "Mapping XML file is not a regular file : ";
        EXPECT_EQ(log.CountContaining(reason + MainPath()), 1u) << log.All();
    }
}

TEST_F(MappingDescriptionFile, BlocksNameTheirFamilies)
{
    WriteMain(R"(<block name="Osc" nbblock="2"><param name="Pitch" dest_slot="any"><dest name="A"/></param></block>
                 <block name="Flt" nbblock="1"><param name="Pitch" dest_slot="any"><dest name="A"/></param></block>
                 <block name="" nbblock="2"><param name="Pitch" dest_slot="any"><dest name="A"/></param></block>
                 <block name="None" nbblock="0"><param name="Pitch" dest_slot="any"><dest name="A"/></param></block>
                 <other name="skipped"/>)");
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"Osc1_Pitch", "Osc2_Pitch", "Flt_Pitch", "1_Pitch", "2_Pitch"}));
    EXPECT_EQ(Family("Osc1_Pitch")->mBlockIndex, 0);
    EXPECT_EQ(Family("Osc2_Pitch")->mBlockIndex, 1);
    EXPECT_EQ(Family("Osc2_Pitch")->mDestSlot, -1);
}

TEST_F(MappingDescriptionFile, FamilyFormsPagesAndDestinationSlots)
{
    const std::string full = InstrumentCatalogue::GetFullName(5, true);
    WriteMain(R"(<param name="Cur" dest_slot="current" prefix_slot1="P1 "><slot id="0"><dest name="A"/></slot></param>
                 <param name="Any" dest_slot="any" default_mapping="0"><slot id="0"><dest name="A"/></slot>
                   <slot id="3"><dest name="B"/></slot></param>
                 <param name="Three" dest_slot="3"><slot id="1"><dest name="A"/></slot></param>
                 <param name="Inst" dest_slot="2"><instrument name=")" + full + R"("><dest name="C"/></instrument></param>)");
    ASSERT_TRUE(Load(5));
    EXPECT_EQ(Family("Cur")->mDestSlot, -1);
    EXPECT_EQ(Family("Cur")->mSlotPrefixes[1], "P1 ");
    EXPECT_TRUE(Family("Cur")->mDefaultMapping);
    const MappingFamily& any = *Family("Any");
    EXPECT_EQ(any.mDestSlot, -2);
    EXPECT_FALSE(any.mDefaultMapping);
    EXPECT_EQ(any.mType, kMappingTypeSlot);
    ASSERT_EQ(any.mPages.size(), 4u);
    EXPECT_TRUE(any.mPages[1].empty());
    EXPECT_TRUE(any.mPages[2].empty());
    EXPECT_EQ(any.mPages[3].at(0).mName, "B");
    EXPECT_EQ(Family("Three")->mDestSlot, 3);
    const MappingFamily& inst = *Family("Inst");
    EXPECT_EQ(inst.mType, kMappingTypeInstrument);
    ASSERT_EQ(inst.mPages.size(), 105u);
    EXPECT_EQ(inst.mPages[5].at(0).mName, "C");
    EXPECT_EQ(inst.mBlockIndex, -1);
}

TEST_F(MappingDescriptionFile, ParamNeedsExactlyOneForm)
{
    const std::string message =
        "mapping file: 'param' node must have either 'instrument' or 'slot' or 'default_param_name' as children";
    for (const std::string& children : {std::string(R"(<instrument name="x"/><dest name="A"/>)"), std::string()}) {
        WriteMain(R"(<param name="P" dest_slot="any">)" + children + "</param>");
        ParamsLogRecorder log({"parameters"});
        EXPECT_FALSE(Load(5));
        EXPECT_EQ(log.CountContaining(message), 1u);
        EXPECT_EQ(log.CountContaining("Load mapped parameter failed on file : " + MainPath()), 1u);
    }
}

TEST_F(MappingDescriptionFile, InstrumentNames)
{
    const std::string plain = InstrumentCatalogue::GetName(5);
    const std::string other = InstrumentCatalogue::GetFullName(7, true);
    const struct {
        std::string instruments;
        bool ok;
        std::string message;
    } cases[] = {
        {R"(<instrument name="NoSuchThing"><dest name="A"/></instrument>)", false,
         "[XML] Mapping : bad instrument name found : NoSuchThing"},
        {R"(<instrument name=")" + other + R"("/>)", false,
         "[XML] Mapping : instrument " + InstrumentCatalogue::GetName(7) + " not found."},
        // Id 60 without destinations ends the family: the bad name after it is never read.
        {R"(<instrument name=")" + InstrumentCatalogue::GetFullName(60, true) + R"("/><instrument name="NoSuchThing"/>)",
         true, ""},
        {R"(<instrument name=")" + plain + R"("><dest name="A"/></instrument>)", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instruments);
        WriteMain(R"(<param name="P" dest_slot="any">)" + c.instruments + "</param>");
        ParamsLogRecorder log({"parameters"});
        EXPECT_EQ(Load(5), c.ok);
        if (!c.message.empty()) {
            EXPECT_EQ(log.CountContaining(c.message), 1u);
        }
    }
}

TEST_F(MappingDescriptionFile, DefaultMacrosOfInstrumentFiles)
{
    WriteInstrumentFile(2, R"(<nothing name="x"/>)");
    WriteInstrumentFile(3, R"(<defaultmappingmacro><macro name="Empty"/><macro name="M" display_param_name="MN">
                              <dest name="A"/></macro></defaultmappingmacro>)");
    WriteMain(R"(<param name="P" dest_slot="any"><instrument name=")" + InstrumentCatalogue::GetFullName(7, true)
              + R"("><dest name="A"/><defaultmappingmacro><macro name="X"><dest name="A"/></macro>
                 </defaultmappingmacro></instrument></param>
                 <defaultmappingmacro name="d"><macro name="Y"><dest name="B"/></macro></defaultmappingmacro>)");
    ASSERT_TRUE(Load(50, 4));
    EXPECT_TRUE(mManager->GetDefaultMacros()[2].empty());
    const auto& macros = mManager->GetDefaultMacros()[3];
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0].mName, "Empty");
    EXPECT_TRUE(macros[0].mPage.empty());
    EXPECT_EQ(macros[1].mDisplayParamName, "MN");
    EXPECT_EQ(macros[1].mPage.size(), 1u);
    EXPECT_EQ(mManager->GetDefaultMacros()[7].at(0).mName, "X");
    // A "defaultmappingmacro" of the root belongs to the instrument being initialised.
    EXPECT_EQ(mManager->GetDefaultMacros()[50].at(0).mName, "Y");
    // No "MacroN_Mapped" families for the multi-part hosts.
    EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"P"}));

    mFolder.WriteFile(InstrumentCatalogue::GetFullName(4, true) + "/resources/mapping.pref.xml", "");
    ParamsLogRecorder log({"parameters"});
    EXPECT_FALSE(Load(60));
    EXPECT_EQ(log.CountContaining("Error on opening mapping XML file : " + mFolder.Path() + "/"
                                  + InstrumentCatalogue::GetFullName(4, true) + "/resources/mapping.pref.xml"),
              1u);
}

TEST_F(MappingDescriptionFile, ControllerNamesAreChecked)
{
    const auto layouts = [](const std::string& first, const std::string& second) {
        return R"(<param name="P" dest_slot="any"><dest name="A"><layout name=")" + first + R"(" param="k"/></dest>
                  <dest name="B"><layout name=")" + second + R"(" param="k"/></dest></param>)";
    };
    const auto error = [](const std::string& name) {
        return "Midi Controller name " + name + " used in mapping.pref.xml not existing in controllers.pref.xml";
    };
    WriteMain(layouts("Zed", "Zed"));
    {
        ParamsLogRecorder log({"parameters"});
        EXPECT_FALSE(Load(5, 0, {"Known"}));
        EXPECT_EQ(log.CountContaining(error("Zed")), 1u);
    }
    WriteMain(layouts("Zed", "Alpha"));
    {
        ParamsLogRecorder log({"parameters"});
        EXPECT_FALSE(Load(5, 0, {"Known"}));
        EXPECT_EQ(log.CountContaining(error("Alpha")), 1u);
        EXPECT_EQ(log.CountContaining(error("Zed")), 0u);
    }
    EXPECT_TRUE(Load(5, 0, {"Alpha", "Zed"}));
    EXPECT_FALSE(Load(5, 0, {"alpha", "Zed"}));
}

TEST_F(MappingDescriptionFile, MacroFamiliesFollowTheFile)
{
    WriteMain(R"(<param name="P" dest_slot="any"><dest name="A"/></param>)");
    ASSERT_TRUE(Load(5, 3));
    EXPECT_EQ(FamilyNames(), (std::vector<std::string>{"P", "Macro1_Mapped", "Macro2_Mapped", "Macro3_Mapped"}));
    for (int n = 1; n <= 3; ++n) {
        const MappingFamily& family = *Family("Macro" + std::to_string(n) + "_Mapped");
        EXPECT_EQ(family.mType, kMappingTypeDest);
        EXPECT_EQ(family.mDestSlot, -2);
        EXPECT_FALSE(family.mDefaultMapping);
        ASSERT_EQ(family.mPages.size(), 1u);
        EXPECT_TRUE(family.mPages[0].empty());
        EXPECT_EQ(family.mBlockIndex, n - 1);
        EXPECT_EQ(family.mSlotPrefixes, (std::array<std::string, 3>{}));
    }
}

} // namespace
