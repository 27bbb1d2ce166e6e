// The GUI's resolutions: reading the node against the size parameter, making
// one current (parameter, image folder, root size, scales, resizers), and
// choosing one for the display or stepping through the list.
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/views/IWindowResizer.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "GuiTestSupport.h"
#include "images/OndrelImageManager.h"
#include "UIBuilderTestSupport.h"
#include "graphics/lookandfeel/ALookAndFeel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;
using OrvexTest::FakeBuilder;
using OrvexTest::FakeParameter;
using OrvexTest::MutableXml;

// The callback runs inside the notification, which lets a test look at the state, or call back
// into the builder, while the change is still under way.
class CountingResizer : public IWindowResizer {
public:
    void OnResolutionChanged() override
    {
        ++calls;
        if (onChange)
            onChange();
    }
    int calls = 0;
    std::function<void()> onChange;
};

// One display of 1920 x 1080 at the given scale, for as long as it lives.
class OneDisplay {
public:
    explicit OneDisplay(double scale = 1.0) { Set(scale); }
    // The display source is static and would outlive the test, so it is reset here. This also
    // clears a source that a test has set in place of this one.
    ~OneDisplay() { DisplayLookup::SetSource({}); }
    void Set(double scale)
    {
        // The scale is captured by value because the source is called long after Set has returned.
        DisplayLookup::SetSource([scale] {
            return std::vector<DisplayLookup::Display>{{{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, scale}};
        });
    }
};

class Resolutions : public testing::Test {
protected:
    // An empty item list means a GUI without a size parameter. Otherwise the parameter starts at
    // its last item, with the value 1.
    void MakeBuilder(int slot = 0, std::vector<std::string> sizeItems = {"50%", "75%", "100%"})
    {
        builder = std::make_unique<FakeBuilder>(nullptr, &view, slot);
        if (!sizeItems.empty()) {
            builder->mParameters.push_back(FakeParameter{"Size", std::move(sizeItems), 2, "100%", 1.0f});
            // The parameter was just added to an empty table, so its id is 0.
            builder->Shared().mSizeParamId = 0;
        }
        builder->AddResolutionListener(&resizer);
    }
    void Read(const std::string& xml)
    {
        MutableXml document(xml);
        builder->BuildResolutionsNode(document.Root());
    }
    // (notify, value) of every write to the size parameter.
    std::vector<std::pair<bool, float>> Writes() const
    {
        // The notify flag is kept in the pair because the builder is expected to set the size
        // parameter without notification.
        std::vector<std::pair<bool, float>> writes;
        for (const auto& write : builder->Calls().values)
            writes.emplace_back(write.notify, write.value);
        return writes;
    }
    static std::string ImageFolder() { return OndrelImageManager::GetInstance()->ImageRootPath(); }

