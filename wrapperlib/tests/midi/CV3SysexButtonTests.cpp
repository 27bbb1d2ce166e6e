/*
 * Builds one sysex button from an XML description, draws it and compares the bytes its browser
 * sends with messages made by CV3Format::ButtonStateMsg. BuildButton connects the browser's output
 * to mSent, Drawn empties mSent and draws once, so a comparison sees that one draw. The tests
 * cover the message fields, the appearance code chosen from style, toggle state and icon, hiding,
 * and an index out of range. A test finishes with one button before it builds the next, because
 * both go by the title "b".
 */
#include "SysexTestSupport.h"

#include "Midi/Controllers/Clavero3/CV3Browser.h"
#include "Midi/Controllers/Clavero3/CV3Format.h"
#include "Midi/Controllers/Clavero3/CV3SysexButton.h"

using Ondrel::WrapperLib::CV3SysexButton;
namespace CV3Format = Ondrel::WrapperLib::CV3Format;
using Field = CV3Format::FieldValue;
using Bytes = std::vector<uint8_t>;

namespace {

class CV3SysexButtonTest : public SysexFixture {
protected:
    // The log is a process-wide singleton, so the fixture sets the level it needs itself instead
    // of relying on an earlier test.
    CV3SysexButtonTest() { CSingleton<CLog>::GetInstance()->SetCategoryLevel("midi", CLog::kDebug); }
    // One button under the browser, built from the file; what the browser sends is recorded.
    CV3SysexButton& BuildButton(const std::string& attributes)
    {
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(Build(Screens("<cv3_button title=\"b\" " + attributes + "/>")));
        dynamic_cast<Ondrel::WrapperLib::CV3Browser&>(*Find("B")).ConnectOutgoingBytes(
            [this](const Bytes& bytes) { mSent.push_back(bytes); });
        return dynamic_cast<CV3SysexButton&>(*Find("b"));
    }
    std::vector<Bytes> Drawn(CV3SysexButton& button)
    {
        // Building may already have sent messages; without this they would be counted as part of
        // the draw.
        mSent.clear();
        button.DisplayImpl();
        return mSent;
    }

