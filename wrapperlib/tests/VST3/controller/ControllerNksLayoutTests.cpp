// The NKS layout: the metadata packed for NKS hosts (performance knobs,
// groups and sections, bipolar, on/off and waveform displays), the
// performance list and the name prefix rule of the pages.
#include "ControllerSetterTestSupport.h"

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiConfigManager.h"

#include "public.sdk/source/common/memorystream.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <msgpack.hpp>

#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <map>
#include <tuple>

using Ondrel::WrapperLib::BaseController;

namespace {

// Host parameters of special displays added to a copy of the instrument's contents file.
void AddHostParameters(const std::string& contentsFile)
{
    std::ifstream in(contentsFile);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the same path is opened again for writing at the end.
    in.close();
    const std::string anchor = "<vst>";
    const size_t at = text.find(anchor);
    // A fatal assertion leaves this helper only, and does so before the file is written, so a
    // missing anchor leaves the contents unchanged.
    ASSERT_NE(at, std::string::npos);
    // Each entry probes one display rule: an on/off name with a prefix and one without, a wave
    // list of five items, one of only two, and a stepped range from -1 to 1.
    const std::string added =
        "\n<param name=\"Drive On/Off\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"1\" defaultvalnorm=\"0\"/>"
        "\n<param name=\"On/Off\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"1\" defaultvalnorm=\"0\"/>"
        "\n<param name=\"Osc Wave\" default_item=\"0\"><item text=\"Sine\"/><item text=\"Saw Up\"/>"
        "<item text=\"Saw Down\"/><item text=\"Square\"/><item text=\"Random\"/></param>"
        "\n<param name=\"Two Wave\" default_item=\"0\"><item text=\"A\"/><item text=\"B\"/></param>"
        "\n<param name=\"Bipolar Steps\" mapping=\"linear\" mapping-min=\"-1\" mapping-max=\"1\" default_item=\"1\">"
        "<item text=\"Down\"/><item text=\"Centre\"/><item text=\"Up\"/></param>";
    text.insert(at + anchor.size(), added);
    // The count is taken from the inserted text itself, so a further entry needs no second number
    // kept in step.
    text = InstrumentContentsCopy::MoveFirstAddedHostId(text, InstrumentContentsCopy::ParamCount(added));
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the controller starts.
    std::ofstream(contentsFile, std::ios::trunc) << text;
}

class NksLayout : public StartedController {
protected:
    void SetUp() override
    {
        // Comes before the base set-up, which starts the controller, so that it starts with the
        // added parameters.
        AddHostParameters(mContents.Folder() + "/Orvex V3.xml");
        StartedController::SetUp();
    }
    // The host index of a parameter (its id in part 0).
    static uint32_t HostIndex(const std::string& name) { return IdOf(name); }

    using Display = std::tuple<uint8_t, uint8_t, uint32_t, std::vector<std::string>>;
    using Entry = std::tuple<uint32_t, std::string>;
    using Section = std::tuple<std::string, std::vector<Entry>>;
    using Group = std::tuple<std::string, std::vector<Section>>;
    // msgpack fills the tuples by position, so the order of their fields is the order in the
    // packed data. The displays are keyed by host index, and a parameter without a special display
    // has no entry.
    struct Decoded {
        std::vector<Section> performance;
        std::vector<Group> groups;
        std::map<uint32_t, Display> displays;
    };
    // A stream that counts the writes made to it.
    class CountingStream : public Steinberg::MemoryStream {
    public:
        // Counts the call, then lets the memory stream store the bytes, so the same object serves
        // both the write count and the decoding.
        Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 count, Steinberg::int32* written) override
        {
            ++writes;
            return MemoryStream::write(buffer, count, written);
        }
        int writes = 0;
    };
    Decoded WriteAndDecode()
    {
        CountingStream stream;
        EXPECT_EQ(mController->WriteNksMetadata(&stream), Steinberg::kResultOk);
        EXPECT_EQ(stream.writes, 1) << "the host reads one block";
        // The handle owns the memory that the unpacked objects point into, so it must live until
        // the three conversions are done. The decoded structure holds its own copies and may
        // outlive it.
        const msgpack::object_handle handle = msgpack::unpack(stream.getData(), static_cast<size_t>(stream.getSize()));
        const auto root = handle.get().as<std::map<std::string, msgpack::object>>();
        Decoded decoded;
        // A missing key or a differently shaped value throws here, which fails the test instead of
        // leaving an empty list behind.
        root.at("performance").convert(decoded.performance);
        root.at("groups").convert(decoded.groups);
        root.at("displays").convert(decoded.displays);
        return decoded;
    }
};