    const std::string kThreeSizes = R"(<resolutions><r name="50%" w="600" h="400"/><r name="75%" w="900" h="600"/>)"
                                    R"(<r name="100%" w="1200" h="800"/></resolutions>)";
    OneDisplay display;
    // The builder keeps a pointer to the view, so the view is declared first and destroyed after
    // it.
    ViewComp view{"View Component"};
    std::unique_ptr<FakeBuilder> builder;
    CountingResizer resizer;
};

TEST_F(Resolutions, SettingOneMovesParameterImagesSizeScalesAndResizers)
{
    // The size parameter starts at 1.0 (item 2), so the move to 75% has something to write.
    MakeBuilder();
    Read(kThreeSizes);
    EXPECT_EQ(ImageFolder(), "100%"); // the reference size's folder once the node is read
    bool changingSeen = false;
    // The flag can be seen as true only during the notification, hence the capture here and the
    // check after the call.
    resizer.onChange = [&] { changingSeen = view.mResolutionChangeInProgress; };

    builder->SetResolution("75%");
    // 75% is item 1 of three, so the value is 1 / (3 - 1) = 0.5.
    EXPECT_EQ(Writes(), (std::vector<std::pair<bool, float>>{{false, 0.5f}}));
    EXPECT_EQ(ImageFolder(), "75%");
    EXPECT_FLOAT_EQ(builder->Shared().mScale, 0.75f);
    EXPECT_EQ(view.getWidth(), 900);
    EXPECT_EQ(view.getHeight(), 600);
    EXPECT_FLOAT_EQ(view.GetRootContext().GetScale(), 0.75f);
    EXPECT_FLOAT_EQ(ALookAndFeel::GetInstance()->GetScale(), 0.75f);
    EXPECT_EQ(resizer.calls, 1);
    EXPECT_TRUE(changingSeen);
    EXPECT_FALSE(view.mResolutionChangeInProgress);

    // The same name again runs the whole change; the parameter already agrees.
    builder->SetResolution("75%");
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_EQ(resizer.calls, 2);

    // A dense display takes the first folder of at least twice the size.
    display.Set(2.0);
    // At display scale 2 the 50% size wants images of 50 x 2 = 100, and the 100% folder is the
    // first to reach that.
    builder->SetResolution("50%");
    EXPECT_EQ(ImageFolder(), "100%");
    builder->SetResolution("75%");
    EXPECT_EQ(ImageFolder(), "100%"); // none reaches 150: the largest
    // The look and feel is a shared instance, so its scale is put back for the tests that follow.
    ALookAndFeel::GetInstance()->SetScale(1.0f);
}

TEST_F(Resolutions, UnknownNameLogsAndTakesTheReferenceSize)
{
    MakeBuilder();
    Read(kThreeSizes);
    // A known size comes first. Otherwise the values that an unknown name leaves alone could not
    // be told from their starting state.
    builder->SetResolution("75%");
    GuiLogRecorder log;
    builder->SetResolution("big");
    EXPECT_EQ(log.CountGui("error", "Resolution big not found in UIBuilder"), 1u);
    // The root takes the size of the 100% entry, and the unknown name is still stored as the
    // current one.
    EXPECT_EQ(view.getWidth(), 1200);
    EXPECT_EQ(view.getHeight(), 800);
    EXPECT_EQ(builder->Shared().mCurrentResolution, "big");
    EXPECT_FLOAT_EQ(builder->Shared().mScale, 0.75f); // scale, folder and resizers untouched
    EXPECT_EQ(ImageFolder(), "75%");
    EXPECT_EQ(resizer.calls, 1);

    // An empty name also matches no entry but is not logged, so the count stays at the one message
    // from "big".
    builder->SetResolution("");
    EXPECT_EQ(log.CountContaining("not found in UIBuilder"), 1u);
}

TEST_F(Resolutions, NameThatIsNoPercentage)
{
    // Without a size parameter the names are not compared with its items, so the node may contain
    // "big".
    MakeBuilder(0, {});
    Read(R"(<resolutions><r name="50%" w="600" h="400"/><r name="big" path="60%" w="900" h="600"/>)"
         R"(<r name="100%" w="1200" h="800"/></resolutions>)");
    builder->SetResolution("50%");
    // The name is put straight into the shared data, so UpdateRootCompSize meets it without
    // SetResolution running first. It logs the bad name and keeps the size and scale of 50%.
    builder->Shared().mCurrentResolution = "big";
    GuiLogRecorder log;
    builder->UpdateRootCompSize();
    EXPECT_EQ(log.CountGui("error", "Resolution big Invalid name, should be of type 90% "), 1u);
    EXPECT_EQ(log.CountContaining("UpdateRootCompSize"), 1u);
    EXPECT_EQ(view.getWidth(), 600);
    EXPECT_FLOAT_EQ(builder->Shared().mScale, 0.5f);

    // On this path the same name throws in the middle of the change. The in-progress flag must
    // still be cleared, or later changes would be ignored as nested ones.
    EXPECT_THROW(builder->SetResolution("big"), std::invalid_argument);
    EXPECT_FALSE(view.mResolutionChangeInProgress);
    builder->SetResolution("100%"); // the guard was cleared on the way out
    EXPECT_EQ(view.getWidth(), 1200);
}

TEST_F(Resolutions, ChangeFromAResizerNotificationIsIgnored)
{
    MakeBuilder();
    Read(kThreeSizes);
    // The nested call arrives while the first change is in progress and is dropped. If it ran, it
    // would notify the resizer again and the calls would recurse.
    resizer.onChange = [&] { builder->SetResolution("50%"); };
    builder->SetResolution("75%");
    EXPECT_EQ(builder->Shared().mCurrentResolution, "75%");
    EXPECT_EQ(view.getWidth(), 900);
    EXPECT_EQ(resizer.calls, 1);
}

TEST_F(Resolutions, SlotGuiMovesImagesAndResizersOnly)
{
    // A builder with slot 1 sits inside another GUI, so the size parameter, the root size and the
    // scale are not its to change.
    MakeBuilder(1);
    Read(kThreeSizes);
    // A size that matches none of the resolutions, so that any resize would show.
    view.setSize(100, 100);
    builder->SetResolution("75%");
    EXPECT_EQ(ImageFolder(), "75%");
    EXPECT_EQ(resizer.calls, 1);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(view.getWidth(), 100);
    EXPECT_FLOAT_EQ(builder->Shared().mScale, 1.0f);
}

TEST_F(Resolutions, SingleResolutionIsScaleOneAndParameterZero)
{
    MakeBuilder(0, {"100%"});
    // The value starts away from 0 so that a write is needed. With one item there is no step to
    // divide by, and the value is fixed at 0.
    builder->mParameters[0].value = 0.7f;
    Read(R"(<resolutions><r name="100%" w="1200" h="800"/></resolutions>)");
    builder->SetResolution("100%");
    EXPECT_FLOAT_EQ(builder->Shared().mScale, 1.0f);
    EXPECT_EQ(Writes(), (std::vector<std::pair<bool, float>>{{false, 0.0f}}));
}

TEST_F(Resolutions, ReadingTheNode)
{
    MakeBuilder(0, {});
    // Widths and heights are expressions that may use constants: PW/2 is 1200 / 2 = 600. Fractions
    // are cut off and not rounded, so 400.9 gives 400 and 600.9 gives 600. The element's tag does
    // not matter.
    builder->Shared().mNumericConstants["PW"] = 1200.0;
    Read(R"(<resolutions><a name="50%" w="PW/2" h="400.9"/><b name="100%" path="big" w="600.9" h="800"/>)"
         R"(</resolutions>)");
    // This is a reference to the builder's own list, so the checks after the second read see the
    // new contents.
    const auto& list = builder->Shared().mResolutions;
    ASSERT_EQ(list.size(), 2u);
    // Without a path attribute the name doubles as the image folder.
    EXPECT_EQ(list[0].path, "50%");
    EXPECT_EQ(list[0].width, 600);
    EXPECT_EQ(list[0].height, 400);
    EXPECT_EQ(list[1].path, "big");
    EXPECT_EQ(list[1].width, 600);

    // A document without the node keeps the list.
    builder->BuildResolutionsNode(nullptr);
    EXPECT_EQ(builder->Shared().mResolutions.size(), 2u);

    TemporaryFolder folder;
    const std::string included =
        folder.WriteFile("sizes.xml", R"(<gui><resolutions><r name="90%" w="90" h="9"/></resolutions></gui>)");
    Read(R"(<resolutions><r name="50%" w="1" h="1"/><xmlfile filename=")" + included +
         R"("/><r name="75%" w="1" h="1"/></resolutions>)");
    // The included file's list replaces the one being read: the 50% entry before the include and
    // the 75% entry after it are both gone.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "90%");
    EXPECT_EQ(list[0].width, 90);
}

