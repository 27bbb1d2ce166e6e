// The popups helper: finding the shared popups by name and class, and opening
// the message popup in one call.
#include "ButtonTestSupport.h"
#include "MessagePopupTestSupport.h"

#include "dialogs/MessagePopup.h"
#include "dialogs/PopupsHelper.h"
#include "dialogs/ProgressBarPopup.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::MessagePopup;
using Ondrel::JuceOndrelLib::PopupsHelper;

const std::string& kPopup = kMessagePopupXml;

TEST(PopupsHelper, FindsOnlyPopupsOfTheirClass)
{
    ButtonBench other;
    ASSERT_TRUE(other.Build("<label title='MessagePopup' x='0' y='0' w='10' h='10'/>")) << other.Error();
    PopupsHelper helper;
    helper.InitPopups(other.Shared());
    EXPECT_EQ(helper.mMessagePopup, nullptr) << "a MessagePopup of another class is not taken";
    helper.OpenMessagePopup("Title", "Text", false); // nothing to show, nothing to fail

    ButtonBench bench;
    ASSERT_TRUE(bench.Build(kPopup)) << bench.Error();
    helper.InitPopups(bench.Shared());
    EXPECT_EQ(helper.mMessagePopup, &bench.Get<MessagePopup>("MessagePopup"));
    EXPECT_EQ(helper.mProgressBarPopup, nullptr);
}

TEST(PopupsHelper, OpensTheMessagePopupWaitingOrWithOk)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build(kPopup)) << bench.Error();
    PopupsHelper helper;
    helper.InitPopups(bench.Shared());
    MessagePopup& popup = *helper.mMessagePopup;
    const auto& buttons = popup.GetButtons();

    helper.OpenMessagePopup("Exporting", "Please wait while the bank is written.", true);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetTitleComponent()->GetText(), "Exporting");
    EXPECT_EQ(popup.GetMessageComponent()->GetText(), "Please wait while the bank is written.");
    EXPECT_TRUE(popup.mWaiting);
    EXPECT_EQ(buttons[0].button->GetText(), "Please wait");
    EXPECT_FALSE(buttons[0].button->isVisible());
    EXPECT_FALSE(buttons[1].button->isVisible()) << "no visible button while waiting";
    popup.Close();

    helper.OpenMessagePopup("Done", "", false);
    EXPECT_FALSE(popup.mWaiting);
    EXPECT_EQ(buttons[0].button->GetText(), "Ok");
    EXPECT_TRUE(buttons[0].button->isVisible());
    EXPECT_FALSE(popup.GetMessageComponent()->isVisible());
    EXPECT_EQ(popup.getHeight(), popup.GetFixedHeight() + static_cast<int>(0.15f * popup.GetFixedHeight()))
        << "an empty message shrinks the popup to its fixed part";
}

TEST(ProgressBarPopup, CancelSetsTheFlagAndClosesOnce)
{
    ButtonBench missing;
    EXPECT_FALSE(missing.Build("<progressbar-popup title='ProgressBarPopup' x='0' y='0' w='200' h='100' hide='1'>"
                               "<label title='ProgressBarPopup Title' x='0' y='0' w='200' h='20'/>"
                               "<label title='ProgressBarPopup Message' x='0' y='20' w='200' h='20'/></progressbar-popup>"));
    EXPECT_EQ(missing.Error(), "Missing mandatory ProgressBar in ProgressBarPopup");

    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<progressbar-popup title='Export ProgressBarPopup' x='0' y='0' w='200' h='100' hide='1'>"
                            "<label title='Export ProgressBarPopup Title' x='0' y='0' w='200' h='20'/>"
                            "<label title='Export ProgressBarPopup Message' x='0' y='20' w='200' h='20'/>"
                            "<progressbar title='Export ProgressBarPopup ProgressBar' x='0' y='45' w='200' h='10'/>"
                            "<button title='Export ProgressBarPopup Buttons 1' x='0' y='70' w='60' h='20'/>"
                            "</progressbar-popup>"))
        << bench.Error();
    PopupsHelper helper;
    helper.mPopupPrefix = "Export ";
    helper.InitPopups(bench.Shared());
    ASSERT_NE(helper.mProgressBarPopup, nullptr);
    Ondrel::JuceOndrelLib::ProgressBarPopup& popup = *helper.mProgressBarPopup;
    EXPECT_NE(popup.mProgressBar, nullptr);
    EXPECT_EQ(popup.GetOptions(), 8) << "darkening only";
    popup.Open();
    Click(dynamic_cast<Button&>(*popup.GetButtons()[0].button));
    EXPECT_TRUE(popup.mCancelled);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.GetButtons()[0].closeOnClick) << "the action closes it, once";
    popup.Open();
    EXPECT_TRUE(popup.mCancelled) << "the flag stays set";
}

} // namespace
