// The views of the parts inside the main GUI: a second instrument's GUI built
// into the main GUI's holder, its toolbars and settings panel moved into the
// main GUI's places and back, and the view following the current part.
#include "EditorTestSupport.h"
#include "../../../juceondrellib/tests/MessagePopupTestSupport.h"
#include "../../../juceondrellib/tests/SavePopupTestSupport.h"

#include "Catalogue/InstrumentCatalogueFixture.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "GUI/JucedUIBuilder.h"
#include "images/OndrelImageManager.h"
#include "PresetManager/PresetManager.h"
#include "widgets/windows/BaseViewOpenGLAdapter.h"
#include "widgets/buttons/Button.h"
#include "DeclarativeUI/signals/SignalValue.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"

#include <juce_graphics/juce_graphics.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

using namespace EditorTest;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using Ondrel::WrapperLib::BaseController;
using Ondrel::WrapperLib::JucedViewComp;

namespace {

// The id and the name have to agree with the catalogue entry made in PrepareResources():
// "Kestrel", " V" and 2 give "Kestrel V2". The name is also the stem of the part's two files,
// "Kestrel V2.xml" and "Kestrel V2_gui.xml".
constexpr uint32_t kPartInstrument = 42;
constexpr const char* kPartName = "Kestrel V2";

// The main GUI: the holder of part 1's view and the places of its toolbars and settings panel.
struct MainGuiShape {
    // The widest toolbar the place takes. ToolbarCase's widths of 240 and 241 and the logged
    // message are chosen around this value.
    int toolbarPlaceWidth = 240;
    int toolbarPlaceHeight = 40;
    bool withHolder = true;
    bool withPlaces = true;
    bool withPresetToolbar = false;
};

std::string MainGui(const MainGuiShape& shape)
{
    std::string places;
    if (shape.withPlaces)
        places = "    <smartcomponent title=\"Slot 1 Toolbar_Specific\" x=\"300\" y=\"4\" w=\"" +
                 std::to_string(shape.toolbarPlaceWidth) + "\" h=\"" + std::to_string(shape.toolbarPlaceHeight) +
                 "\" bg-color=\"#33485E\"/>\n"
                 "    <button title=\"Close Instrument View 1\" x=\"740\" y=\"6\" w=\"48\" h=\"36\" bg-color=\"#556677\"/>\n"
                 "    <smartcomponent title=\"settingsPanel\" x=\"600\" y=\"48\" w=\"200\" h=\"400\" bg-color=\"#22303F\">\n"
                 "      <smartcomponent title=\"Settings Slot 1 Content\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" bg-color=\"#2A3B4D\"/>\n"
                 "    </smartcomponent>\n"
                 "    <smartcomponent title=\"Slot 1 Toolbar_bottom_Specific\" x=\"0\" y=\"452\" w=\"600\" h=\"48\" bg-color=\"#33485E\"/>\n";
    // The save and message popups go in beside the toolbar, because a test opens the main
    // toolbar's save popup from the part's toolbar.
    if (shape.withPresetToolbar) {
        places += "    <browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"300\" h=\"40\">";
        int x = 0;
        for (const char* button : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                                   "Toolbar_Preset_Next", "Toolbar_Preset_Favorite"}) {
            places += std::string("<button title=\"") + button + "\" x=\"" + std::to_string(x) +
                      "\" y=\"0\" w=\"40\" h=\"30\"/>";
            // Five buttons of width 40 start at 0, 50, 100, 150 and 200, so the last ends at 240,
            // inside the toolbar's 300.
            x += 50;
        }
        places += "</browser_toolbar_preset>\n" + OrvexTest::SavePopupXml() + OrvexTest::kMessagePopupXml + "\n";
    }
    // The holder has the size of the part's GUI, 600 by 400, and starts at y = 48. Tests that read
    // pixels add this offset to the part's own coordinates.
    const std::string holder =
        shape.withHolder ? "    <smartcomponent title=\"Slot 1 View\" x=\"0\" y=\"48\" w=\"600\" h=\"400\" bg-color=\"#101820\"/>\n"
                         : "";
    return "<rootnode syntax_version=\"1\">\n  <components x=\"0\" y=\"0\" w=\"800\" h=\"500\" bg-color=\"#1E2A38\">\n" +
           places + holder + "  </components>\n</rootnode>\n";
}

