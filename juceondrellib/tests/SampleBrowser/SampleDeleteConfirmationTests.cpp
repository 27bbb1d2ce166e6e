// The deletion confirmation the sample browsers share: its texts in both
// spellings and the shared message popup answered through its buttons.
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "dialogs/MessagePopup.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Confirmation = Ondrel::JuceOndrelLib::SampleDeleteConfirmation;

TEST(SampleDeleteConfirmation, TextsInBothSpellings)
{
    // The two spellings differ only in the blank before the question mark.
    const auto blank = Confirmation::Spacing::BlankBeforeQuestionMark;
    const auto none = Confirmation::Spacing::NoBlank;
    EXPECT_EQ(Confirmation::SampleText("sample", "Kick", blank),
              "Are you sure you want to delete sample Kick ? This will affect all presets using this sample.\n"
              "If this sample was used in the current preset, it will be removed as well.");
    // The noun is passed in and appears three times in the text, so loop has to replace sample in
    // all of them.
    EXPECT_EQ(Confirmation::SampleText("loop", "Kick", none),
              "Are you sure you want to delete loop Kick? This will affect all presets using this loop.\n"
              "If this loop was used in the current preset, it will be removed as well.");
    EXPECT_EQ(Confirmation::BankText("sample", "Drums", blank),
              "Are you sure you want to delete bank Drums ? All presets using samples coming from this bank will be "
              "affected.\nIf any samples of this bank were used in the current preset, they will be removed from "
              "their slots.");
    // Only the question is compared: it is 43 characters long including the question mark, and a
    // blank before the mark would already break the match.
    EXPECT_EQ(Confirmation::BankText("sample", "Drums", none).substr(0, 43),
              "Are you sure you want to delete bank Drums?");
}

// Asks three times through one popup: cancelled, confirmed, and confirmed after the requester has
// gone. The count carries over from round to round, so the order of the rounds matters.
TEST(SampleDeleteConfirmation, OnlyOkOfALivingRequesterConfirms)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(kMessagePopupXml)) << bench.Error();
    auto& popup = bench.Get<MessagePopup>("MessagePopup");
    const auto& buttons = popup.GetButtons();
    int confirmed = 0;
    // Held by pointer so that it can be destroyed while the question is still open.
    auto requester = std::make_unique<juce::Component>();

    Confirmation::Ask(popup, *requester, "Delete it?", [&] { ++confirmed; });
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Delete");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Delete it?");
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_EQ(buttons[1].button->GetText(), "Cancel");
    Click(*buttons[1].button);
    EXPECT_EQ(confirmed, 0) << "Cancel changes nothing";
    EXPECT_FALSE(popup.isVisible());

    // The same popup must be usable again after Cancel, and the callback of the cancelled round
    // must not run as well, which would make the count 2.
    Confirmation::Ask(popup, *requester, "Delete it?", [&] { ++confirmed; });
    Click(*buttons[0].button);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(popup.isVisible());

    Confirmation::Ask(popup, *requester, "", [&] { ++confirmed; });
    EXPECT_FALSE(popup.GetMessageComponent()->isVisible()) << "an empty message is hidden";
    // The component goes between the question and the answer. Ok is still clicked, but the
    // callback must not run, so the count stays at 1.
    requester.reset();
    Click(*buttons[0].button);
    EXPECT_EQ(confirmed, 1) << "a requester gone meanwhile confirms nothing";
}

} // namespace
