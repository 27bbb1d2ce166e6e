// The eight-position keyboard "eight-positions-keyboard": its picture folder
// and names, the parts it builds, their positions from their neighbours, the
// velocity of a press, playing and glissandi, the parts' hit test, the
// layer's scale and stacking, and the size folder followed after a change.
#include "LogLines.h"
#include "NotifyingBench.h"

#include "images/OndrelImageManager.h"
#include "widgets/keyboards/EightPositionsKeyboard.h"
#include "widgets/keyboards/EightPositionsKeyboardKey.h"

#include <algorithm>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::EightPositionsKeyboard;
using Ondrel::JuceOndrelLib::EightPositionsKeyboardKey;
using Ondrel::JuceOndrelLib::IKeyboard;
using Ondrel::JuceOndrelLib::OndrelImageManager;

// A picture whose rows from `opaqueRows` on are transparent.
std::string Picture(int width, int height, int opaqueRows)
{
    // The image is cleared on creation, so the rows that are not filled keep an alpha of zero. The
    // measurement of the black key height depends on that.
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::darkgrey);
    g.fillRect(0, 0, width, opaqueRows);
    return EncodePng(image);
}

// Picture folders: white keys 20 x 100 every 20 pixels, black keys 12 x 100
// (opaque over their first 60 rows) 14 pixels into the white key before them.
class EightBench : public NotifyingBench {
public:
    EightBench() : NotifyingBench(70, 1000, 300) {}
    // Key folders for the notes, with white positions and black positions, under "<root>/kbd8".
    void WriteFolder(int first, int count, int whitePositions = 8, int blackPositions = 2,
                     const std::string& root = "kbd8")
    {
        // A plain file sits beside the key folders in each picture folder, so the successful
        // builds also show that it is not taken for a key.
        Resources().Write(root + "/info.txt", "");
        int white = 0;
        for (int note = first; note < first + count; ++note) {
            const bool black = IKeyboard::IsBlackNote(note);
            // white counts the white keys already written. From note 60, note 61 gets 20 * 0 + 14
            // = 14, note 62 gets 20, note 63 gets 20 * 1 + 14 = 34 and note 64 gets 40. The first
            // note has to be white: a black one would find white at 0 and get x = -6.
            const int x = black ? 20 * (white - 1) + 14 : 20 * white;
            const std::string folder = root + "/key_" + std::to_string(note) + "/";
            // File names count positions from 1, while mPosition and the path arrays count from 0.
            for (int p = 1; p <= (black ? blackPositions : whitePositions); ++p) {
                const std::string tail = "pos_" + std::to_string(p) + "_x_" + std::to_string(x) + ".png";
                Resources().Write(folder + "upper_" + tail, black ? mBlackPicture : mWhitePicture);
                // Black keys get no lower pictures, which is why Lower() returns a pointer that
                // may be null while Upper() returns a reference.
                if (!black)
                    Resources().Write(folder + "lower_" + tail, mWhitePicture);
            }
            // The counter moves on after the pictures are written, so a black key sees a count
            // that includes the white key before it.
            white += black ? 0 : 1;
        }
    }
    // The default size suits notes 60 to 65: four white keys of 20 make the layer 80 wide, and the
    // pictures are 100 high, so nothing is scaled. On failure the result is false and Error()
    // holds the reason.
    bool BuildEight(int first, int count, const std::string& extra = "", int width = 80, int height = 100,
                    const std::string& path = "kbd8")
    {
        return Build("<eight-positions-keyboard title='kb' x='0' y='0' w='" + std::to_string(width) + "' h='" +
                     std::to_string(height) + "' img-path='" + path + "' midi-first='" + std::to_string(first) +
                     "' nb-keys='" + std::to_string(count) + "' param='P0' " + extra + "/>");
    }
    EightPositionsKeyboard& Kb() { return Get<EightPositionsKeyboard>("kb"); }
    // The map is keyed by MIDI note, not by index from the first key, and at() throws for a note
    // that was not built.
    EightPositionsKeyboardKey& Upper(int note) { return *Kb().GetKeys().at(static_cast<uint32_t>(note)).upperKey; }
    EightPositionsKeyboardKey* Lower(int note) { return Kb().GetKeys().at(static_cast<uint32_t>(note)).lowerKey; }
    // The picture number (1..8) a part shows.
    static int Shown(EightPositionsKeyboardKey& part)
    {
        // The resolved path is used, and the last "pos_" in it is searched so that a folder name
        // cannot match first. One digit is read, which is enough for 1 to 8. A path without the
        // marker gives 0.
        const std::string path = part.GetKeyPositionImagePath(part.mPosition);
        const std::size_t at = path.rfind("pos_");
        return at == std::string::npos ? 0 : path[at + 4] - '0';
    }
    // A press of the note as a played key: its parameter written with notification.
    void Press(int note, int velocity = 100) { Kb().NoteOnMouse(static_cast<uint32_t>(note), velocity, note); }
    void Release(int note) { Kb().NoteOffMouse(static_cast<uint32_t>(note)); }

