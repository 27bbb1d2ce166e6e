// The widget factory: rows found by the tag's hash, their notes and rules,
// and the default path through the builder's hooks.
#include "BuildPassTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using DUI::TagTable::Hash;

TEST(WidgetFactory, HashesOfTheTableAndTheChosenTexts)
{
    static_assert(Hash("knob") == 0x17c999eafULL);
    EXPECT_EQ(Hash(""), 5381u);
    // Bytes above 127 count as negative.
    EXPECT_EQ(Hash("\xe9"), 5381u * 33 - 23);
    const std::vector<std::pair<const char*, uint64_t>> texts{
        {"opengl_knob", 0xc0bc1e01f82d2833},
        {"double_knob", 0xc0802d35de66f629},
        {"double_fader", 0xd085d3f1aae3f1e1},
        {"hoverable_knob", 0xf969eb5583a04fa6},
        {"modbutton", 0x0377d13bfa8409c1},
        {"lfoscreen", 0x0377cf9eacd858e6},
        {"filterscreen_comb", 0x0e7efd71c852454b},
        {"filterscreen_lofi", 0x0e7efd71c85733d4},
        {"filterscreen_cluster", 0xf0b841a9deaddcec},
        {"filterscreen_formant", 0xf0b841aacc6229a1},
        {"filterscreen_surgeon", 0xf0b841aec312fa0d},
        {"filterscreen_phaser", 0xaa34210543c6e9ed},
        {"filterscreen_multimode", 0xffcf60bd698c09ba},
        {"stackable_cableinput", 0x90aa357500a8f3d5},
        {"stackable_cableoutput", 0xa5f0e41524472a96},
        {"toolbar_midiconfig", 0x826215e6709ea4b0},
        {"tuto_title", 0x727328849bb4d312},
        {"data_message_textbox", 0xf3f4ec5ea0912af0},
        {"progressbar-popup", 0x65397d6cffe935d0},
        {"combobox-popup", 0x07d7f5e694bf259f},
        {"autoscroll-label", 0xa056ca01b5e2b35a},
        {"circular-bands-view", 0xc7d942f9a108da97},
        {"opengl_oscilloscope", 0x3bf9887409c23518},
        {"opengl-smartcomponent", 0x56794bf656bbe6f1},
        {"liveplaylistcomponent", 0xc4ec2e6fa38177ba},
        {"MCBBrowserlistcontainer", 0xfde250ab70fbb9ba},
        {"MCBToolbarPresetBrowser", 0xc5a6676d0fd2fe01},
        {"freepianoroll-rangedisplay", 0x3daf928d11527387},
        {"localpresetcombobrowser_controlled", 0xfe078fc1f4b0b36c},
        {"paramdata-functioneditor", 0x6cbe48072b6de5aa},
        {"copyblockcomp", 0xca0353032c6ff17a},
        {"multisegment", 0xd6f522c00f00cbe3},
        {"loopablemultisegment", 0x182efcfe176382b1},
        {"regen-drawing_multisegment", 0x3259fd741beaf1ec},
        {"regen-drawing_loopablemultisegment", 0xfc44418aff73a1ba},
    };
    for (const auto& [text, hash] : texts) {
        EXPECT_EQ(Hash(text), hash) << text;
        const DUI::TagRow* row = DUI::TagTable::Find(hash);
        ASSERT_NE(row, nullptr) << text;
        EXPECT_STREQ(row->tag, text);
    }
    // The rows known by hash only stay selectable by hash.
    for (uint64_t hash : {0x851d52ff8ab56f8dULL, 0xe4f75305b4609c37ULL, 0xc5a6676d0fd2fe01ULL, 0xea7d1f5f5c328864ULL})
        EXPECT_NE(DUI::TagTable::Find(hash), nullptr);
    EXPECT_NE(DUI::TagTable::Find(Hash("filterscreen_kelmo")), nullptr);
    EXPECT_NE(DUI::TagTable::Find(Hash("filterscreen_vanta")), nullptr);
    EXPECT_EQ(DUI::TagTable::Rows().size(), 236u);
    EXPECT_TRUE(std::is_sorted(DUI::TagTable::Rows().begin(), DUI::TagTable::Rows().end(),
                               [](const DUI::TagRow& a, const DUI::TagRow& b) { return a.hash < b.hash; }));
}

// One element through CreateComponentFromTag: the created name (or "null") and the children flag.
struct Made {
    std::string name;
    bool buildChildren = true;
};

Made Make(DUI::UIBuilder& builder, const std::string& tag, const std::string& name = "w")
{
    MutableXml node("<" + tag + " title='" + name + "'><label title='child'/></" + tag + ">");
    Made made;
    std::unique_ptr<DUI::SmartComponent> component(
        builder.CreateComponentFromTag(node.Root(), tag, name, made.buildChildren));
    made.name = component ? component->getName().toStdString() : "null";
    return made;
}