TEST_F(NksLayout, MetadataDisplaysBipolarOnOffAndWaveformParameters)
{
    EXPECT_EQ(mController->WriteNksMetadata(nullptr), Steinberg::kResultFalse);
    const Decoded decoded = WriteAndDecode();
    // Returns nullopt for a parameter with no entry, which keeps "no display" apart from an entry
    // full of zeros.
    const auto display = [&](const std::string& name) -> std::optional<Display> {
        const auto found = decoded.displays.find(HostIndex(name));
        return found == decoded.displays.end() ? std::nullopt : std::optional<Display>(found->second);
    };
    EXPECT_EQ(display("Bipolar Steps"), Display(1, 0, 0, {})) << "bipolar even when discrete";
    EXPECT_EQ(display("COARSE_TUNE_OSC1"), Display(1, 0, 0, {}));
    // The third number matches the count of labels that follow: 2 here and 5 for the wave list,
    // while the bipolar entries have 0 and no labels.
    EXPECT_EQ(display("Drive On/Off"), Display(2, 0, 2, {"Off", "On"}));
    // The labels follow the order of the items but are not their texts: "Saw Up" becomes "saw",
    // "Saw Down" becomes "saw2" and "Random" becomes "Rand".
    EXPECT_EQ(display("Osc Wave"), Display(3, 6, 5, {"sine", "saw", "saw2", "square", "Rand"}));
    // "Wave" in the name is not enough: with two items this parameter gets no display entry.
    EXPECT_EQ(display("Two Wave"), std::nullopt);
    EXPECT_EQ(display("WIDTH_OSC1"), std::nullopt);

    // Sections list "Drive On/Off" as "Drive"; "On/Off" keeps its name; every parameter is logged.
    std::map<uint32_t, std::string> listed;
    // Flattens groups and sections into one map by host index; if a parameter were listed twice,
    // the later name would win.
    for (const Group& group : decoded.groups)
        for (const Section& section : std::get<1>(group))
            for (const Entry& entry : std::get<1>(section))
                listed[std::get<0>(entry)] = std::get<1>(entry);
    EXPECT_EQ(listed.at(HostIndex("Drive On/Off")), "Drive");
    // Without its suffix this name would be empty, so it is kept whole.
    EXPECT_EQ(listed.at(HostIndex("On/Off")), "On/Off");
    EXPECT_TRUE(mLog.Contains("[NKS] Group: Master Section:Main Parameter:Drive"));
    // No "Petrel 3" configuration: an empty "Main" performance section.
    ASSERT_EQ(decoded.performance.size(), 1u);
    EXPECT_EQ(std::get<0>(decoded.performance.front()), "Main");
    EXPECT_TRUE(std::get<1>(decoded.performance.front()).empty());
}

