// The controller and its preset manager with an instrument that declares macros:
// a preset that uses none gets the mapping file's default macros, their names and
// their hold on their destinations.
#include "ControllerSetterTestSupport.h"
#include "PresetFileSupport.h"

#include "../../../../basictools/tests/TemporaryFolder.h"
#include "Mapping/ParamMappingMgr.h"
#include "PresetManager/PresetManager.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Ondrel::WrapperLib;

namespace {

constexpr int kMacros = 2;
constexpr int kIndices = 2;
constexpr int kEnvelopePoints = 4;

// The instrument's contents file with two macros of two mapping indices each (model, amount,
// base, total, minimum, maximum and envelope parameters per index), a macro-name parameter per
// macro and the macro panel's "Macro Edited", and a mapping file whose default macros drive
// oscillator parameters.
class ControllerDefaultMacros : public StartedController {
protected:
    void SetUp() override
    {
        const std::string contents = mContents.Folder() + "/Orvex V3.xml";
        std::string text = ReadText(contents);
        // Automatable host parameters come before the others.
        InsertAfter(text, "<vst>", HostParams());
        InsertBefore(text, "</internal>", InternalParams());
        text = InstrumentContentsCopy::MoveFirstAddedHostId(text, InstrumentContentsCopy::ParamCount(HostParams()));
        std::ofstream(contents, std::ios::trunc) << text;
        std::ofstream(mContents.Folder() + "/mapping.pref.xml") << R"(<rootnode><defaultmappingmacro name="d">
            <macro name="Bright"><dest name="WIDTH_OSC1"/></macro>
            <macro name="Motion"><dest name="FINE_TUNE_OSC1"/><dest name="COARSE_TUNE_OSC1"/></macro>
            </defaultmappingmacro></rootnode>)";
        StartedController::SetUp();
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void InsertBefore(std::string& text, const std::string& marker, const std::string& inserted)
    {
        const auto at = text.rfind(marker);
        ASSERT_NE(at, std::string::npos) << marker;
        text.insert(at, inserted);
    }
    static void InsertAfter(std::string& text, const std::string& marker, const std::string& inserted)
    {
        const auto at = text.find(marker);
        ASSERT_NE(at, std::string::npos) << marker;
        text.insert(at + marker.size(), "\n" + inserted);
    }
    static std::string Macro(int m) { return "__Macro" + std::to_string(m); }
    static std::string HostParams()
    {
        std::ostringstream out;
        for (int m = 1; m <= kMacros; ++m)
            out << "<param name=\"" << Macro(m) << "\" display_name=\"Macro " << m << "\" mappable=\"1\" mapping_param=\"Macro"
                << m << "_Mapped1\" nb_mapping=\"" << kIndices << "\" transmittedtoprocessor=\"0\" defaultvalnorm=\"0\"/>\n";
        return out.str();
    }
    static std::string InternalParams()
    {
        std::ostringstream out;
        // The macro panel's choice of macro: one item per macro.
        out << "<param name=\"Macro Edited\" transmittedtoprocessor=\"0\" default_item=\"0\">";
        for (int m = 1; m <= kMacros; ++m)
            out << "<item text=\"" << m << "\"/>";
        out << "</param>\n";
        for (int m = 1; m <= kMacros; ++m) {
            const std::string owner = Macro(m);
            const std::string prefix = "Macro" + std::to_string(m);
            for (int j = 1; j <= kIndices; ++j)
                out << "<param name=\"" << prefix << "_Mapped" << j << "\" is_mapping_param=\"1\" mappable_param=\""
                    << owner << "\" transmittedtoprocessor=\"0\"/>\n";
            for (int j = 1; j <= kIndices; ++j) {
                const std::string index = std::to_string(j);
                out << "<param name=\"" << prefix << "_Amount" << index << "\" is_mapping_amount_param=\"1\" mappable_param=\""
                    << owner << "\" mapping_index=\"" << j - 1 << "\" transmittedtoprocessor=\"0\" defaultvalnorm=\"1\"/>\n";
                for (const char* role : {"basevalue", "totalvalue", "minvalue", "maxvalue"})
                    out << "<param name=\"" << prefix << "_" << role << index << "\" is_mapping_" << role
                        << "_param=\"1\" mappable_param=\"" << owner << "\" mapping_index=\"" << j - 1
                        << "\" transmittedtoprocessor=\"0\" defaultvalnorm=\"0\"/>\n";
                // The last active point first (its items count the points), then every X, then every Y.
                out << "<param name=\"" << prefix << "_Env" << index << "_Last\" is_mapping_amount_env_param=\"1\" mappable_param=\""
                    << owner << "\" mapping_index=\"" << j - 1 << "\" transmittedtoprocessor=\"0\" default_item=\"0\">";
                for (int p = 0; p < kEnvelopePoints; ++p)
                    out << "<item text=\"" << p << "\"/>";
                out << "</param>\n";
                for (int p = 0; p < 2 * kEnvelopePoints; ++p)
                    out << "<param name=\"" << prefix << "_Env" << index << "_" << p
                        << "\" is_mapping_amount_env_param=\"1\" mappable_param=\"" << owner << "\" mapping_index=\""
                        << j - 1 << "\" transmittedtoprocessor=\"0\" defaultvalnorm=\"0\"/>\n";
            }
            out << "<param name=\"" << prefix << "_Name\" is_macro_name_param=\"1\" transmittedtoprocessor=\"0\" datasize=\"64\"/>\n";
        }
        return out.str();
    }
    PresetManager& Manager() const { return *mController->GetPresetManager(); }
    std::string TextOf(uint32_t id)
    {
        const ParamValue& value = ValueOf(id);
        return value.IsFloat() ? std::string() : std::string(static_cast<const char*>(value.GetData()), value.GetSize());
    }
    void Set(int32_t source, uint32_t id, float value)
    {
        ParamValue moved = ParamValue::FromFloat(value);
        mController->SetParamValue(source, id, moved);
    }
    int32_t DestinationOf(uint32_t macro, uint32_t index)
    {
        int32_t destination = -1;
        return mController->GetParamMappingMgr().GetMappedDestinationParamIdAt(macro, destination, index) ? destination
                                                                                                       : -1;
    }