    std::string mWhitePicture = Picture(20, 100, 100);
    std::string mBlackPicture = Picture(12, 100, 60);
};

TEST(EightPositionsKeyboard, ReadsItsPictureFolderTable)
{
    struct Case {
        const char* what;
        int first, count;
        std::vector<std::pair<std::string, std::string>> extra; // (relative path, content)
        std::string error; // empty: built
    };
    // The folder holds notes 36 to 96. A range of 35 to 95 finds 60 of them, and one of 35 to 96
    // finds 61, so both differ from the count asked for. The stray rows show that reading stops at
    // the first folder that is not a key: "zzz" comes after the keys and costs only a log line,
    // while "aaa" comes first and leaves 0 keys.
    const std::vector<Case> cases{
        {"61 keys from 36", 36, 61, {}, ""},
        {"96 out of range", 35, 61, {}, "Nb keys in xml (61) is different of nb resources files (60)"},
        {"one key short", 35, 62, {}, "Nb keys in xml (62) is different of nb resources files (61)"},
        {"a hidden file in a key folder", 36, 61, {{"kbd8/key_40/.DS_Store", "x"}},
         "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"x before the position", 36, 61, {{"kbd8/key_40/lower_pos_x_2_80.png", "x"}},
         "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"a ninth position", 36, 61, {{"kbd8/key_40/pos_9_x_80.png", "x"}},
         "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND "},
        {"pictures of keys out of range are not read", 37, 60, {{"kbd8/key_36/junk.png", "x"}}, ""},
        {"a stray folder after the keys", 36, 61, {{"kbd8/zzz/a.png", "x"}}, ""},
        {"a stray folder before the keys", 36, 61, {{"kbd8/aaa/a.png", "x"}},
         "Nb keys in xml (61) is different of nb resources files (0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets its own bench because the extra files are written into the picture folder
        // and would otherwise carry over to the next row.
        EightBench bench;
        bench.WriteFolder(36, 61, 1, 1);
        for (const auto& [path, content] : c.extra)
            bench.Resources().Write(path, content);
        // The log has to be listening before the build, since the stray folder is reported while
        // the folders are read.
        LogLines log({"gui"});
        const bool built = bench.BuildEight(c.first, c.count, "", 1000);
        EXPECT_EQ(built, c.error.empty()) << bench.Error();
        if (!c.error.empty()) {
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
        } else {
            EXPECT_EQ(bench.Kb().GetKeys().size(), static_cast<std::size_t>(c.count));
        }
        const bool stray = std::any_of(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
            return line.level == "error" && line.message.find("[FillMapKeysInfos] Folder found in EightPositionsKeyboard "
                                                              "path is not a key : ") != std::string::npos;
        });
        // The expectation is taken from the row's description: a row whose text contains "stray"
        // must log the error, and any other must not. Rewording a description can therefore change
        // what is tested.
        EXPECT_EQ(stray, std::string(c.what).find("stray") != std::string::npos) << log.Dump();
    }
    for (const char* missing : {"img-path", "midi-first", "nb-keys"}) {
        EightBench bench;
        bench.WriteFolder(60, 5);
        std::string element = "<eight-positions-keyboard title='kb' img-path='kbd8' midi-first='60' nb-keys='5' x='0' "
                              "y='0' w='80' h='100'/>";
        const std::size_t at = element.find(std::string(missing) + "=");
        // The attribute is cut from its name up to the next space. This works because each of the
        // three names tested is followed by another attribute; one placed last before "/>" would
        // have no space to stop at.
        element.erase(at, element.find(' ', at) - at);
        EXPECT_FALSE(bench.Build(element));
        EXPECT_NE(bench.Error().find(std::string("Attribute (") + missing + ") required not defined"),
                  std::string::npos)
            << bench.Error();
    }
}