// The part's own GUI: a toolbar of two buttons (right edge at 130), a bottom toolbar and a settings panel.
struct PartGuiShape {
    // Only the declared width changes. The buttons still end at 130, so a toolbar of 241 is too
    // wide by its declaration and not by its content.
    int toolbarWidth = 240;
    bool withToolbar = true;
    bool withColour1 = true;
    bool withPresetToolbar = false;
};

std::string PartGui(const PartGuiShape& shape)
{
    // The colours are ARGB values written as decimal numbers. With an opaque alpha they exceed the
    // range of a signed 32-bit integer, while a double holds them exactly.
    std::string constants = "  <constants>\n";
    if (shape.withColour1)
        constants += "    <double name=\"BROWSER_SPEC_COLOR_1\" value=\"4292699699\"/>\n"; // 0xFFDD6633
    constants += "    <double name=\"BROWSER_SPEC_COLOR_2\" value=\"4281584690\"/>\n  </constants>\n"; // 0xFF33CC32
    // Leaving the toolbar out keeps its "toolbarfile" wrapper, so the failure under test is a
    // missing Toolbar_Specific and not a missing file root.
    const std::string toolbar =
        shape.withToolbar
            ? "      <smartcomponent title=\"Toolbar_Specific\" x=\"0\" y=\"0\" w=\"" + std::to_string(shape.toolbarWidth) +
                  "\" h=\"40\" bg-color=\"#7A5C2E\">\n"
                  "        <button title=\"Part Button A\" x=\"0\" y=\"5\" w=\"60\" h=\"30\" bg-color=\"#AA8844\"/>\n"
                  "        <button title=\"Part Button B\" x=\"70\" y=\"5\" w=\"60\" h=\"30\" bg-color=\"#AA8844\"/>\n"
                  "      </smartcomponent>\n"
            : "";
    // "settingsPanel" is a title in the main GUI too, so tests look for the moved panel under its
    // place rather than in the whole tree. The SlotLoaded action links the main GUI to the part's
    // panel: it is the one connection that has to disappear when the view closes.
    return "<rootnode syntax_version=\"1\">\n" + constants +
           "  <components x=\"0\" y=\"0\" w=\"600\" h=\"400\" bg-color=\"#3A2E4A\">\n"
           "    <smartcomponent title=\"Part Panel\" x=\"20\" y=\"60\" w=\"400\" h=\"260\" bg-color=\"#6A4A8E\"/>\n" +
           std::string(shape.withPresetToolbar
                           ? "    <browser_toolbar_preset title=\"ToolbarPreset\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>\n"
                           : "") +
           "    <smartcomponent title=\"toolbarfile\" x=\"0\" y=\"0\" w=\"600\" h=\"40\">\n" +
           toolbar +
           "    </smartcomponent>\n"
           "    <smartcomponent title=\"bottomtoolbarfile\" x=\"0\" y=\"340\" w=\"600\" h=\"60\">\n"
           "      <smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"600\" h=\"60\">\n"
           "        <smartcomponent title=\"Toolbar_bottom_Specific\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" bg-color=\"#2E7A5C\">\n"
           "          <button title=\"Bottom Button\" x=\"0\" y=\"5\" w=\"80\" h=\"30\" bg-color=\"#44AA88\"/>\n"
           "        </smartcomponent>\n"
           "      </smartcomponent>\n"
           "    </smartcomponent>\n"
           "    <smartcomponent title=\"Settings_Content_Fixed\" x=\"440\" y=\"60\" w=\"150\" h=\"200\">\n"
           "      <smartcomponent title=\"settingsPanel\" x=\"0\" y=\"0\" w=\"150\" h=\"120\" bg-color=\"#8E6A4A\"/>\n"
           "    </smartcomponent>\n"
           "  </components>\n"
           "  <actions>\n"
           "    <connect src=\"View Component\" signal=\"SlotLoaded\" dest=\"Part Panel\" slot=\"CloseComponentVoid\"/>\n"
           "  </actions>\n"
           "</rootnode>\n";
}

// The part's instrument (the loader adds the reserved parameters, "GUI Visible" among them).
const char* const kPartContents = R"(<?xml version="1.0"?>
<rootnode version="1.0.0">
  <vst>
    <param name="Cutoff" defaultvalnorm="0.5"/>
    <param name="Channel16_VST3_PitchBend" defaultvalnorm="0.5"/>
    <param name="Channel1_VST3_PitchBend" defaultvalnorm="0.5"/>
  </vst>
  <internal>
    <param name="Drive" defaultvalnorm="0"/>
  </internal>
</rootnode>
)";

