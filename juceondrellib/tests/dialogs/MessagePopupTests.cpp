// The shared message popup: children bound by the popup's whole name, the
// popup types, the message fitting, the buttons and the check box.
#include "ButtonTestSupport.h"

#include "dialogs/DeferredPopupOpening.h"
#include "dialogs/MessagePopup.h"
#include "widgets/textboxes/TextBox.h"

#include <chrono>
#include <thread>

namespace juce {
// JUCE's Linux message loop step.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;

// A popup of 300 x 150 named name: title, icon, message (60 high at y 30),
// separator, three buttons 30 from the bottom and a check box.
std::string PopupXml(const std::string& name, const std::string& attributes = {}, const std::string& extra = {})
{
    // Prefixes each child's title with the popup's whole name, since the popup looks its parts up
    // by that name. Buttons also get a background colour.
    const auto child = [&name](const std::string& tag, const std::string& role, const std::string& bounds) {
        const std::string look = tag == "button" ? " bg-color='ff5060a0' text-color='ffffffff'" : " text-color='ffe0e0e0'";
        return "<" + tag + " title='" + name + " " + role + "' " + bounds + look + "/>";
    };
    // The third button sits 10 pixels higher than the others, 40 from the bottom instead of 30, so
    // a layout that put all buttons on one line would be noticed. The extra markup comes last, as
    // a direct child of the popup.
    return "<message-popup title='" + name + "' x='0' y='0' w='300' h='150' hide='1' " + attributes + ">" +
           child("label", "Title", "x='0' y='0' w='280' h='20'") + child("label", "Title Icon", "x='280' y='0' w='20' h='20'") +
           child("label", "Message", "x='0' y='30' w='300' h='60' text-justify='l'") +
           child("label", "Separator", "x='0' y='95' w='300' h='2'") +
           child("button", "Buttons 1", "x='0' y='120' w='60' h='20'") +
           child("button", "Buttons 2", "x='100' y='120' w='60' h='20'") +
           child("button", "Buttons 3", "x='200' y='110' w='60' h='20'") +
           "<smartcomponent title='" + name + " Checkbox Container' x='0' y='100' w='300' h='15'>" +
           child("button", "Checkbox", "x='0' y='0' w='15' h='15'") + child("label", "Checkbox Text", "x='20' y='0' w='100' h='15'") +
           "</smartcomponent>" + extra + "</message-popup>";
}

// Throws on a failed build because it has to return a reference, and the test then fails with the
// bench's error text. The popup lives in the bench, so the bench must outlive the reference.
MessagePopup& BuildPopup(ButtonBench& bench, const std::string& name = "MessagePopup", const std::string& attributes = {})
{
    if (!bench.Build(PopupXml(name, attributes)))
        throw std::runtime_error(bench.Error());
    return bench.Get<MessagePopup>(name);
}

TEST(MessagePopup, ChildrenAreFoundByTheWholeName)
{
    ButtonBench bench;
    MessagePopup& popup = BuildPopup(bench, "Load MessagePopup");
    ASSERT_NE(popup.GetTitleComponent(), nullptr);
    EXPECT_EQ(popup.GetTitleComponent()->getName(), "Load MessagePopup Title");
    EXPECT_EQ(popup.GetMessageComponent()->getName(), "Load MessagePopup Message");
    // The slots count from 0 while the child titles count from 1: slot 2 holds "Load MessagePopup
    // Buttons 3".
    EXPECT_NE(popup.GetButtons()[2].button, nullptr);
    EXPECT_EQ(popup.GetOptions(), 24 | 32) << "darkening, centred and keeping the keys";
    EXPECT_EQ(popup.mLayoutMode, DUI::SmartComponent::ByScale) << "follows the parent's scale";

    struct Case {
        std::string xml;
        std::string error;
    };
    // The first title does not end in "MessagePopup". The second is well formed, but the popup has
    // a title child and no message child.
    for (const Case& c : std::vector<Case>{
             {"<message-popup title='Load' x='0' y='0' w='10' h='10'/>",
              "Popup title must have the format \"<some optional string> MessagePopup\""},
             {"<message-popup title='MessagePopup' x='0' y='0' w='10' h='10'>"
              "<label title='MessagePopup Title' x='0' y='0' w='10' h='5'/></message-popup>",
              "Missing mandatory component in IMessagePopup"}}) {
        ButtonBench failing;
        EXPECT_FALSE(failing.Build(c.xml));
        EXPECT_EQ(failing.Error(), c.error);
    }

    // A button child that is no button leaves its slot empty.
    ButtonBench plain;
    // Title and message are enough for a build: the icon, the separator, the other buttons and the
    // check box are all left out. The first button's name is given to a label to see what the slot
    // does with it.
    ASSERT_TRUE(plain.Build("<message-popup title='MessagePopup' x='0' y='0' w='300' h='150' hide='1'>"
                            "<label title='MessagePopup Title' x='0' y='0' w='10' h='5'/>"
                            "<label title='MessagePopup Message' x='0' y='10' w='300' h='60'/>"
                            "<label title='MessagePopup Buttons 1' x='0' y='100' w='10' h='5'/></message-popup>"))
        << plain.Error();
    MessagePopup& noButton = plain.Get<MessagePopup>("MessagePopup");
    EXPECT_EQ(noButton.GetButtons()[0].button, nullptr);
    // Setting a button on an empty slot must not crash, and must not write the caption into the
    // label that has the button's name.
    noButton.SetButton(0, "Go", [] { return true; }, true, true);
    EXPECT_EQ(plain.Get<DUI::SmartComponent>("MessagePopup Buttons 1").GetText(), "") << "the call is dropped";
}

TEST(MessagePopup, PopupTypeTable)
{
    struct Case {
        int type;
        const char* title;
        const char* glyph;
    };
    // The details box is found by a name joined with underscores, unlike the other parts, whose
    // names use spaces.
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(PopupXml("MessagePopup", {},
                                     "<textbox title='MessagePopup_Message_Details' x='0' y='60' w='300' h='30'/>")))
        << bench.Error();
    MessagePopup& popup = bench.Get<MessagePopup>("MessagePopup");
    ASSERT_NE(popup.GetDetails(), nullptr);
    // Types 0 and 1 have glyphs of their own and the remaining rows share one. 9 gives the same
    // title and glyph as 3 and 6.
    for (const Case& c : std::vector<Case>{{0, "Save", "\xEE\xA8\x9C"},
                                           {1, "Delete", "\xEE\xA8\x8A"},
                                           {3, "Info", "\xEE\xA4\x8E"},
                                           {4, "Error", "\xEE\xA4\x8E"},
                                           {5, "Warning", "\xEE\xA4\x8E"},
                                           {6, "Info", "\xEE\xA4\x8E"},
                                           {9, "Info", "\xEE\xA4\x8E"}}) {
        // Everything SetPopupType has to reset is first put into the opposite state. Without this
        // the checks below could pass on values left by the build or by the previous row.
        popup.SetMessage("something");
        popup.SetButton(1, "Other", [] { return true; }, true, true);
        popup.mCheckbox.enabled = true;
        popup.mCheckbox.container->setVisible(true);
        popup.GetDetails()->setVisible(true);
        popup.GetDetails()->SetText("details");
        popup.SetPopupType(c.type);
        EXPECT_EQ(popup.GetTitleComponent()->GetText(), c.title) << c.type;
        EXPECT_EQ(popup.GetTitleIconComponent()->GetText(), c.glyph) << c.type;
        EXPECT_FALSE(popup.GetMessageComponent()->isVisible());
        EXPECT_EQ(popup.GetMessageComponent()->GetText(), "");
        // After a type change just the first button remains, with the caption "Ok". Callers
        // therefore choose the type first, and set the message, further buttons and check box
        // afterwards.
        EXPECT_EQ(popup.GetButtons()[0].button->GetText(), "Ok");
        EXPECT_TRUE(popup.GetButtons()[0].button->isVisible());
        EXPECT_FALSE(popup.GetButtons()[1].button->isVisible());
        EXPECT_FALSE(popup.GetButtons()[2].button->isVisible());
        EXPECT_FALSE(popup.mCheckbox.container->isVisible());
        EXPECT_FALSE(popup.mCheckbox.enabled);
        EXPECT_FALSE(popup.GetDetails()->isVisible()) << c.type;
        EXPECT_EQ(popup.GetDetails()->GetText(), "") << c.type;
    }
    // A details child that is no text box is not kept.
    ButtonBench labelled;
    // A details child of the wrong type does not fail the build, unlike a missing message child;
    // the popup simply has no details.
    ASSERT_TRUE(labelled.Build(PopupXml("MessagePopup", {},
                                        "<label title='MessagePopup_Message_Details' x='0' y='60' w='300' h='30'/>")))
        << labelled.Error();
    EXPECT_EQ(labelled.Get<MessagePopup>("MessagePopup").GetDetails(), nullptr);
}