TEST(WidgetFactory, RowsSharingACreatorAndTheirChildrenNotes)
{
    PassBuilder builder;
    {
        RecordingCreator knob("knob");
        RecordingCreator fader("fader");
        const Made k = Make(builder, "knob", "k");
        const Made f = Make(builder, "fader", "f");
        EXPECT_FALSE(k.buildChildren);
        EXPECT_FALSE(f.buildChildren);
        EXPECT_EQ(RecordingCreator::Calls(), (std::vector<std::string>{"Slider/k", "Slider/f"}));
    }
    {
        RecordingCreator button("button");
        RecordingCreator icon("icon-button");
        EXPECT_TRUE(Make(builder, "button", "b").buildChildren);
        EXPECT_TRUE(Make(builder, "icon-button", "i").buildChildren);
        EXPECT_EQ(RecordingCreator::Calls(), (std::vector<std::string>{"Button/b", "Button/i"}));
    }
    for (const char* slider : {"slider", "softbar"}) {
        const Made made = Make(builder, slider, "s");
        EXPECT_EQ(made.name, "s") << slider;
        EXPECT_FALSE(made.buildChildren) << slider;
    }
    EXPECT_EQ(Make(builder, "nothing-of-the-kind").name, "null");
    MutableXml node("<w title='w'/>");
    bool buildChildren = true;
    EXPECT_EQ(builder.CreateComponentFromTag(node.Root(), "", "w", buildChildren), nullptr);
}

TEST(WidgetFactory, NoChildrenOnlyWhereTheRowSaysSo)
{
    PassBuilder builder;
    for (const DUI::TagRow& row : DUI::TagTable::Rows()) {
        if (row.tag == nullptr || row.rule != DUI::TagRule::kNone)
            continue;
        // Rows with a real creator may require attributes; the note is the factory's.
        RecordingCreator recording(row.tag);
        EXPECT_EQ(Make(builder, row.tag).buildChildren, (row.notes & DUI::kNoChildren) == 0) << row.tag;
    }
}

class ProductBuilder : public PassBuilder {
public:
    ProductBuilder(int slot, const std::string& product) : PassBuilder(slot) { mProduct = product; }
    DUI::SmartComponent* CreateCustomComponent(rapidxml::xml_node<char>*, const std::string& name) override
    {
        ++mCustomCalls;
        return mCustom ? new DUI::SmartComponent("custom " + name) : nullptr;
    }
    // The product is the instrument name given to the build.
    void SetProduct() { BuildUI("/nonexistent/gui.xml", mProduct, "", false, nullptr); }
    std::string mProduct;
    bool mCustom = true;
    int mCustomCalls = 0;
};

TEST(WidgetFactory, SlotAndProductRules)
{
    struct Case {
        int slot;
        const char* product;
        bool deprecated;
    };
    for (const Case& c : {Case{0, "Ivorine V", false}, Case{1, "Orvex V3", false}, Case{1, "Ivorine V", true}}) {
        RecordingCreator normal("velocitycurveeditor");
        RecordingCreator deprecated("velocitycurveeditor", true);
        ProductBuilder builder(c.slot, c.product);
        builder.SetProduct();
        Make(builder, "velocitycurveeditor", "v");
        EXPECT_EQ(RecordingCreator::Calls(),
                  (std::vector<std::string>{c.deprecated ? "alt:VelocityCurveEditor or DeprecatedVelocityCurveEditor/v"
                                                         : "VelocityCurveEditor or DeprecatedVelocityCurveEditor/v"}))
            << c.slot << " " << c.product;
    }

    {
        RecordingCreator toolbar("browser_toolbar_preset");
        ProductBuilder main(0, "Orvex V3");
        EXPECT_EQ(Make(main, "browser_toolbar_preset", "t").name, "custom t");
        EXPECT_TRUE(RecordingCreator::Calls().empty());
        main.mCustom = false;
        EXPECT_EQ(Make(main, "browser_toolbar_preset", "t").name, "t");
        EXPECT_EQ(RecordingCreator::Calls().size(), 1u);
        ProductBuilder slot(1, "Orvex V3");
        Make(slot, "browser_toolbar_preset", "t");
        EXPECT_EQ(slot.mCustomCalls, 0);
    }

    // Slot views: plain components without children, the real creator in the main view.
    for (const char* tag : {"presetbrowser", "preset-viewer", "toolbar_midiconfig"}) {
        RecordingCreator real(tag);
        PassBuilder slot(1);
        const Made made = Make(slot, tag, "p");
        EXPECT_EQ(made.name, "p");
        EXPECT_FALSE(made.buildChildren) << tag;
        EXPECT_TRUE(RecordingCreator::Calls().empty()) << tag;
        PassBuilder main(0);
        EXPECT_TRUE(Make(main, tag, "p").buildChildren) << tag;
        EXPECT_EQ(RecordingCreator::Calls().size(), 1u) << tag;
    }
}

// No tag stands in for a class: every row that builds its class names its own creator.
TEST(WidgetFactory, EveryRowHasItsOwnCreator)
{
    for (const DUI::TagRow& row : DUI::TagTable::Rows()) {
        const std::string tag = row.tag != nullptr ? row.tag : std::to_string(row.hash);
        if (row.rule == DUI::TagRule::kNone) {
            EXPECT_NE(row.creator, nullptr) << tag;
        }
        if (row.rule == DUI::TagRule::kIvorineAlternate) {
            EXPECT_NE(row.alternate, nullptr) << tag;
        }
    }
}

} // namespace
