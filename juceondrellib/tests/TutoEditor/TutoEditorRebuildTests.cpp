// A GUI rebuild asked for while the tutorial editor has a tutorial open: the
// user is asked first, and each answer ("Save", "Discard", "Cancel") is
// clicked in the question window through its peer (its hit test and mouse
// path): the step edits saved or not, the rebuild started or not. The
// question is painted to "TutoEditorRebuild-question.png".
#include "TutoEditor/TutoEditorTestSupport.h"

#include "DeclarativeUI/views/BaseView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <thread>

namespace juce {
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace TutoEditorTesting;
using OJ::DeclarativeUI::BaseView;

bool Pump(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

juce::AlertWindow* Question()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* window = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(index)); window && window->isShowing())
            return window;
    return nullptr;
}

juce::Button* ButtonOf(juce::Component& window, const juce::String& text)
{
    for (juce::Component* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

// A press and release at the button's centre, handed to the window's peer.
void ClickThroughPeer(juce::Component& button)
{
    juce::ComponentPeer* peer = button.getPeer();
    ASSERT_NE(peer, nullptr);
    const juce::Point<float> at =
        peer->getComponent().getLocalPoint(&button, button.getLocalBounds().getCentre()).toFloat();
    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at,
                           juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, time);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(), 0.0f, 0.0f,
                           time + 60);
}

class TutoEditorRebuildTest : public EditorFixture {
protected:
    void SetUp() override
    {
        if (!HasDisplay())
            GTEST_SKIP() << "the question needs a display";
        Open({{"Step", "<screen cond='next' title='S'/>"}});
        mPath = bench.Engine().GetTutoList().at(0).first;
        controller->LoadTutoFromPath(mPath);
        ASSERT_TRUE(controller->mTutoOpen);
        // An unsaved edit: a component chosen for the step.
        controller->mSelectionMode = 1;
        Click("T1");
        ASSERT_EQ(controller->CurrentStep()->mComponents, (Strings{"T1"}));
        mView = std::make_unique<BaseView>(&bench, nullptr, true);
    }
    void TearDown() override
    {
        mView.reset();
        EditorFixture::TearDown();
    }
    // Asks for a rebuild and answers the question with the button.
    void Answer(const juce::String& button)
    {
        mView->RequestRebuild();
        ASSERT_TRUE(Pump([] { return Question() != nullptr; })) << "the question is asked";
        EXPECT_FALSE(mView->IsRebuildPending()) << "nothing rebuilt before the answer";
        juce::AlertWindow& question = *Question();
        EXPECT_EQ(question.getName(), BaseView::kRebuildQuestionTitle);
        const juce::Image picture = question.createComponentSnapshot(question.getLocalBounds());
        juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile("TutoEditorRebuild-question.png");
        file.deleteFile();
        juce::FileOutputStream out(file);
        EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, out));
        juce::Button* answer = ButtonOf(question, button);
        ASSERT_NE(answer, nullptr) << button;
        ClickThroughPeer(*answer);
        ASSERT_TRUE(Pump([] { return Question() == nullptr; })) << "the question goes with the answer";
    }
    bool Saved() const { return ReadFile(mPath).find("T1") != std::string::npos; }

    std::string mPath;
    std::unique_ptr<BaseView> mView;
};

TEST_F(TutoEditorRebuildTest, SaveKeepsTheStepEditsThenRebuilds)
{
    Answer("Save");
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(mView->IsRebuildPending());
}

TEST_F(TutoEditorRebuildTest, DiscardRebuildsWithoutSaving)
{
    Answer("Discard");
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(mView->IsRebuildPending());
}

TEST_F(TutoEditorRebuildTest, CancelLeavesTheGuiAndTheFileAsTheyAre)
{
    Answer("Cancel");
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(mView->IsRebuildPending());
    // Asked again at the next request.
    Answer("Discard");
    EXPECT_TRUE(mView->IsRebuildPending());
}

} // namespace