TEST_F(Resolutions, NodeErrors)
{
    struct Case {
        std::vector<std::string> items; // empty: no size parameter
        std::string xml;
        std::string message;
    };
    const std::string mismatch = "The resolutions node doesn't match the size parameter: ";
    // The three failures are a missing name, three resolutions against two items, and equal counts
    // in another order. Names are compared position by position, because the position gives the
    // parameter value.
    const std::vector<Case> cases = {
        {{}, R"(<resolutions><r w="1" h="1"/></resolutions>)", "Attribute (name) required not defined"},
        {{"50%", "100%"},
         R"(<resolutions><r name="50%" w="1" h="1"/><r name="75%" w="1" h="1"/><r name="100%" w="1" h="1"/>)"
         R"(</resolutions>)",
         mismatch + "The number of resolutions is not the same."},
        {{"50%", "100%"}, R"(<resolutions><r name="100%" w="1" h="1"/><r name="50%" w="1" h="1"/></resolutions>)",
         mismatch + "Got \"50%\" in param, \"100%\" in resolution node."},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh builder, so nothing from the previous node or parameter is
        // carried over.
        MakeBuilder(0, c.items);
        EXPECT_EQ(CExceptionMessage([&] { Read(c.xml); }).find(c.message) != std::string::npos, true)
            << CExceptionMessage([&] { Read(c.xml); });
    }
    // Without a node nothing is checked.
    MakeBuilder(0, {"1%"});
    EXPECT_NO_THROW(builder->BuildResolutionsNode(nullptr));
}

// A 800 x 500, B 1200 x 750, C 1600 x 1000.
const std::string A = "50%", B = "75%", C = "100%";
class DisplayFit : public Resolutions {
protected:
    void Make(bool withParameter)
    {
        MakeBuilder(0, withParameter ? std::vector<std::string>{"50%", "75%", "100%"} : std::vector<std::string>{});
        Read(R"(<resolutions><r name="50%" w="800" h="500"/><r name="75%" w="1200" h="750"/>)"
             R"(<r name="100%" w="1600" h="1000"/></resolutions>)");
    }
    std::string Current() const { return builder->Shared().mCurrentResolution; }
};

