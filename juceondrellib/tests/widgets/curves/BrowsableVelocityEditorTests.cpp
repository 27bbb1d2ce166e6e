// The velocity-curve profile browser in a slot view of the older instrument:
// its menu (header, one entry per profile, "Save As"), loading, the delete
// zone of user entries with the menu shown again, the mark of the current
// profile, the "Save As" dialog answered by the test, entry heights, and the
// widget without its children. Profiles live in the bench's resources folder.
#include "ComboboxTestSupport.h"
#include "IvorineSlotTestSupport.h"
#include "LogLines.h"
#include "PaintProbe.h"

#include "dialogs/OkCancelDialog.h"
#include "widgets/curves/BrowsableVelocityEditor.h"
#include "widgets/curves/VelocityCurvePopupItem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BrowsableVelocityEditor;
using Ondrel::JuceOndrelLib::OkCancelDialog;
using Ondrel::JuceOndrelLib::VelocityCurvePopupItem;
using P = VelocityCurveParameters;

std::string Profile(const std::vector<std::pair<float, float>>& points)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>";
    for (const auto& [x, y] : points)
        text += "<velocity-curve-point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    return text + "</rootnode>";
}

const std::vector<std::pair<float, float>> kPairs = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}};

// A browser 440 x 104 over a curve editor 440 x 80 (corners spanning 400 x 40) and its list button.
class BrowserBench : public IvorineSlotBench {
public:
    BrowsableVelocityEditor& Make(bool children = true)
    {
        std::string body = "<browsablevelocityeditor title='b' x='0' y='0' w='440' h='104' "
                           "browser-text-color='0xffff0000' browser-hover-color='0xff204060'>";
        if (children)
            body += "<velocitycurveeditor title='b Editor' x='0' y='0' w='440' h='80' bg-color='0xff3da3e8'>" +
                    P::Declare(*this, 3, kPairs) + "</velocitycurveeditor>"
                    "<button title='b List Button' x='0' y='80' w='100' h='24' text-color='0xff00ff00'/>";
        if (!Build(body + "</browsablevelocityeditor>"))
            throw std::runtime_error(Error());
        return Get<BrowsableVelocityEditor>("b");
    }
    std::string Factory(const std::string& name, const std::vector<std::pair<float, float>>& points = kPairs)
    {
        return Resources().Write("resources/vel_profiles/Factory/" + name + ".vel", Profile(points));
    }
    std::string User(const std::string& name, const std::vector<std::pair<float, float>>& points = kPairs)
    {
        return Resources().Write("resources/vel_profiles/User/" + name + ".vel", Profile(points));
    }
    std::string UserPath(const std::string& name) { return Resources().Path() + "resources/vel_profiles/User/" + name + ".vel"; }
    Button& ListButton() { return Get<Button>("b List Button"); }
    DeprecatedVelocityCurveEditor& Curve() { return Get<DeprecatedVelocityCurveEditor>("b Editor"); }
};

// The entry component behind a menu item id (null when the item is none).
VelocityCurvePopupItem* EntryOf(const juce::PopupMenu& menu, int id)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
        const juce::PopupMenu::Item& item = it.getItem();
        if (item.itemID == id && item.customComponent != nullptr && item.customComponent->getNumChildComponents() > 0)
            return dynamic_cast<VelocityCurvePopupItem*>(item.customComponent->getChildComponent(0));
    }
    return nullptr;
}

// A press on the entry at the share of its width (the menu gives it 200 x 52).
void PressEntry(VelocityCurvePopupItem& entry, float share)
{
    entry.setSize(200, 52);
    entry.mouseDown(MouseAt(entry, juce::ModifierKeys::leftButtonModifier, 200.0f * share, 20.0f));
}

} // namespace

TEST(BrowsableVelocityEditor, AMenuWithoutProfilesOffersSaveAsAndEntriesScaleWithTheWidget)
{
    BrowserBench bench;
    BrowsableVelocityEditor& browser = bench.Make();
    MenuRecorder menus;
    Click(bench.ListButton());
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"H:Velocity Curve Presets", "---", "1:Save As"}));

    bench.Factory("Soft");
    Click(bench.ListButton());
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"H:Velocity Curve Presets", "1:custom 0x52", "---", "2:Save As"}));
    browser.setSize(440, 208);
    Click(bench.ListButton());
    EXPECT_EQ(menus.Last()[1], "1:custom 0x104") << "52 pixels at the height the children were wired at";
    EXPECT_EQ(menus.Options().back().getTargetComponent(), &bench.ListButton());
}