void WritePng(const juce::Image& image, const std::string& name)
{
    juce::File picture = juce::File::getCurrentWorkingDirectory().getChildFile(name);
    // A JUCE FileOutputStream continues at the end of an existing file, so a picture from an
    // earlier run has to go first.
    picture.deleteFile();
    juce::FileOutputStream out(picture);
    juce::PNGImageFormat().writeImageToStream(image, out);
}

// Tests start with OpenEditorWithPart(), which creates the view and loads the instrument but
// doesn't build the part's GUI; BuildSlotView() or UpdateSlotView() does that later. Part numbers
// start at 1, and builder 0 belongs to the main GUI.
class SlotViews : public EditorFixture {
protected:
    void PrepareResources() override
    {
        mCatalogue.SetEntry(kPartInstrument, {"Kestrel", 2, "kestrel", 1, " V", ""});
        EditorFixture::PrepareResources();
        // The main GUI is written from mMainShape as it stands now. A derived fixture has to
        // change the shape before it calls this method; a test body, which runs later, has to
        // write the file again itself.
        std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml") << MainGui(mMainShape);
        WritePartGui(PartGuiShape{});
        std::ofstream(mContents.Folder() + "/" + kPartName + ".xml") << kPartContents;
    }
    void TearDown() override
    {
        // Null when a test failed before the view was created. The view is released ahead of the
        // base fixture's own teardown.
        if (mView != nullptr)
            mView->release();
        EditorFixture::TearDown();
    }
    void WritePartGui(const PartGuiShape& shape)
    {
        // The file is read when the part's view is built, so a test may replace it after the
        // editor is open, as long as it does so before BuildSlotView() or UpdateSlotView().
        std::ofstream(mContents.Folder() + "/" + kPartName + "_gui.xml", std::ios::trunc) << PartGui(shape);
    }
    // The editor's GUI, and part 1 holding the second instrument.
    void OpenEditorWithPart()
    {
        mView = CreateView();
        ASSERT_NE(mView, nullptr);
        ASSERT_NE(Root(), nullptr);
        // Gives part 1 the instrument, as the preset loader does. The reserved parameters that
        // GuiVisibleOfPart1() reads belong to the part, so they are looked up after this.
        ASSERT_TRUE(mController->ReloadParameters(1, kPartInstrument, 0));
    }
    JucedViewComp* Root() const { return mController->GetViewComponent(); }
    // Searches the whole tree on screen, a built part included. Main() asks the main GUI's builder
    // instead, which keeps titles used by both GUIs, such as "ToolbarPreset", apart.
    SmartComponent* Find(const std::string& name) const { return Root()->FindChild(name, true); }
    SmartComponent* Main(const std::string& name) const { return mController->FindUIBuilder(0)->FindComponent(name); }
    float GuiVisibleOfPart1()
    {
        static const int kGuiVisible = Ondrel::WrapperLib::ReservedParamIds::InternalIndex("GUI Visible");
        // The 64-bit result tells whether the parameter was found as well as its id, so it is
        // checked before it is narrowed to the 32-bit id that ValueOf() takes.
        const uint64_t id = mController->GetReservedInternalParamId(kGuiVisible, 1);
        EXPECT_TRUE(Ondrel::WrapperLib::OptionalParamId::IsFound(id));
        return ValueOf(static_cast<uint32_t>(Ondrel::WrapperLib::OptionalParamId::IdOf(id))).GetFloat();
    }

    Ondrel::InstrumentCatalogueFixture mCatalogue;
    MainGuiShape mMainShape;
    Ondrel::WrapperLib::JucedBaseView* mView = nullptr;
};