TEST(MessagePopup, MessageFitsThePopup)
{
    ButtonBench bench;
    MessagePopup& popup = BuildPopup(bench);
    // The fixed height is everything except the message: 150 - 60 = 90. It is read before the
    // first SetMessage, which may change the popup's height.
    const int fixed = popup.GetFixedHeight();
    EXPECT_EQ(fixed, 90) << "150 high, a 60-pixel message";
    popup.SetMessage("");
    EXPECT_FALSE(popup.GetMessageComponent()->isVisible());
    // A hidden message still keeps some room, 15 percent of the fixed height: 0.15 x 90 = 13.5,
    // cut to 13.
    EXPECT_EQ(popup.GetMessageComponent()->getHeight(), static_cast<int>(0.15f * 90.0f));
    const int titleY = popup.GetTitleComponent()->getY();
    // Distances are measured from the bottom edge, because the buttons have to move down with it
    // as the popup grows. They are taken in the collapsed state and compared after the growth.
    std::vector<int> distances;
    for (const auto& slot : popup.GetButtons())
        distances.push_back(popup.getHeight() - slot.button->getY());

    // Despite the name, this is the height with the empty message, taken as the base for the
    // growth check.
    const int oneLine = popup.getHeight();
    std::string longText;
    // 30 x 8 = 240 characters, far more than one line of a label 300 pixels wide can show.
    for (int i = 0; i < 30; ++i)
        longText += "message ";
    popup.SetMessage(longText);
    EXPECT_TRUE(popup.GetMessageComponent()->isVisible());
    const int lineHeight = static_cast<int>(popup.GetMessageComponent()->Text().GetFont().getHeight());
    EXPECT_GE(popup.getHeight(), oneLine + 2 * lineHeight) << "a text of three lines and more grows the popup";
    EXPECT_EQ(popup.getHeight(), popup.GetMessageComponent()->getHeight() + fixed);
    const float fontHeight = popup.GetMessageComponent()->Text().GetFont().getHeight();
    // Setting the same text again resizes a popup that has already grown. A font scaled along with
    // the component would change its height here.
    popup.SetMessage(longText);
    EXPECT_EQ(popup.GetMessageComponent()->Text().GetFont().getHeight(), fontHeight) << "a resize keeps the font";
    EXPECT_EQ(popup.GetTitleComponent()->getY(), titleY);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(popup.getHeight() - popup.GetButtons()[i].button->getY(), distances[i]) << "button " << i;

    // With auto-resize off the text may need more room than it has, yet the popup stays at 150 and
    // the message at 60.
    ButtonBench still;
    MessagePopup& fixedSize = BuildPopup(still, "MessagePopup", "auto-resize='false'");
    fixedSize.SetMessage("one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen");
    EXPECT_EQ(fixedSize.getHeight(), 150);
    EXPECT_EQ(fixedSize.GetMessageComponent()->getHeight(), 60);
}