    std::vector<Bytes> mSent;
};

TEST_F(CV3SysexButtonTest, TheMessageCarriesTextsOrTheIcon)
{
    // Without a colour attribute, field 4 is absent and field 2 is 0; the coloured buttons further
    // down have field 4 and a 1 in field 2. The second text is sent even when empty.
    CV3SysexButton& plain = BuildButton("index=\"0\" style=\"active\" text=\"abc\"");
    EXPECT_EQ(Drawn(plain), (std::vector<Bytes>{CV3Format::ButtonStateMsg(
                                0, 2, {{1, Field::Byte(1)}, {2, Field::Byte(0)}, {5, Field::Text("abc")}, {6, Field::Text("")}})}));

    // With an icon, no text goes out; the code is that of the plain style with an icon.
    CV3SysexButton& icon = BuildButton("index=\"0\" text=\"abc\" icon=\"search\"");
    EXPECT_EQ(Drawn(icon), (std::vector<Bytes>{CV3Format::ButtonStateMsg(0, 10, {{2, Field::Byte(0)}, {3, Field::Byte(22)}})}));
    CV3SysexButton& activeIcon = BuildButton("index=\"0\" style=\"active\" text=\"abc\" icon=\"search\"");
    // The active style keeps code 2 with an icon, where the plain style moves from 1 to 10.
    EXPECT_EQ(Drawn(activeIcon), (std::vector<Bytes>{CV3Format::ButtonStateMsg(0, 2, {{2, Field::Byte(0)}, {3, Field::Byte(22)}})}));

    // Twelve characters go in and ten come out: "abcdefghijkl" is sent as "abcdefghij".
    CV3SysexButton& longText = BuildButton("index=\"3\" text=\"abcdefghijkl\" color=\"0xFF00FF00\"");
    EXPECT_EQ(Drawn(longText),
              (std::vector<Bytes>{CV3Format::ButtonStateMsg(3, 1,
                                                            {{1, Field::Byte(1)},
                                                             {2, Field::Byte(1)},
                                                             {4, Field::Colour(0xFF00FF00)},
                                                             {5, Field::Text("abcdefghij")},
                                                             {6, Field::Text("")}})}));

    // On, the active text and colour (defaulting to the plain colour) are shown.
    CV3SysexButton& active = BuildButton("index=\"1\" text=\"off\" text-active=\"on\" color=\"0xFF00FF00\"");
    active.SetToggleState(true, false);
    EXPECT_EQ(Drawn(active),
              (std::vector<Bytes>{CV3Format::ButtonStateMsg(1, 1,
                                                            {{1, Field::Byte(1)},
                                                             {2, Field::Byte(1)},
                                                             {4, Field::Colour(0xFF00FF00)},
                                                             {5, Field::Text("on")},
                                                             {6, Field::Text("")}})}));
}

TEST_F(CV3SysexButtonTest, AppearanceCodesFollowStyleStateAndIcon)
{
    struct Case {
        std::string style;
        bool icon;
        uint8_t off, on;
    };
    // Style names are case-sensitive: "Active" gets the plain code 1, not 2. The style "on" gives
    // the same code in both toggle states, 3 without an icon and 11 with one.
    const Case cases[] = {{"", true, 10, 12},      {"", false, 1, 1},           {"folded", true, 4, 6},
                          {"active", false, 2, 3}, {"active-tab", true, 5, 7},  {"on", false, 3, 3},
                          {"on", true, 11, 11},    {"Active", false, 1, 1}};
    for (const Case& test : cases) {
        CV3SysexButton& button = BuildButton("index=\"0\" style=\"" + test.style + "\"" + (test.icon ? " icon=\"edit\"" : ""));
        // The off code has to be read before the toggle below changes the state.
        EXPECT_EQ(button.GetAppearanceCode(), test.off) << test.style << test.icon;
        button.SetToggleState(true, false);
        EXPECT_EQ(button.GetAppearanceCode(), test.on) << test.style << test.icon;
    }
    // The active icon defaults to the plain one.
    CV3SysexButton& icons = BuildButton("index=\"0\" icon=\"favorite-empty\"");
    EXPECT_EQ(icons.GetIconActive(), std::optional<uint16_t>(17));
    // With its own active icon the toggled button sends 18 instead of 17, under code 12.
    CV3SysexButton& both = BuildButton("index=\"0\" icon=\"favorite-empty\" icon-active=\"favorite-filled\"");
    both.SetToggleState(true, false);
    EXPECT_EQ(Drawn(both), (std::vector<Bytes>{CV3Format::ButtonStateMsg(0, 12, {{2, Field::Byte(0)}, {3, Field::Byte(18)}})}));
}

TEST_F(CV3SysexButtonTest, HidingALoadedButtonBlanksIt)
{
    CV3SysexButton& button = BuildButton("index=\"4\" text=\"x\"");
    mSent.clear();
    // Hiding sends a message by itself, with code 0 and no fields, and timer 0 must not be running
    // afterwards.
    button.SetShown(false);
    EXPECT_EQ(mSent, (std::vector<Bytes>{CV3Format::ButtonStateMsg(4, 0)}));
    EXPECT_FALSE(button.isTimerRunning(0));
}

TEST_F(CV3SysexButtonTest, AnIndexPastTheEighthButtonIsLoggedAndStillUsed)
{
    CV3SysexButton& button = BuildButton("index=\"9\" text=\"x\"");
    EXPECT_TRUE(mLog.Contains("Condition failed  => [CV3SysexButton] Index assignment must be within 1..8 (inclusive)"));
    EXPECT_TRUE(mLog.Contains("(title=b)"));
    const std::vector<Bytes> sent = Drawn(button);
    ASSERT_EQ(sent.size(), 1u);
    // The first byte is the index plus one, so index 9 goes out as 10.
    EXPECT_EQ(sent[0][0], 10);

    // The log still holds the failure for index 9, so the search starts at the lines added from
    // here on. Index 7 is the last accepted one, being the eighth button.
    const std::size_t before = mLog.Lines().size();
    BuildButton("index=\"7\"");
    const std::vector<std::string> lines = mLog.Lines();
    for (std::size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("Condition failed"), std::string::npos) << lines[i];
}

} // namespace