TEST(EightPositionsKeyboard, PictureNamesTable)
{
    // No parent and no picture files are needed, because AddPositionPicture works from the name
    // alone. The paths in this table need not exist.
    EightPositionsKeyboard kb("kb", nullptr, {});
    // A "lower" prefix selects the lower part, and the other names, with "upper", "side" or no
    // prefix, go to the upper part. The index is the position less one, so pos_3 fills slot 2. The
    // extension and text after the x are ignored.
    const struct {
        const char* name;
        int index;
        bool lower;
        int x;
    } cases[] = {
        {"lower_pos_3_x_120.png", 2, true, 120}, {"pos_2_x_80.png", 1, false, 80},
        {"upper_pos_2_x_80.bmp", 1, false, 80},  {"side_pos_8_x_7_extra.png", 7, false, 7},
    };
    for (const auto& c : cases) {
        EightPositionsKeyboard::KeyInfos infos;
        const std::string path = "/pictures/key_60/" + std::string(c.name);
        kb.AddPositionPicture(infos, path);
        const auto& paths = c.lower ? infos.lowerPaths : infos.upperPaths;
        EXPECT_EQ(paths[static_cast<std::size_t>(c.index)], path) << c.name;
        EXPECT_TRUE((c.lower ? infos.upperPaths : infos.lowerPaths)[static_cast<std::size_t>(c.index)].empty());
        EXPECT_EQ(infos.x[static_cast<std::size_t>(c.index)], c.x) << "both parts share the position's x";
    }
    // Position 0 and position 12 lie outside 1 to 8, and the last name has no x. A hidden file is
    // an error here too, not something to skip.
    for (const char* bad : {"lower_pos_x_2_80.png", ".hidden", "pos_0_x_1.png", "pos_12_x_1.png", "key_pos_3.png"}) {
        EightPositionsKeyboard::KeyInfos infos;
        EXPECT_NE(CExceptionMessage([&] { kb.AddPositionPicture(infos, std::string("/p/key_60/") + bad); })
                      .find("EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_"
                            "POSXEND /p/key_60/" +
                            std::string(bad)),
                  std::string::npos)
            << bad;
    }
}

TEST(EightPositionsKeyboard, BuildsItsPartsOnAScaledLayer)
{
    EightBench bench;
    bench.WriteFolder(60, 6);
    // The scale is the element width over the layer width, times the attribute: 160 / 80 = 2, and
    // 2 * 1.5 = 3.
    ASSERT_TRUE(bench.BuildEight(60, 6, "scale-keys-pos-x='1.5'", 160)) << bench.Error();
    EightPositionsKeyboard& kb = bench.Kb();
    EXPECT_EQ(kb.mLayoutMode, Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent::RelativeToParent);
    EXPECT_EQ(kb.GetLayerWidth(), 80);
    EXPECT_EQ(kb.GetKeyLayer().getTransform(), juce::AffineTransform::scale(3.0f)) << "2 x 1.5";
    EXPECT_EQ(bench.Upper(60).getName().toStdString(), "kb_60_Upper");
    ASSERT_NE(bench.Lower(60), nullptr);
    EXPECT_EQ(bench.Lower(60)->getName().toStdString(), "kb_60_Lower");
    EXPECT_EQ(bench.Lower(61), nullptr) << "black keys have no lower part";
    // Part bounds stay in unscaled picture pixels although the layer is scaled by 3; the layer's
    // transform does the enlarging.
    EXPECT_EQ(bench.Upper(62).getBounds(), juce::Rectangle<int>(20, 0, 20, 100));
    EXPECT_EQ(bench.Upper(63).getBounds(), juce::Rectangle<int>(34, 0, 12, 100));
    // Parameters run on from param='P0' by distance from the first note: 65 - 60 = 5.
    EXPECT_EQ(bench.Upper(65).GetEntries()[0].paramId, 5u);
    EXPECT_FALSE(bench.Upper(65).GetBoolAttributeFlag());
    // The path list is as long as the number of pictures found for the key, eight for a white key
    // and two for a black one, so a position must stay within that length.
    EXPECT_EQ(bench.Upper(62).mPositionPaths.size(), 8u);
    EXPECT_EQ(bench.Upper(63).mPositionPaths.size(), 2u);
}