TEST(BrowsableVelocityEditor, LoadsMarksAndUnmarksTheCurrentProfile)
{
    BrowserBench bench;
    bench.Factory("Soft", {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}});
    bench.User("Mine");
    BrowsableVelocityEditor& browser = bench.Make();
    DeprecatedVelocityCurveEditor& curve = bench.Curve();
    MenuRecorder menus;
    menus.Hold();
    Click(bench.ListButton());
    // A press at the right end of a factory entry loads it: no delete zone.
    PressEntry(*EntryOf(menus.Menus().back(), 1), 0.99f);
    bench.Calls().values.clear();
    menus.TakeHeld()(1);
    EXPECT_EQ(menus.Menus().size(), 1u);
    EXPECT_EQ(browser.GetCurrentProfileName(), "Soft");
    EXPECT_EQ(browser.GetCurrentProfileIndex(), 0);
    ASSERT_EQ(curve.GetPointCount(), 3);
    EXPECT_EQ(curve.GetPoint(1).getPosition(), juce::Point<int>(200, 30)) << "(0.5 x 400, (1 - 0.25) x 40)";
    EXPECT_TRUE(bench.Calls().values.empty()) << "the parameters keep their values until an edit";

    // The next menu marks it: the browser text colour on the hover colour lightened.
    Click(bench.ListButton());
    VelocityCurvePopupItem* soft = EntryOf(menus.Menus().back(), 1);
    ASSERT_NE(soft, nullptr);
    EXPECT_TRUE(soft->IsSelected());
    EXPECT_FALSE(EntryOf(menus.Menus().back(), 2)->IsSelected());
    EXPECT_EQ(VelocityCurvePopupItem::Lightened(juce::Colour(0xff204060)), juce::Colour(69, 95, 122));
    soft->setSize(200, 52);
    PaintProbe probe(200, 52, juce::Colours::black, "profile-entry");
    probe.PaintComponent(*soft);
    EXPECT_EQ(probe.At(2, 2), juce::Colour(69, 95, 122));
    EXPECT_GT(probe.Count([](juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 80; }), 20) << "red text";
    probe.Save();
    VelocityCurvePopupItem* mine = EntryOf(menus.Menus().back(), 2);
    mine->setSize(200, 52);
    PaintProbe user(200, 52, juce::Colours::black, "profile-entry-user");
    user.PaintComponent(*mine);
    user.Save();
    menus.TakeHeld()(0);

    // Moving or removing points keeps the mark; adding one with the mouse drops it.
    curve.GetPoint(1).mouseDown(MouseAt(curve.GetPoint(1), juce::ModifierKeys::rightButtonModifier));
    Click(bench.ListButton());
    EXPECT_TRUE(EntryOf(menus.Menus().back(), 1)->IsSelected());
    menus.TakeHeld()(0);
    curve.mouseDown(MouseAt(curve, juce::ModifierKeys::leftButtonModifier, 200.0f, 40.0f));
    Click(bench.ListButton());
    EXPECT_FALSE(EntryOf(menus.Menus().back(), 1)->IsSelected());
    menus.TakeHeld()(0);

    // A broken profile drops the current one.
    bench.User("Mine", {});
    bench.Resources().Write("resources/vel_profiles/User/Mine.vel", "<rootnode><velocity-curve-point x='a' y='0'/></rootnode>");
    browser.LoadProfile(1);
    EXPECT_EQ(browser.GetCurrentProfileName(), "");
    EXPECT_EQ(browser.GetCurrentProfileIndex(), -1);
}