TEST_F(NksLayout, PerformanceKnobsFollowThePetrel3ControllersInTheirOrder)
{
    // The layout is a named configuration of the store's lists (the controllers' fallback list).
    using Ondrel::JuceOndrelLib::MidiAssignmentConfig;
    MidiAssignmentConfig config;
    config.SetName("Petrel 3");
    config.mIsFactory = true;
    const uint32_t width = IdOf("WIDTH_OSC1");
    const uint32_t coarse = IdOf("COARSE_TUNE_OSC1");
    // Controller 71 is added before 74, yet the result must list 74's parameter first: the order
    // comes from the knob layout, neither from the order of adding nor from the controller
    // numbers.
    config.AddCCAssignment(71, 0, static_cast<int32_t>(width), false, false);
    config.AddCCAssignment(74, 0, static_cast<int32_t>(coarse), false, false);
    // Written straight into the map. It points at the same parameter as controller 71, so a list
    // built from every assignment would have three entries instead of two.
    config.mCCAssignments[MidiAssignmentConfig::CCKey(20, 0)].paramId = static_cast<int32_t>(width); // not a knob
    mController->GetMidiConfigManager().StoreConfig(config.Record(), config, true);
    const std::vector<BaseController::PerformanceParameter> knobs = mController->GetPerformanceParameters();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(knobs.size(), 2u);
    EXPECT_EQ(knobs[0].id, coarse);
    EXPECT_EQ(knobs[0].name, "Osc 1 Coarse Tune");
    EXPECT_EQ(knobs[1].id, width);
    // The packed metadata must carry the same ids, names and order as the list just checked.
    const Decoded decoded = WriteAndDecode();
    EXPECT_EQ(std::get<1>(decoded.performance.front()),
              (std::vector<Entry>{{coarse, "Osc 1 Coarse Tune"}, {width, "Osc 1 Pulse Width"}}));
    EXPECT_TRUE(mLog.Contains("[NKS] Performance: Osc 1 Coarse Tune"));
}

TEST(NksDumpLayout, SectionsBecomeSubmenusOnlyInGroupsOfSeveralAndItemIdsCountOn)
{
    using Ondrel::WrapperLib::NksGroup;
    const std::vector<NksGroup> groups = {{"Osc", {{"One", {{4, "Wave"}, {5, "Tune"}}}, {"Two", {{6, "Wave"}}}}},
                                          {"Amp", {{"Main", {{9, "Level"}}}}}};
    std::ostringstream text;
    juce::PopupMenu menu;
    // One call fills both the text and the menu, so the two expectations below describe the same
    // input.
    BaseController::WriteNksDump(text, menu, {{74, "Cutoff"}}, groups);
    // The text shows the parameters' own numbers, such as 74 and 9, and names every section, even
    // the single one of "Amp".
    EXPECT_EQ(text.str(), "# PERFORMANCE\n--- 74 Cutoff\n# GROUPS\n# Osc\n=== One\n----- 4 Wave\n----- 5 Tune\n"
                          "=== Two\n----- 6 Wave\n# Amp\n=== Main\n----- 9 Level\n");

    // The menu as "name:id" for items and "name[...]" for submenus.
    std::function<std::string(const juce::PopupMenu&)> shape = [&shape](const juce::PopupMenu& of) {
        std::string out;
        // The iterator starts before the first item, so next() has to succeed before getItem() may
        // be called.
        for (juce::PopupMenu::MenuItemIterator it(of); it.next();) {
            const juce::PopupMenu::Item& item = it.getItem();
            out += item.text.toStdString();
            // An entry with a submenu is shown by its content, so its own item id stays out of the
            // comparison.
            out += item.subMenu != nullptr ? "[" + shape(*item.subMenu) + "]" : ":" + std::to_string(item.itemID);
            out += " ";
        }
        return out;
    };
    // Ids count on across all submenus: Cutoff 1, Wave 2, Tune 3, the second Wave 4, Level 5.
    // "Osc" has two sections and gets a submenu for each, while "Amp" has one, so Level sits
    // directly under it.
    EXPECT_EQ(shape(menu), "Performance[Cutoff:1 ] Osc[One[Wave:2 Tune:3 ] Two[Wave:4 ] ] Amp[Level:5 ] ");
}

TEST(NksNames, PrefixRule)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // The prefix goes together with the blanks and tabs after it, and a trailing blank is trimmed
    // too. It stays when only a number would be left, as in "Filter 2", when nothing would be
    // left, and when the word is not at the start.
    for (const Case& c : {Case{"Filter Cutoff", "Cutoff"}, Case{"Filter 2", "Filter 2"}, Case{"Filter", "Filter"},
                          Case{"Filter  \tResonance ", "Resonance"}, Case{"Cutoff Filter", "Cutoff Filter"}})
        EXPECT_EQ(BaseController::StripNamePrefix(c.name, "Filter"), c.expected) << c.name;
}

} // namespace