TEST(MessagePopup, ButtonsAndCheckBox)
{
    ButtonBench bench;
    MessagePopup& popup = BuildPopup(bench);
    const auto& buttons = popup.GetButtons();
    std::vector<std::string> calls;
    // The type comes first because it hides the extra buttons and switches the check box off,
    // which would undo the settings below.
    popup.SetPopupType(6);
    // Two things decide whether a click closes the popup: the callback's answer and the last
    // argument. "Keep" answers false with closing on, "Stay" answers true with closing off, and
    // "Go" has both set to true.
    popup.SetButton(0, "Keep", [&] { calls.push_back("keep"); return false; }, true, true);
    popup.SetButton(1, "Stay", [&] { calls.push_back("stay"); return true; }, true, false);
    popup.SetButton(2, "Go", [&] { calls.push_back("go"); return true; }, true, true);
    popup.mCheckbox.enabled = true;
    // These indexes count from 1, so 2 and 3 mean "Stay" and "Go". The first button is not listed,
    // and its click does not run the check box callback.
    popup.mCheckbox.buttonIndexes = {2, 3};
    popup.mCheckbox.callback = [&] { calls.push_back("box"); return false; };
    popup.mCheckbox.box->SetToggleState(true);
    popup.Open();

    // The slot's component is cast to a Button reference, so a component of another type throws
    // std::bad_cast and fails the test instead of giving a null pointer.
    Click(dynamic_cast<Button&>(*buttons[0].button));
    Click(dynamic_cast<Button&>(*buttons[1].button));
    EXPECT_TRUE(popup.isVisible()) << "a false answer or no closing keeps it open";
    popup.GetTransparentPanel().mouseDown(MouseAt(popup.GetTransparentPanel()));
    EXPECT_TRUE(popup.isVisible()) << "the overlay never closes it";
    Click(dynamic_cast<Button&>(*buttons[2].button));
    EXPECT_FALSE(popup.isVisible());
    // The check box callback runs after the button's own, and also when the popup stays open, as
    // after "stay". Its false answer does not hold the popup back: "go" still closed it.
    EXPECT_EQ(calls, (std::vector<std::string>{"keep", "stay", "box", "go", "box"}));
}