    TemporaryFolder mFolder;
};

TEST_F(ControllerDefaultMacros, APresetWithoutMacrosGetsTheDefaultMacrosNamesAndDestinations)
{
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    const MappingSlotData& slot = mappings.GetSlot(0);
    ASSERT_EQ(slot.mMacroParamIds.size(), static_cast<size_t>(kMacros)) << "the instrument's macros are slot 0's";
    ASSERT_EQ(slot.mMacroNameParamIds.size(), static_cast<size_t>(kMacros));
    ASSERT_EQ(slot.mModels.count("Macro1_Mapped"), 1u);
    ASSERT_EQ(slot.mModels.at("Macro1_Mapped").mModelParamIds.size(), static_cast<size_t>(kIndices));
    const uint32_t bright = IdOf(Macro(1));
    const uint32_t motion = IdOf(Macro(2));
    const uint32_t width = IdOf("WIDTH_OSC1");
    const uint32_t fine = IdOf("FINE_TUNE_OSC1");
    const uint32_t coarse = IdOf("COARSE_TUNE_OSC1");

    // A preset of this instrument that stores no macro value and no macro mapping.
    const std::string path = WritePreset(mFolder.Path(), "Plain", {{"WIDTH_OSC1", 0.25f}, {"FINE_TUNE_OSC1", 0.5f},
                                                                   {"COARSE_TUNE_OSC1", 0.75f}});
    Manager().LoadPresetFromInfo(Request(path, false));
    ASSERT_EQ(Manager().GetCurrentPreset().id.name, "Plain");

    // The defaults are restored: names into the macro-name parameters, destinations into the models.
    EXPECT_EQ(TextOf(IdOf("Macro1_Name")), "Bright");
    EXPECT_EQ(TextOf(IdOf("Macro2_Name")), "Motion");
    EXPECT_EQ(slot.mMacroNames, (std::vector<std::string>{"Bright", "Motion"}));
    EXPECT_EQ(DestinationOf(bright, 0), static_cast<int32_t>(width));
    EXPECT_EQ(DestinationOf(bright, 1), -1) << "the default names one destination";
    EXPECT_EQ(DestinationOf(motion, 0), static_cast<int32_t>(fine));
    EXPECT_EQ(DestinationOf(motion, 1), static_cast<int32_t>(coarse));
    // Mapped, each destination keeps the preset's value.
    EXPECT_NEAR(ValueOf(width).GetFloat(), 0.25f, 1e-5f);
    EXPECT_NEAR(ValueOf(fine).GetFloat(), 0.5f, 1e-5f);
    EXPECT_NEAR(ValueOf(coarse).GetFloat(), 0.75f, 1e-5f);

    // Moving a macro moves what it drives, and only that; back where it was, so are they.
    const float brightAt = ValueOf(bright).GetFloat();
    const float motionAt = ValueOf(motion).GetFloat();
    Set(BaseController::kFirstGuiSource, motion, motionAt > 0.5f ? 0.0f : 1.0f);
    EXPECT_GT(std::abs(ValueOf(fine).GetFloat() - 0.5f), 1e-3f) << "the macro drives its first destination";
    EXPECT_GT(std::abs(ValueOf(coarse).GetFloat() - 0.75f), 1e-3f) << "and its second";
    EXPECT_NEAR(ValueOf(width).GetFloat(), 0.25f, 1e-5f) << "the other macro's destination stays";
    Set(BaseController::kFirstGuiSource, motion, motionAt);
    EXPECT_NEAR(ValueOf(fine).GetFloat(), 0.5f, 1e-4f);
    EXPECT_NEAR(ValueOf(coarse).GetFloat(), 0.75f, 1e-4f);
    Set(BaseController::kFirstGuiSource, bright, brightAt > 0.5f ? 0.0f : 1.0f);
    EXPECT_GT(std::abs(ValueOf(width).GetFloat() - 0.25f), 1e-3f);
    EXPECT_NEAR(ValueOf(fine).GetFloat(), 0.5f, 1e-4f);
}

// A macro's mappings are in the state the host saves and no parameter it lists shows them: a new
// destination marks the host's project changed, once until the host saves again.
TEST_F(ControllerDefaultMacros, AMacrosNewDestinationMarksTheHostsProjectChanged)
{
    DirtyRecordingHandler host;
    mController->setComponentHandler(&host);
    DrainMessages();
    ParamMappingMgr& mappings = mController->GetParamMappingMgr();
    for (const char* destination : {"COARSE_TUNE_OSC1", "FINE_TUNE_OSC1"}) {
        SCOPED_TRACE(destination);
        Steinberg::MemoryStream saved;
        ASSERT_EQ(mController->getState(&saved), Steinberg::kResultOk);
        const int before = host.Marks();
        mappings.SetMappedParameterModelAndMarkModified(IdOf(Macro(1)), IdOf(destination), 1);
        mappings.SetMappedParameterModelAndMarkModified(IdOf(Macro(2)), IdOf(destination), 1);
        DrainMessages();
        EXPECT_EQ(host.Marks(), before + 1);
    }
    mController->setComponentHandler(&mHandler);
}

} // namespace