TEST(EightPositionsKeyboard, TransparencyStacksTheLowHalfInFrontThenFromBothEnds)
{
    EightBench bench;
    bench.WriteFolder(60, 5, 1, 1);
    // Upper parts only: no lower pictures.
    for (int note : {60, 62, 64})
        std::filesystem::remove(bench.Resources().Path() + "kbd8/key_" + std::to_string(note) + "/lower_pos_1_x_" +
                                std::to_string(note == 60 ? 0 : (note == 62 ? 20 : 40)) + ".png");
    ASSERT_TRUE(bench.BuildEight(60, 5, "transparency='1'")) << bench.Error();
    // Children are listed from back to front, so the last one is drawn on top. After the adding,
    // the order is 64, 63, 62, 60, 61. Bringing 61 forward changes nothing, 63 gives 64, 62, 60,
    // 61, 63, and 62 then gives the order expected below. Swapping any of these steps can change
    // which part covers its neighbour.
    std::vector<int> bottomToTop;
    for (auto* child : bench.Kb().GetKeyLayer().getChildren())
        bottomToTop.push_back(dynamic_cast<EightPositionsKeyboardKey&>(*child).mNote);
    // Added: 60 and 61 in front, 62, 63 and 64 behind; then 61, 63, 62 brought forward in turn.
    EXPECT_EQ(bottomToTop, (std::vector<int>{64, 60, 61, 63, 62}));
}

TEST(EightPositionsKeyboard, PartsShowThePositionsTheirNeighboursGiveThem)
{
    EightBench bench;
    bench.WriteFolder(60, 6);
    ASSERT_TRUE(bench.BuildEight(60, 6)) << bench.Error();
    // Position 0 is picture 1, so Shown() is one more than mPosition throughout.
    EXPECT_EQ(EightBench::Shown(bench.Upper(62)), 1);
    bench.Press(61); // C#4
    // In the states checked here the position adds up: 1 when the key itself is down, 2 for the
    // black key to its left, 4 for the white key to its left. D4 is therefore 2 now, and 3 once it
    // is pressed too.
    EXPECT_EQ(bench.Upper(62).mPosition, 2) << "D4 with the black key to its left down";
    EXPECT_EQ(bench.Lower(62)->mPosition, 2);
    EXPECT_EQ(EightBench::Shown(bench.Upper(62)), 3);
    EXPECT_EQ(bench.Upper(61).mPosition, 1);
    bench.Press(62);
    EXPECT_EQ(bench.Upper(62).mPosition, 3);
    EXPECT_EQ(bench.Upper(64).mPosition, 4) << "D4 down: E4, beyond D#4, has its white neighbour down";
    EXPECT_EQ(bench.Upper(63).mPosition, 0);
    bench.Press(64);
    EXPECT_EQ(bench.Upper(65).mPosition, 4) << "E4 down: F4";
    // Its own press adds 1 to the 4 that D4 had already given it.
    EXPECT_EQ(bench.Upper(64).mPosition, 5);
    bench.Press(60);
    EXPECT_EQ(bench.Upper(61).mPosition, 1) << "a black key only shows down or up";
    bench.Release(61);
    // Letting go of C#4 also updates D4, which was not touched. The black neighbour no longer
    // counts and C4 shows through as 4, plus 1 for D4 itself being down.
    EXPECT_EQ(bench.Upper(62).mPosition, 5) << "down, with C4 down to its left";
    EXPECT_EQ(bench.Upper(61).mPosition, 0);
}