TEST_F(SlotViews, BuildMovesThePartsIntoTheMainGuiAndCloseMovesThemBack)
{
    OpenEditorWithPart();
    // The resources folder is held by a process-wide singleton. Building a part must leave it as
    // it was, or later loads of the main GUI's files would look in the wrong folder.
    const std::string resources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    EXPECT_EQ(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder(), resources);

    // The view inside its holder, the holder at its place with the view's size.
    SmartComponent* holder = Find("Slot 1 View");
    ASSERT_NE(holder, nullptr);
    auto* view = dynamic_cast<Ondrel::JuceOndrelLib::BaseViewOpenGLAdapter*>(holder->FindChild("Slot 1 View Comp", false));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParentComponent(), holder);
    EXPECT_EQ(holder->getBounds(), juce::Rectangle<int>(0, 48, 600, 400));
    EXPECT_EQ(view->getBounds(), juce::Rectangle<int>(0, 0, 600, 400));

    // The toolbar at the right of its place: right edge 130, x = 240 - 130 - 40 / 4.
    SmartComponent* place = Main("Slot 1 Toolbar_Specific");
    SmartComponent* toolbar = place->FindChild("Toolbar_Specific", false);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->getParentComponent(), place);
    // The toolbar was declared 240 wide and shrinks to 130, where Part Button B ends (70 + 60).
    // Its y is 0 because the toolbar and its place are both 40 high.
    EXPECT_EQ(toolbar->getBounds(), juce::Rectangle<int>(100, 0, 130, 40));
    // The wrapper is hidden once its toolbar has moved out; otherwise it would still lie over the
    // top of the part's view.
    EXPECT_FALSE(Find("toolbarfile")->isVisible());
    SmartComponent* bottomPlace = Main("Slot 1 Toolbar_bottom_Specific");
    SmartComponent* bottom = bottomPlace->FindChild("Toolbar_bottom_Specific", false);
    ASSERT_NE(bottom, nullptr);
    // The same rule with other numbers: the only button ends at 80, the margin is a quarter of the
    // toolbar's height (40 / 4 = 10), and the toolbar is centred in the place's 48 rows, (48 - 40)
    // / 2 = 4.
    EXPECT_EQ(bottom->getBounds(), juce::Rectangle<int>(600 - 80 - 10, 4, 80, 40));
    EXPECT_FALSE(Find("bottomtoolbarfile")->isVisible());
    // The settings panel takes its place's width, the place the panel's height.
    SmartComponent* settingsPlace = Main("Settings Slot 1 Content");
    SmartComponent* panel = settingsPlace->FindChild("settingsPanel", false);
    ASSERT_NE(panel, nullptr);
    // The panel was 150 wide and is stretched to the place's 200. Its height of 120 is kept, and
    // the place grows from 100 to match.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 200, 120));
    EXPECT_EQ(settingsPlace->getHeight(), 120);

    // The slot's colours: its buttons in colour 2, the main GUI's close button in colour 1.
    auto* partButton = dynamic_cast<Ondrel::JuceOndrelLib::Button*>(toolbar->FindChild("Part Button A", false));
    ASSERT_NE(partButton, nullptr);
    // The part's GUI gives this button only a background colour, so the foreground shows that the
    // build applied BROWSER_SPEC_COLOR_2.
    EXPECT_EQ(partButton->Foreground().GetColour().getARGB(), 0xFF33CC32u);
    auto* close = dynamic_cast<Ondrel::JuceOndrelLib::Button*>(Main("Close Instrument View 1"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Background().GetColour().getARGB(), 0xFFDD6633u);
    EXPECT_EQ(close->GetTextColourOfState(true).getARGB(), 0xFFDD6633u);

    // Usage, the part's visibility, and the main GUI's signal reaching the part's panel.
    EXPECT_NE(mController->GetPresetManager()->GetSessionStatistics().dump().find("Open Instrument"), std::string::npos);
    EXPECT_TRUE(mController->IsSlotGuiVisible(1));
    EXPECT_FLOAT_EQ(GuiVisibleOfPart1(), 1.0f);
    // A baseline taken while the part is linked; after closing, the count has to be exactly one
    // lower.
    const size_t connections =
        Ondrel::JuceOndrelLib::DeclarativeUI::SignalConnector::RecordedConnections(*Root()).size();
    ASSERT_GE(connections, 1u);

    // A picture of the main GUI holding the part: look at it.
    WritePng(Root()->createComponentSnapshot(Root()->getLocalBounds()), "slot_view_built.png");
    const juce::Image built = Root()->createComponentSnapshot(Root()->getLocalBounds());
    // The part's panel starts at (20, 60) in the part, which is (20, 108) here, and reaches to
    // (420, 368), so (100, 200) lies well inside it.
    EXPECT_EQ(built.getPixelAt(100, 200).getARGB(), 0xFF6A4A8Eu) << "the part's panel inside the holder";
    // The sum is the place's x, the toolbar's x within it and 20 pixels into Part Button A; for y
    // it is the place's 4, the button's 5 and 4 more rows. That gives (420, 13).
    EXPECT_EQ(built.getPixelAt(300 + 100 + 20, 4 + 5 + 4).getARGB(), 0xFF33CC32u) << "a toolbar button";

    auto& images = *CSingleton<Ondrel::JuceOndrelLib::OndrelImageManager>::GetInstance();
    // The probe makes sure that there is an image to drop; with an empty list the check after
    // closing would prove nothing.
    images.RecordImageSize("probe.png", 4, 4);
    ASSERT_FALSE(images.Images().empty());
    // The second argument asks for "GUI Visible" to be set back to 0. With false the parameter
    // keeps its value, as ClosingOnlyDestroysTheView shows.
    mController->CloseSlotView(1, true);
    EXPECT_TRUE(images.Images().empty()) << "the part's images go with its view";
    // Back home, the main GUI's connection to the part gone, the view gone.
    EXPECT_EQ(Ondrel::JuceOndrelLib::DeclarativeUI::SignalConnector::RecordedConnections(*Root()).size(),
              connections - 1);
    // The places and the holder belong to the main GUI and outlive the part, so these pointers can
    // still be used. Those to the toolbars, the panel and the view may not be used after the
    // close.
    EXPECT_EQ(place->FindChild("Toolbar_Specific", false), nullptr);
    EXPECT_EQ(bottomPlace->FindChild("Toolbar_bottom_Specific", false), nullptr);
    EXPECT_EQ(settingsPlace->FindChild("settingsPanel", false), nullptr);
    EXPECT_EQ(holder->FindChild("Slot 1 View Comp", false), nullptr);
    EXPECT_EQ(mController->FindUIBuilder(1), nullptr);
    EXPECT_FALSE(mController->IsSlotGuiVisible(1));
    EXPECT_FLOAT_EQ(GuiVisibleOfPart1(), 0.0f);
    Root()->EmitSlotLoaded(); // reaches nothing that went
    WritePng(Root()->createComponentSnapshot(Root()->getLocalBounds()), "slot_view_closed.png");
}