TEST_F(DisplayFit, LargestThatFitsTheArea)
{
    struct Case {
        int width, height;
        float scale;
        std::string expected;
    };
    Make(false);
    // At 1440 x 900 C is too wide and B fits, and a display scale of 2 does not change that. A
    // size must be strictly smaller than the area: 1601 x 1001 admits C, but 1200 x 900 refuses B,
    // which is exactly 1200 wide. When nothing fits, as at 600 x 400, the first size is taken.
    for (const Case& c : {Case{1440, 900, 1.0f, B}, Case{1440, 900, 2.0f, B}, Case{1601, 1001, 1.0f, C},
                          Case{600, 400, 1.0f, A}, Case{1200, 900, 1.0f, A}}) {
        builder->ChooseResolutionForArea(c.width, c.height, c.scale);
        EXPECT_EQ(Current(), c.expected) << c.width << " x " << c.height << " at " << c.scale;
    }
}

TEST_F(DisplayFit, SizeParameterFirst)
{
    Make(true);
    // The parameter asks for item 2, which is C. It is honoured at 1700 x 1100; an area 1500 wide
    // cannot hold its 1600, so the choice drops to B.
    builder->mParameters[0].index = 2;
    builder->ChooseResolutionForArea(1700, 1100, 1.0f);
    EXPECT_EQ(Current(), C);
    builder->ChooseResolutionForArea(1500, 1100, 1.0f);
    EXPECT_EQ(Current(), B);
}

TEST_F(DisplayFit, FromTheDisplayUnderTheRoot)
{
    Make(false);
    // This replaces the fixture's 1920 x 1080 display, on which C would fit, so the result B shows
    // that the new display was used.
    DisplayLookup::SetSource([] {
        return std::vector<DisplayLookup::Display>{{{0, 0, 1440, 960}, {0, 0, 1440, 900}, 1.0}};
    });
    view.setTopLeftPosition(5000, 5000); // outside: the nearest display
    builder->FitResolutionToDisplay();
    EXPECT_EQ(Current(), B);
    DisplayLookup::SetSource([] { return std::vector<DisplayLookup::Display>{}; });
    // A known size is set first, so that a wrong choice made without a display would be visible.
    builder->SetResolution(A);
    builder->FitResolutionToDisplay(); // no display: nothing
    EXPECT_EQ(Current(), A);
}

TEST_F(DisplayFit, Stepping)
{
    Make(false);
    builder->SetResolution(C);
    // C is the last size, so there is no next one. A step that fails returns false and leaves the
    // current size alone.
    EXPECT_FALSE(builder->SelectNextResolution());
    EXPECT_TRUE(builder->SelectPreviousResolution());
    EXPECT_EQ(Current(), B);
    builder->SetResolution(A);
    EXPECT_FALSE(builder->SelectPreviousResolution());
    EXPECT_TRUE(builder->SelectNextResolution());
    EXPECT_EQ(Current(), B);

    // An unknown current name counts as lying past the end of the list: there is no next size, and
    // the previous one is the last entry, C.
    builder->Shared().mCurrentResolution = "Z%";
    EXPECT_FALSE(builder->SelectNextResolution());
    EXPECT_TRUE(builder->SelectPreviousResolution());
    EXPECT_EQ(Current(), C);

    MakeBuilder(0, {});
    Read(R"(<resolutions><r name="100%" w="1" h="1"/></resolutions>)");
    EXPECT_TRUE(builder->ResolutionFits(0)) << "before a fit every size is offered";
    builder->SetResolution("100%");
    // The only size is the first and the last at once, so neither direction has a step.
    EXPECT_FALSE(builder->SelectNextResolution());
    EXPECT_FALSE(builder->SelectPreviousResolution());
}

// Once fitted to a display, only the sizes that fit it are offered: the steps stop at the largest that
// fits; a display too small for any still offers the first size (the one applied).
TEST_F(DisplayFit, StepsStayAmongTheSizesThatFitTheDisplay)
{
    Make(false);
    builder->ChooseResolutionForArea(1100, 700, 1.0f);
    EXPECT_EQ(Current(), A);
    // For 1100 x 700, A with 800 x 500 fits, while B with 1200 x 750 is already too wide.
    EXPECT_EQ((std::vector<bool>{builder->ResolutionFits(0), builder->ResolutionFits(1), builder->ResolutionFits(2)}),
              (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(builder->HasNextResolution());
    EXPECT_FALSE(builder->SelectNextResolution());
    EXPECT_EQ(Current(), A);
    // Each fit replaces the limits of the one before, so B is offered again and becomes current.
    builder->ChooseResolutionForArea(1440, 900, 1.0f);
    EXPECT_EQ(Current(), B);
    EXPECT_TRUE(builder->HasPreviousResolution());
    EXPECT_FALSE(builder->SelectNextResolution()) << "C does not fit 1440 x 900";
    EXPECT_TRUE(builder->SelectPreviousResolution());
    EXPECT_EQ(Current(), A);
    builder->ChooseResolutionForArea(600, 400, 1.0f);
    EXPECT_TRUE(builder->ResolutionFits(0));
    EXPECT_FALSE(builder->ResolutionFits(1));
}

} // namespace