TEST(EightPositionsKeyboard, VelocityOfAPressTable)
{
    EightPositionsKeyboard kb("kb", nullptr, {});
    const struct {
        int y, height, velocity;
    } cases[] = {{0, 100, 1}, {50, 100, 63}, {99, 100, 125}, {100, 100, 127}, {250, 100, 127}};
    // The rows agree with 127 * y / height, cut to a whole number and kept within 1 to 127. Row 50
    // gives 63.5 and so 63, and row 99 gives 125.73 and so 125. Row 0 is raised to 1, so a press
    // at the very top is not a silent one, and row 250 is held at 127.
    for (const auto& c : cases)
        EXPECT_EQ(kb.GetVelocity(0, false, c.y, c.height), c.velocity) << c.y;

    EightBench bench;
    bench.WriteFolder(60, 6);
    ASSERT_TRUE(bench.BuildEight(60, 6, "black-key-height='60'", 80, 200)) << bench.Error();
    // The ratio is the attribute over the element's height, 60 / 200.
    EXPECT_FLOAT_EQ(bench.Kb().GetBlackKeyHeightRatio(), 0.3f);
    // For a black key the height is first reduced by the ratio: 100 * 0.3 = 30, and row 15 is half
    // of that, which gives 63. With the flag set the full 100 counts, and 127 * 0.15 gives 19.
    EXPECT_EQ(bench.Kb().GetVelocity(1, false, 15, 100), 63);
    EXPECT_EQ(bench.Kb().GetVelocity(1, true, 15, 100), 19) << "the flag ignores the ratio";

    EightBench measured;
    measured.WriteFolder(60, 6);
    ASSERT_TRUE(measured.BuildEight(60, 6)) << measured.Error();
    EightPositionsKeyboard& kb2 = measured.Kb();
    // Without a black-key-height attribute the ratio stays unknown until a black key is clicked;
    // it is then read from that key's picture, which is opaque for 60 of its 100 rows.
    EXPECT_FALSE(kb2.IsBlackRatioKnown());
    kb2.onSmartComponentClicked(&measured.Upper(62), EventAt(measured.Upper(62), 5, 30));
    EXPECT_FALSE(kb2.IsBlackRatioKnown()) << "a white key measures nothing";
    kb2.onSmartComponentClicked(&measured.Upper(61), EventAt(measured.Upper(61), 5, 30));
    EXPECT_TRUE(kb2.IsBlackRatioKnown());
    EXPECT_FLOAT_EQ(kb2.GetBlackKeyHeightRatio(), 0.6f) << "the first empty row after the key, from row 10";
    // The ratio is measured before the velocity of the same click is worked out. Row 30 of 60
    // gives 63, whereas row 30 of the full 100 would have given 38.
    EXPECT_EQ(measured.WritesTo(1).back(), 63 * IKeyboard::kVelocityStep);
}

TEST(EightPositionsKeyboard, PlaysPressesReleasesAndGlissandi)
{
    EightBench bench;
    bench.WriteFolder(60, 6);
    ASSERT_TRUE(bench.BuildEight(60, 6)) << bench.Error();
    EightPositionsKeyboard& kb = bench.Kb();
    LogLines log({"gui_event", "midi"});
    // Gestures recorded while the keyboard was being built are dropped, so the comparison below
    // sees the click alone.
    bench.Calls().gestures.clear();
    kb.onSmartComponentClicked(&bench.Upper(60), EventAt(bench.Upper(60), 5, 50));
    // The gesture is opened and closed around the single write, so it does not stay open while the
    // key is held. Row 50 of 100 gives velocity 63, and 63 / 127 is 0.496063.
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 0", "set 0 0.496063", "end 0"}));
    const auto logged = [&](const std::string& text) {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLines::Line& line) {
            return line.message.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(logged("EightPositionsKeyboard key clicked, param:P0 velocity:0.496063"), 1) << log.Dump();
    // Onto D4, below the black keys: the pointer passed the press point to the right.
    kb.onSmartComponentMouseDrag(&bench.Upper(60), EventAt(bench.Upper(60), 25, 80));
    // The event's position is relative to C4, which starts at x 0, so x 25 falls in D4's range
    // from 20 to 40. C#4 covers 14 to 26 as well, but its picture is empty from row 60 on, so row
    // 80 belongs to D4. The old note is released with 0, and the new one gets 127 * 0.8, cut to
    // 101.
    EXPECT_EQ(bench.WritesTo(0).back(), 0.0f);
    EXPECT_EQ(bench.WritesTo(2), std::vector<float>{101 * IKeyboard::kVelocityStep});
    EXPECT_EQ(logged("Drag kbd - release note 60"), 1);
    EXPECT_EQ(logged("Drag event from 60 to 62(velo:101)"), 1);
    // Still on D4: nothing more.
    kb.onSmartComponentMouseDrag(&bench.Upper(60), EventAt(bench.Upper(60), 28, 82));
    EXPECT_EQ(bench.WritesTo(2).size(), 1u);
    // Mouse events keep going to the part where the press began, so the release arrives through C4
    // and still has to let go of D4, the note now sounding.
    kb.onSmartComponentMouseUp(&bench.Upper(60), EventAt(bench.Upper(60), 28, 82));
    EXPECT_EQ(bench.WritesTo(2).back(), 0.0f);
    EXPECT_TRUE(kb.GetHeld().empty());

    log.Clear();
    // Neither 100 nor 77 is among notes 60 to 65. Each call is expected to log one error, and the
    // log was cleared just before so that the count of two holds.
    kb.NoteOnMouse(100, 10, 100);
    kb.NoteOffMouse(77);
    ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].category, "midi");
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_NE(log.Lines()[0].message.find("Midi Note sent not enabled on EightPositionsKeyboard\n[LOG] ## inKeyNum = "
                                          "100\n[LOG] ## inParentKey = 100"),
              std::string::npos)
        << log.Lines()[0].message;
    // The release reports the key as 4294967295, which is -1 stored in an unsigned 32-bit number,
    // and not as the note 77 that was passed in.
    EXPECT_NE(log.Lines()[1].message.find("[LOG] ## key = 4294967295"), std::string::npos) << log.Lines()[1].message;
}