TEST_F(SlotViews, ThePartsPresetToolbarIsLinkedToTheMainOneWhileItsViewIsOpen)
{
    mMainShape.withPresetToolbar = true;
    // SetUp() has already written the main GUI with the default shape, so changing mMainShape
    // alone would have no effect. The file has to be written again before the editor opens.
    std::ofstream(mContents.Folder() + "/Orvex V3_gui.xml", std::ios::trunc) << MainGui(mMainShape);
    PartGuiShape part;
    part.withPresetToolbar = true;
    WritePartGui(part);
    OpenEditorWithPart();
    using Ondrel::JuceOndrelLib::BrowserToolbarPreset;
    auto* main = dynamic_cast<BrowserToolbarPreset*>(Main("ToolbarPreset"));
    ASSERT_NE(main, nullptr) << mController->FindUIBuilder(0)->GetLastError();
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    // Taken from the part's own builder, because both GUIs have a component titled "ToolbarPreset"
    // and a search of the tree could return the main one.
    auto* partToolbar = dynamic_cast<BrowserToolbarPreset*>(
        mController->FindUIBuilder(1)->GetPresetBrowserComponents().toolbarPreset);
    ASSERT_NE(partToolbar, nullptr);
    EXPECT_EQ(partToolbar->GetSlotIndex(), 1u);
    EXPECT_EQ(partToolbar->GetMainToolbar(), main);
    // Its save-as opens the main toolbar's save popup.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    // GetSlot() hands out the slot's function as a generic value. The cast has to name its
    // signature, void(), before the function can be called.
    ASSERT_TRUE(partToolbar->GetSlot("SaveAs", info));
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalValueCast<std::function<void()>>(info.value)();
    EXPECT_TRUE(main->GetSavePopup()->isVisible());
    mController->CloseSlotView(1, true);
    EXPECT_EQ(mController->FindUIBuilder(1), nullptr);
}

TEST_F(SlotViews, AReleaseFromThePresetLoadersThreadClosesTheViewOnTheMessageThread)
{
    OpenEditorWithPart();
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    SmartComponent* view = Find("Slot 1 View Comp");
    ASSERT_NE(view, nullptr);
    // Records that the view was destroyed and on which thread. JUCE calls componentBeingDeleted()
    // from the component's destructor, so the thread noted is the one that deletes the view.
    struct DeletionWatch : juce::ComponentListener {
        void componentBeingDeleted(juce::Component&) override
        {
            thread = std::this_thread::get_id();
            deleted = true;
        }
        std::thread::id thread;
        bool deleted = false;
    } watch;
    view->addComponentListener(&watch);
    // Set by the loader and polled by this thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread loader([&] {
        mController->ReleaseSlotContent(1);
        done.store(true);
    });
    // The loader waits until this (the message) thread has closed the view.
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    // Joining is possible only after the pump. Joined earlier, this thread would wait for the
    // loader while the loader waits for this thread's message loop.
    loader.join();
    // The watch lives on this stack frame, so a view that survived must forget it. A deleted view
    // must not be touched, which is why the flag is asked first.
    if (!watch.deleted)
        view->removeComponentListener(&watch);
    EXPECT_TRUE(watch.deleted);
    EXPECT_EQ(watch.thread, std::this_thread::get_id());
    EXPECT_EQ(Find("Slot 1 View Comp"), nullptr);
}