TEST(MessagePopup, ErrorOverTheDarkenedParent)
{
    ButtonBench bench;
    // A plain white root makes the darkened colour predictable.
    bench.Root().SetBackgroundColour(juce::Colours::white);
    if (!bench.Build(PopupXml("MessagePopup", "bg-color='ff303030' text-color='ffffffff'")))
        FAIL() << bench.Error();
    MessagePopup& popup = bench.Get<MessagePopup>("MessagePopup");
    // Selecting the type clears the message and hides the second button, so both are set after it.
    popup.SetPopupType(4);
    popup.SetMessage("The file could not be read.\nIt was left as it was.");
    popup.SetButton(1, "Retry", [] { return true; }, true, true);
    popup.Open();
    PaintProbe probe(400, 300, juce::Colours::white, "error");
    // Painting the root draws the overlay and the popup in their real stacking order, which
    // painting the popup alone would not show.
    probe.PaintComponent(bench.Root());
    // The point lies outside the popup. Black at alpha 0x80 takes 128 of 255 from white, leaving
    // 127, or 0x7f, in each channel.
    EXPECT_EQ(probe.At(5, 5), juce::Colour(0xff7f7f7f).withAlpha(1.0f)) << "white behind black at alpha 0x80";
    // Row 25 falls between the title, which ends at 20, and the message, which starts at 30, so
    // the sample meets bare background and no text.
    EXPECT_EQ(probe.At(popup.getX() + 5, popup.getY() + 25), juce::Colour(0xff303030)) << "the popup above the overlay";
}

// Every message already posted is handled (none is waited for).
void DispatchPosted()
{
    // The time limit ends the loop when handled messages keep posting new ones, so a test cannot
    // hang here.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The argument true makes the call return false on an empty queue instead of waiting for a
    // message, and that ends the loop.
    while (juce::dispatchNextMessageOnSystemQueue(true) && std::chrono::steady_clock::now() < deadline) {
    }
}