TEST(EightPositionsKeyboard, PartsAreHitWhereTheirPictureIsOpaque)
{
    EightBench bench;
    bench.WriteFolder(60, 6);
    ASSERT_TRUE(bench.BuildEight(60, 6)) << bench.Error();
    EightPositionsKeyboardKey& part = bench.Upper(60);
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    image.setPixelAt(1, 1, juce::Colours::black.withAlpha(juce::uint8(64)));
    image.setPixelAt(2, 1, juce::Colours::black.withAlpha(juce::uint8(63)));
    // The part's picture is replaced by one with two faint pixels on either side of the limit:
    // alpha 64 is a hit and 63 is not. The pixels elsewhere are fully transparent.
    part.mImage = image;
    LogLines log({"gui_event"});
    EXPECT_TRUE(part.hitTest(1, 1));
    EXPECT_FALSE(part.hitTest(2, 1));
    // The text before "Down" is cut off, so the check does not depend on what the log puts in
    // front of the message. The first line comes from the first hit test.
    EXPECT_EQ(log.Lines().front().message.substr(log.Lines().front().message.find("Down")),
              "Down  on component kb_60_Upper");
    part.mImage = {};
    part.GetCurrentDrawable()->SetBackgroundColour(juce::Colours::transparentBlack);
    // With no picture the background colour decides, and under a different rule: alpha 0 is a
    // miss, but alpha 1 is already a hit, so the limit of 64 applies to pictures alone.
    EXPECT_FALSE(part.hitTest(1, 1));
    part.GetCurrentDrawable()->SetBackgroundColour(juce::Colours::red.withAlpha(juce::uint8(1)));
    EXPECT_TRUE(part.hitTest(1, 1));
    // A discrete parameter would play soft presses as off.
    bench.mParameters[9].items = {"off", "on"};
    // The check is made in the part's constructor, so a parameter with a list of values is refused
    // before any key can be played.
    EXPECT_NE(CExceptionMessage([&] { EightPositionsKeyboardKey key("k", 60, &bench, 9); })
                  .find("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
                        "the keys inactive due to a velocity < 0.5"),
              std::string::npos);
}

TEST(EightPositionsKeyboard, PicturesFollowTheSizeFolder)
{
    // The image manager is one shared instance, so the root folder set here would reach other
    // tests in the same process. The old value is kept and put back after the inner scope has
    // destroyed the bench.
    OndrelImageManager& images = *OndrelImageManager::GetInstance();
    const std::string previous = images.ImageRootPath();
    images.SetImageRootPath("100");
    {
        EightBench bench;
        bench.WriteFolder(60, 6, 8, 2, "100/kbd8");
        // Both folders hold the same pictures at the same positions, so the resolved path is what
        // tells them apart.
        bench.WriteFolder(60, 6, 8, 2, "200/kbd8");
        ASSERT_TRUE(bench.BuildEight(60, 6, "", 80, 100, "__SIZE__/kbd8")) << bench.Error();
        EightPositionsKeyboardKey& part = bench.Upper(62);
        // The stored path keeps the __SIZE__ marker, and the folder is filled in when
        // GetKeyPositionImagePath is called. Storing the resolved path instead would tie the part
        // to the size it was built with.
        EXPECT_NE(part.mPositionPaths[0].find("/__SIZE__/kbd8/key_62/"), std::string::npos) << part.mPositionPaths[0];
        EXPECT_NE(part.GetKeyPositionImagePath(0).find("/100/kbd8/"), std::string::npos);
        images.SetImageRootPath("200");
        // The root is changed first and the refresh follows, so the pictures are looked up under
        // the new folder. The part must still hold a valid image afterwards.
        bench.Kb().RefreshScaledContent();
        EXPECT_NE(part.GetKeyPositionImagePath(0).find("/200/kbd8/"), std::string::npos);
        EXPECT_TRUE(part.mImage.isValid());
    }
    images.SetImageRootPath(previous);
}

} // namespace