TEST_F(SlotViews, ThePartsBuilderIsAHostedStrictBuilderOfThePartsFolder)
{
    OpenEditorWithPart();
    const std::string resources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    const Ondrel::WrapperLib::JucedUIBuilder* builder = mController->FindUIBuilder(1);
    ASSERT_NE(builder, nullptr);
    // The resources folder is ".../Resources/": the base folder is the folder above it.
    EXPECT_EQ(builder->mBaseFolder + "/Resources/", resources);
    EXPECT_TRUE(builder->mConfigured);
    EXPECT_FALSE(builder->mCheckFileNames);
    // Compares the whole flag word, so the test also fails when another flag is set beside the
    // strict one.
    EXPECT_EQ(builder->mFlags, Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilder::kFlagStrictParamNames);
    EXPECT_TRUE(builder->GetShared().mStrictParamNames) << "the build context shares the flag";
    EXPECT_TRUE(builder->GetShared().mHosted);
    EXPECT_EQ(builder->GetSlotIndex(), 1);
    // The main GUI's builder is set up too, with the editor's file-name check.
    EXPECT_TRUE(mController->FindUIBuilder(0)->mConfigured);
}

// One toolbar width and place height with the expected outcome: "accepted" is what BuildSlotView()
// returns, and "y" is where the toolbar ends up in its place.
struct ToolbarCase {
    const char* label;
    int toolbarWidth;
    int placeHeight;
    bool accepted;
    int y;
};

class SlotViewToolbars : public SlotViews, public testing::WithParamInterface<ToolbarCase> {
protected:
    void PrepareResources() override
    {
        // The order matters on both sides of the base call. The base writes the main GUI from
        // mMainShape, so the height is set before it; it also writes a default part GUI, which the
        // case's own must then replace.
        mMainShape.toolbarPlaceHeight = GetParam().placeHeight;
        SlotViews::PrepareResources();
        PartGuiShape shape;
        shape.toolbarWidth = GetParam().toolbarWidth;
        WritePartGui(shape);
    }
};

TEST_P(SlotViewToolbars, AToolbarWiderThanItsPlaceIsReportedAndStillMoves)
{
    OpenEditorWithPart();
    EXPECT_EQ(mController->BuildSlotView(1, kPartName, false, false), GetParam().accepted);
    // Comparing the two booleans checks both directions: the message is there for the refused case
    // and absent for the accepted ones.
    EXPECT_EQ(mLog.Contains("Error when loading specific toolbar - w:241 must be < 240"), !GetParam().accepted);
    SmartComponent* toolbar = Main("Slot 1 Toolbar_Specific")->FindChild("Toolbar_Specific", false);
    ASSERT_NE(toolbar, nullptr);
    // The toolbar is moved in either case, centred but never above the top of its place: (60 - 40)
    // / 2 = 10 in the higher place, and 0 instead of -5 in the one 30 high.
    EXPECT_EQ(toolbar->getY(), GetParam().y);
}

// A width equal to the place's is accepted and one pixel more is refused. The labels become part
// of the test names, where GoogleTest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Widths, SlotViewToolbars,
                         testing::Values(ToolbarCase{"AsWide", 240, 40, true, 0},
                                         ToolbarCase{"OnePixelWider", 241, 40, false, 0},
                                         ToolbarCase{"PlaceHigher", 240, 60, true, 10},
                                         ToolbarCase{"PlaceLower", 240, 30, true, 0}),
                         [](const testing::TestParamInfo<ToolbarCase>& info) { return info.param.label; });