TEST(MessagePopup, AStartUpNoticeWaitsForThePopupTheUserIsAnswering)
{
    ButtonBench bench;
    if (!bench.Build(PopupXml("First Start MessagePopup") + PopupXml("MessagePopup")))
        FAIL() << bench.Error();
    MessagePopup& prompt = bench.Get<MessagePopup>("First Start MessagePopup");
    MessagePopup& notice = bench.Get<MessagePopup>("MessagePopup");
    // Declared after the bench, so it is destroyed before the popups it refers to.
    Ondrel::JuceOndrelLib::DeferredPopupOpening opening;

    // Alone, the notice opens at once.
    opening.OpenAfterOtherPopups(notice);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(opening.IsWaiting());
    // Hides the notice again so that the next part starts with no popup open.
    notice.Close();

    // Over an open prompt it waits, also through the prompt's own close call, and opens a turn later.
    prompt.SetPopupType(6);
    prompt.SetButton(1, "No", [] { return true; }, true, true);
    prompt.Open();
    opening.OpenAfterOtherPopups(notice);
    EXPECT_FALSE(notice.isVisible()) << "never two popups at once";
    EXPECT_TRUE(opening.IsWaiting());
    // Handling messages while the prompt is still open shows that the notice waits for the prompt
    // and not just for the next turn of the message loop.
    DispatchPosted();
    EXPECT_FALSE(notice.isVisible());
    // The click closes the prompt through its normal path. The notice is opened by a message
    // posted from there, so it is still hidden until DispatchPosted runs below.
    Click(dynamic_cast<Button&>(*prompt.GetButtons()[1].button));
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(notice.isVisible()) << "not from inside the prompt's close";
    DispatchPosted();
    EXPECT_TRUE(notice.isVisible()) << "the notice follows the answered prompt";
    EXPECT_FALSE(opening.IsWaiting());
}

TEST(MessagePopup, AWaitingNoticeFollowsAnyHidingAndGoesQuietlyWithItsOwner)
{
    // The prompt hidden without its close (a rebuild, a parent hiding it): the notice opens.
    {
        // The inner block gives this half its own bench, so its popups and its opening are gone
        // before the second half builds popups with the same names.
        ButtonBench bench;
        if (!bench.Build(PopupXml("First Start MessagePopup") + PopupXml("MessagePopup")))
            FAIL() << bench.Error();
        MessagePopup& notice = bench.Get<MessagePopup>("MessagePopup");
        auto* prompt = &bench.Get<MessagePopup>("First Start MessagePopup");
        prompt->Open();
        Ondrel::JuceOndrelLib::DeferredPopupOpening opening;
        opening.OpenAfterOtherPopups(notice);
        // Hides the prompt without calling Close, so the waiting opening must react to the change
        // of visibility and not depend on the prompt's own close.
        prompt->setVisible(false);
        DispatchPosted();
        EXPECT_TRUE(notice.isVisible());
    }
    // The waiting opening destroyed before the prompt closes: nothing is left listening.
    ButtonBench bench;
    if (!bench.Build(PopupXml("First Start MessagePopup") + PopupXml("MessagePopup")))
        FAIL() << bench.Error();
    MessagePopup& prompt = bench.Get<MessagePopup>("First Start MessagePopup");
    MessagePopup& notice = bench.Get<MessagePopup>("MessagePopup");
    prompt.Open();
    {
        // The opening ends with this block while it is still waiting and the prompt is still open.
        // Its destructor has to drop the wait, since the prompt lives on and closes later.
        Ondrel::JuceOndrelLib::DeferredPopupOpening opening;
        opening.OpenAfterOtherPopups(notice);
    }
    prompt.Close();
    // Without this step the last check would prove little: an opening that was still posted would
    // not have been carried out yet.
    DispatchPosted();
    EXPECT_FALSE(notice.isVisible());
}

} // namespace
