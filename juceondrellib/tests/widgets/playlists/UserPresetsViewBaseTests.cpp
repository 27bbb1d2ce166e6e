/*
 * Tests the base class of the playlist views on its own: how it deletes, announces, separates and
 * colours its items, and how it lets go of them when it is destroyed. A small subclass fills in
 * the pure parts, adds buttons at chosen heights and lets a test say which component is under a
 * held mouse button. Signals go through a journal, as text.
 */
#include "ButtonTestSupport.h"

#include "widgets/playlists/UserPresetsViewBase.h"

#include <gtest/gtest.h>

namespace OrvexTest {
namespace {

using Ondrel::JuceOndrelLib::UserPresetsViewBase;

// A view whose held mouse the test decides.
class HeldMouseView : public UserPresetsViewBase {
public:
    HeldMouseView() : UserPresetsViewBase("View") { setSize(100, 100); }
    bool isInterestedInDragSource(const SourceDetails&) override { return false; }
    void itemDropped(const SourceDetails&) override {}
    // ClearItems() depends on this answer to decide whether an item can be deleted now or must
    // wait, so no real mouse is needed.
    juce::Component* ComponentUnderHeldMouse() const override { return held; }
    Button& Add(int y)
    {
        auto item = std::make_unique<Button>("Item " + std::to_string(y));
        item->setBounds(0, y, 100, 20);
        // The reference is taken before the move; afterwards the view owns the button and decides
        // how long it lives.
        Button& added = *item;
        AddItem(std::move(item));
        return added;
    }
    void SetSeparators(juce::Colour colour) { mSeparatorColour = colour; }
    // Has to be called before Add(): an item takes the colour while it is added.
    void SetHoverColour(juce::Colour colour) { mItemHoverColour = colour; }
    juce::Component* held = nullptr;
};

class UserPresetsViewBaseTest : public ::testing::Test {
protected:
    UserPresetsViewBaseTest() { mJournal.Watch<int>(mView, "IsEmpty"); }
    juce::ScopedJuceInitialiser_GUI mGui;
    HeldMouseView mView;
    SignalJournal mJournal;
};

TEST_F(UserPresetsViewBaseTest, AnItemUnderAHeldButtonOutlivesTheClearThatRemovesIt)
{
    Button& first = mView.Add(0);
    mView.Add(20);
    // Becomes null when the button is deleted, so the test can see the deletion without touching
    // freed memory.
    juce::Component::SafePointer<Button> kept(&first);
    mView.held = &first;
    mView.ClearItems();
    ASSERT_NE(kept, nullptr) << "the press on it is still running";
    EXPECT_FALSE(kept->isVisible());
    EXPECT_TRUE(mView.GetItems().empty());
    mView.ClearItems(); // still held: nothing changes
    EXPECT_NE(kept, nullptr);
    mView.held = nullptr;
    mView.ClearItems();
    EXPECT_EQ(kept, nullptr) << "deleted by the first clear after the release";
}

TEST_F(UserPresetsViewBaseTest, IsEmptyFollowsTheFirstItemAndEveryClear)
{
    mView.Add(0);
    mView.Add(20);
    // The signal comes with every added item, not just when the view stops being empty; clearing
    // an empty view signals again as well.
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsEmpty(0)", "IsEmpty(0)"}));
    mView.ClearItems();
    mView.ClearItems();
    EXPECT_EQ(mJournal.Take(), (std::vector<std::string>{"IsEmpty(1)", "IsEmpty(1)"}));
    EXPECT_EQ(mView.GetAnchor(), -1);
    EXPECT_TRUE(mView.GetSelection().empty());
}

TEST_F(UserPresetsViewBaseTest, VisibleItemsGetOnePixelSeparatorsBelowScaleTwo)
{
    mView.SetSeparators(juce::Colours::red);
    mView.Add(0);
    Button& hidden = mView.Add(40);
    hidden.setVisible(false);
    // The image starts fully transparent, so any alpha above 0 was painted by the overlay.
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    juce::Graphics g(image);
    mView.PaintOverlay(g);
    // An item at 0 with a height of 20 has its line in its own last row, 19. The hidden one at 40
    // would have it in row 59.
    EXPECT_EQ(image.getPixelAt(50, 19).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(image.getPixelAt(50, 18).getAlpha(), 0) << "one pixel high";
    EXPECT_EQ(image.getPixelAt(50, 59).getAlpha(), 0) << "hidden items get none";
}

TEST_F(UserPresetsViewBaseTest, TransparentWhiteHoverColourGivesNoHoverBackground)
{
    mView.SetHoverColour(juce::Colour(0x00FFFFFFu));
    // Transparent white counts as no colour at all, so the background must hold no value rather
    // than an invisible one.
    EXPECT_FALSE(mView.Add(0).GetHoverDrawable().Background().GetOwnColour().has_value());
    mView.SetHoverColour(juce::Colour(0xFF102030u));
    const Button& hovered = mView.Add(20);
    EXPECT_EQ(hovered.GetHoverDrawable().Background().GetOwnColour().value_or(juce::Colour()).getARGB(),
              0xFF102030u);
}

// An item that, as it goes with the view's members, reads whether the view still counts any
// item as watched: the listener base's destructor would then reach the freed items.
class WatchProbeItem : public Button {
public:
    WatchProbeItem(const Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener& view, bool& stillWatched)
        : Button("Probe"), mView(view), mStillWatched(stillWatched)
    {
    }
    // Writes to a variable of the test, since the probe is gone by the time the result is read.
    ~WatchProbeItem() override { mStillWatched = !mView.watchedComponents.empty(); }

private:
    const Ondrel::JuceOndrelLib::DeclarativeUI::ISmartComponentListener& mView;
    bool& mStillWatched;
};

TEST(UserPresetsViewBaseLifetime, TheViewLeavesItsItemsAndOutsideComponentsBeforeItsMembersGo)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Button outside("Outside");
    // Starts as true so that the test also fails if the probe is never destroyed.
    bool stillWatched = true;
    {
        HeldMouseView view;
        view.Add(0);
        // The probe sits between two ordinary items, so it is neither the first nor the last one
        // added.
        auto probe = std::make_unique<WatchProbeItem>(view, stillWatched);
        view.AddItem(std::move(probe));
        view.Add(40);
        // This button isn't an item of the view, yet the view listens to it and must sign off from
        // it too.
        outside.AddListener(&view);
    }
    EXPECT_FALSE(stillWatched) << "its items were still registered when they were freed";
    // The outside button outlives the view and must reach no freed listener.
    outside.setVisible(false);
    outside.setVisible(true);
}

} // namespace
} // namespace OrvexTest