TEST_F(SlotViews, WithoutColourOneTheCloseButtonIsColouredZeroAndTheConstantAdded)
{
    OpenEditorWithPart();
    PartGuiShape shape;
    shape.withColour1 = false;
    WritePartGui(shape);
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    auto* close = dynamic_cast<Ondrel::JuceOndrelLib::Button*>(Main("Close Instrument View 1"));
    ASSERT_NE(close, nullptr);
    // The missing constant reads as 0, which as ARGB is fully transparent black.
    EXPECT_EQ(close->Background().GetColour().getARGB(), 0u);
    const auto& constants = mController->FindUIBuilder(1)->GetShared().mNumericConstants;
    const auto found = constants.find("BROWSER_SPEC_COLOR_1");
    ASSERT_NE(found, constants.end());
    EXPECT_EQ(found->second, 0.0);
}

TEST_F(SlotViews, WithoutToolbarTheBuildFailsAndTheViewStays)
{
    OpenEditorWithPart();
    PartGuiShape shape;
    shape.withToolbar = false;
    WritePartGui(shape);
    // A failed build doesn't undo itself: the view stays until somebody closes it.
    // UpdateSlotView() does close it after such a failure, as TheViewFollowsThePartsInstrument
    // checks.
    EXPECT_FALSE(mController->BuildSlotView(1, kPartName, false, false));
    EXPECT_TRUE(mLog.Contains("Cannot find Toolbar_Specific component on slot 1"));
    EXPECT_NE(Find("Slot 1 View Comp"), nullptr);
    // The settings panel moved all the same.
    EXPECT_NE(Main("Settings Slot 1 Content")->FindChild("settingsPanel", false), nullptr);
}

class SlotViewsWithoutHolder : public SlotViews {
protected:
    void PrepareResources() override
    {
        mMainShape.withHolder = false;
        SlotViews::PrepareResources();
    }
};

TEST_F(SlotViewsWithoutHolder, TheBuildFailsWithoutMakingABuilder)
{
    OpenEditorWithPart();
    const std::string resources = CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder();
    // The holder is looked for before a builder is made, so a failure here leaves neither a
    // builder for the part nor a changed resources folder behind.
    EXPECT_FALSE(mController->BuildSlotView(1, kPartName, false, false));
    EXPECT_TRUE(mLog.Contains("The GUI file does not contain any instrument View"));
    EXPECT_EQ(mController->FindUIBuilder(1), nullptr);
    EXPECT_EQ(CSingleton<Ondrel::Resources>::GetInstance()->GetResourcesFolder(), resources);
    // A missing GUI file: false, nothing logged about the holder again.
    EXPECT_FALSE(mController->BuildSlotView(1, "Nowhere V9", false, false));
    const auto lines = mLog.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("The GUI file does not contain any instrument View") !=
                                       std::string::npos;
                            }),
              1);
}

// Keeps the holder, so the view can be built, but removes the toolbar places, the close button and
// the place of the settings panel.
class SlotViewsWithoutPlaces : public SlotViews {
protected:
    void PrepareResources() override
    {
        mMainShape.withPlaces = false;
        SlotViews::PrepareResources();
    }
};

TEST_F(SlotViewsWithoutPlaces, ClosingOnlyDestroysTheView)
{
    OpenEditorWithPart();
    // Nowhere to move its toolbar: the toolbar stays in the part's GUI, whose file root stays shown.
    mController->BuildSlotView(1, kPartName, false, false);
    SmartComponent* toolbar = Find("Toolbar_Specific");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(Find("toolbarfile")->isVisible());
    // With nothing to move back, closing comes down to destroying the view, and the toolbar that
    // stayed in the part's GUI goes with it.
    mController->CloseSlotView(1, false);
    EXPECT_EQ(Find("Slot 1 View Comp"), nullptr);
    EXPECT_EQ(Find("Toolbar_Specific"), nullptr);
    EXPECT_EQ(mController->FindUIBuilder(1), nullptr);
    EXPECT_FLOAT_EQ(GuiVisibleOfPart1(), 1.0f) << "not asked to reset";
}