TEST(BrowsableVelocityEditor, TheDeleteZoneRemovesAUserProfileAndShowsTheMenuAgain)
{
    BrowserBench bench;
    bench.Factory("Soft");
    const std::string mine = bench.User("Mine");
    bench.Make();
    MenuRecorder menus;
    menus.Hold();
    Click(bench.ListButton());
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"H:Velocity Curve Presets", "1:custom 0x52", "2:custom 0x52", "---",
                                                      "3:Save As"}));
    const int mineId = 2;
    EXPECT_EQ(EntryOf(menus.Menus().back(), mineId)->getName(), "Mine");
    EXPECT_TRUE(EntryOf(menus.Menus().back(), mineId)->IsUserProfile());

    // 92 % of the width chooses the entry; beyond 93 % asks for the deletion.
    VelocityCurvePopupItem& entry = *EntryOf(menus.Menus().back(), mineId);
    PressEntry(entry, 0.92f);
    menus.TakeHeld()(0);
    EXPECT_TRUE(std::filesystem::exists(mine)) << "no delete request";

    Click(bench.ListButton());
    PressEntry(*EntryOf(menus.Menus().back(), mineId), 0.95f);
    const std::size_t shown = menus.Menus().size();
    menus.TakeHeld()(mineId);
    EXPECT_FALSE(std::filesystem::exists(mine));
    ASSERT_EQ(menus.Menus().size(), shown + 1) << "shown again";
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"H:Velocity Curve Presets", "1:custom 0x52", "---", "2:Save As"}));
    menus.TakeHeld()(0);

    // A delete press that ends on no entry (dismissed) deletes nothing and shows nothing again.
    const std::string again = bench.User("Again");
    Click(bench.ListButton());
    PressEntry(*EntryOf(menus.Menus().back(), 2), 0.99f);
    const std::size_t before = menus.Menus().size();
    menus.TakeHeld()(0);
    EXPECT_TRUE(std::filesystem::exists(again));
    EXPECT_EQ(menus.Menus().size(), before);
}

TEST(BrowsableVelocityEditor, SaveAsAsksForANameAndWritesAUserProfile)
{
    BrowserBench bench;
    bench.Factory("Soft");
    BrowsableVelocityEditor& browser = bench.Make();
    std::vector<OkCancelDialog*> dialogs;
    const BrowsableVelocityEditor::ScopedShower shower([&dialogs](OkCancelDialog& dialog) { dialogs.push_back(&dialog); });
    MenuRecorder menus;
    menus.Answer(2);
    Click(bench.ListButton());
    ASSERT_EQ(dialogs.size(), 1u);
    OkCancelDialog& dialog = *dialogs.back();
    EXPECT_EQ(dialog.GetWindowTitle(), "Save current velocity curve");
    EXPECT_EQ(dialog.GetDescription().getText(), "Please choose a new name \nfor this velocity curve");
    ASSERT_NE(dialog.GetTextField(0), nullptr);
    EXPECT_EQ(dialog.GetTextField(0)->getName(), "velcurve");
    EXPECT_EQ(dialog.GetTextField(0)->getText(), "") << "no profile loaded yet";
    dialog.buttonClicked(&dialog.OkButton());
    EXPECT_EQ(dialog.GetDescription().getText(), "Please enter a name for this config");

    // A factory profile's name makes a user profile of that name: listed twice.
    dialog.GetTextField(0)->setText("Soft", false);
    dialog.buttonClicked(&dialog.OkButton());
    EXPECT_TRUE(std::filesystem::exists(bench.UserPath("Soft")));
    menus.Answer(1);
    Click(bench.ListButton());
    EXPECT_EQ(menus.Last().size(), 5u) << "header, Soft, Soft, separator, Save As";
    EXPECT_EQ(browser.GetProfiles().size(), 2u);
    // The field starts with the loaded profile's name.
    menus.Answer(3);
    Click(bench.ListButton());
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs.back()->GetTextField(0)->getText(), "Soft");

    // A file that cannot be written keeps the dialog open (false) and is logged.
    LogLines log({"midi", "description"});
    std::filesystem::create_directories(bench.UserPath("Blocked"));
    dialogs.back()->GetTextField(0)->setText("Blocked", false);
    dialogs.back()->StoreFieldValues();
    EXPECT_FALSE(browser.SaveVelocityCurveFile(dialogs.back()));
    EXPECT_NE(log.Dump().find(" Failed to save midi config pref on file " + bench.UserPath("Blocked")), std::string::npos)
        << log.Dump();
}

TEST(BrowsableVelocityEditor, WithoutItsChildrenItLogsAndIgnoresClicks)
{
    LogLines log({"gui"});
    BrowserBench bench;
    BrowsableVelocityEditor& browser = bench.Make(false);
    EXPECT_NE(log.Dump().find("Browsable velocity editor b needs"), std::string::npos) << log.Dump();
    MenuRecorder menus;
    browser.onSmartComponentClicked(&browser, MouseAt(browser));
    browser.onSmartComponentClicked(nullptr, MouseAt(browser));
    EXPECT_TRUE(menus.Menus().empty());
    EXPECT_EQ(browser.GetCurveEditor(), nullptr);
}