TEST_F(SlotViews, TheViewFollowsThePartsInstrument)
{
    OpenEditorWithPart();
    // UpdateSlotView() throws without a preset browser controller, so one has to be there before
    // the part changes.
    GiveBareBrowserController();
    std::vector<std::string> events;
    // The listeners write to one list, which lets the test check the order across different
    // signals and not just that each was sent.
    Listen<void(int)>(*Root(), "CurrentSlotEdited", [&](int part) { events.push_back("edited " + std::to_string(part)); });
    Listen<void()>(*Root(), "SlotLoaded", [&] { events.push_back("loaded"); });
    Listen<void()>(*Root(), "CurrentGuiBuildInvalid", [&] { events.push_back("invalid"); });
    Listen<void(const std::string&)>(*Root(), "CurrentGuiVariation",
                                     [&](const std::string& image) { events.push_back("splash " + image); });
    auto& preset = mController->GetPresetManager()->GetCurrentPreset();
    // Entry 0 is part 1. The second entry stays without an instrument, which makes part 2 valid
    // but empty, and part 3 out of range.
    preset.slots.resize(2);
    preset.slots[0].instrumentId = static_cast<int>(kPartInstrument);

    // A new instrument: closed, splash, built, loaded, no splash.
    mController->GetPresetManager()->SetCurrentPartIndex(1);
    EXPECT_EQ(events, (std::vector<std::string>{"edited 1", "splash images/instrument_splash/Kestrel.jpg", "loaded",
                                                "splash "}));
    EXPECT_EQ(mController->GetSlotViewName(1), kPartName);
    EXPECT_NE(Find("Slot 1 View Comp"), nullptr);
    // The same instrument: only told.
    events.clear();
    mController->UpdateSlotView(1);
    // No image is named this time: the view already shows this instrument, so nothing is built and
    // there is nothing to cover.
    EXPECT_EQ(events, (std::vector<std::string>{"edited 1", "loaded", "splash "}));
    // Parts out of range and parts without instrument: nothing.
    events.clear();
    mController->UpdateSlotView(0);
    mController->UpdateSlotView(3);
    mController->UpdateSlotView(2);
    EXPECT_TRUE(events.empty());

    // A build that fails: reported, the view closed, the GUI told.
    mController->CloseSlotView(1, true);
    PartGuiShape shape;
    shape.withToolbar = false;
    WritePartGui(shape);
    events.clear();
    mController->UpdateSlotView(1);
    EXPECT_TRUE(mLog.Contains(std::string("Building gui failed for ") + kPartName));
    EXPECT_EQ(events.back(), "invalid");
    EXPECT_EQ(Find("Slot 1 View Comp"), nullptr);
    // An empty name means that no view is recorded for the part, so a later update tries the build
    // again instead of taking it for unchanged.
    EXPECT_EQ(mController->GetSlotViewName(1), "");
}

TEST_F(SlotViews, WithoutBrowserControllerTheUpdateThrowsAndThePresetManagerLogsIt)
{
    OpenEditorWithPart();
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    auto& preset = mController->GetPresetManager()->GetCurrentPreset();
    preset.slots.resize(2);
    preset.slots[0].instrumentId = static_cast<int>(kPartInstrument);
    // A direct call passes the exception on to the caller. Through SetCurrentPartIndex() the
    // preset manager catches it and logs its text, so selecting a part doesn't throw.
    EXPECT_THROW(mController->UpdateSlotView(1), std::runtime_error);
    mController->GetPresetManager()->SetCurrentPartIndex(1);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
}

// Notes the thread on which a component goes.
struct DeletionThreadListener : juce::ComponentListener {
    void componentBeingDeleted(juce::Component& /*component*/) override { thread = std::this_thread::get_id(); }
    // A default-made id stands for no thread, so the comparison at the end of the test fails if
    // the callback never ran.
    std::thread::id thread;
};

// The preset loader's thread empties the part: the part's view goes on the message thread
// (here the test's, serving the loop as a host does), which the loader waits for.
TEST_F(SlotViews, AReloadOnTheLoadersThreadClosesThePartsViewOnTheMessageThread)
{
    OpenEditorWithPart();
    ASSERT_TRUE(mController->BuildSlotView(1, kPartName, false, false));
    SmartComponent* view = Find("Slot 1 View Comp");
    ASSERT_NE(view, nullptr);
    DeletionThreadListener listener;
    view->addComponentListener(&listener);

    std::atomic<bool> done{false};
    std::thread loader([&] {
        // Instrument 0 empties the part, which includes closing its view. The engine id of 0 at
        // the end confirms that the part is empty.
        mController->ReloadParameters(1, 0, 0);
        done.store(true);
    });
    // Nothing runs the loop yet: the loader waits and the view stays.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    EXPECT_NE(Find("Slot 1 View Comp"), nullptr);
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
    loader.join();
    EXPECT_EQ(Find("Slot 1 View Comp"), nullptr);
    EXPECT_EQ(listener.thread, std::this_thread::get_id());
    EXPECT_EQ(mController->GetSlotEngineId(1), 0u);
}

} // namespace
