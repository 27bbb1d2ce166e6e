// The message manager built from GUI XML: the controlled manager's request
// and answer parameters, its label and bubble texts by "show-description",
// answers waiting for a description, timed messages, slots, build errors and
// the bubble's look.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "log/CException.h"
#include "widgets/controls/AutoScrollLabel.h"
#include "widgets/windows/MessageManagerControlled.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AutoScrollLabel;
using Ondrel::JuceOndrelLib::MessageManager;
using Ondrel::JuceOndrelLib::MessageManagerControlled;

// Positions in the mParameters list that ManagerBench fills. The order there and these numbers
// must change together.
constexpr int kRequest = 0;
constexpr int kAnswer = 1;
constexpr int kCutoff = 2;
constexpr int kPitch = 3;

// A parameter-bound widget over the builder's parameters.
class Knob : public DUI::SmartComponent, public DUI::IViewControlled {
public:
    // Registers itself for a single parameter, which lets the manager find the name, number and
    // value of what the mouse is over.
    Knob(const std::string& name, DUI::IParameterControllerGenerator* generator, DUI::ParamId id)
        : SmartComponent(name), IViewControlled(generator, {id}, this)
    {
    }
    // The knob is just a source for the manager, so changes of its parameter need no reaction.
    void UpdateViewFromModel(DUI::ParamId) override {}
};

FakeParameter Data(const std::string& name)
{
    // The buffer length and dataSize are separate fields and have to agree.
    FakeParameter parameter{name};
    parameter.data.assign(256, '\0');
    parameter.dataSize = 256;
    return parameter;
}

// The number is not the parameter's index: Cutoff sits at index 2 and has number 17. The manager's
// requests carry the number.
FakeParameter Numbered(const std::string& name, uint32_t number, float value)
{
    FakeParameter parameter{name};
    parameter.descriptionNumber = number;
    parameter.value = value;
    return parameter;
}

// A GUI with a message manager (attributes and children given), the
// description label unless told otherwise, and two knobs over the parameters.
class ManagerBench : public ButtonBench {
public:
    // The two default children give the manager its request and answer parameters, in that order.
    // Passing an empty string for them yields the plain manager.
    explicit ManagerBench(const std::string& managerAttributes = {},
                          const std::string& managerChildren = "<multiple_params param='TOOLTIP_UPDATE'/>"
                                                               "<multiple_params param='TOOLTIP_TEXT'/>",
                          bool withLabel = true, const std::string& extraComponents = {})
    {
        // Filled before BuildUI, because the XML refers to these parameters by name while it is
        // being loaded.
        mParameters = {FakeParameter{"TOOLTIP_UPDATE"}, Data("TOOLTIP_TEXT"), Numbered("Cutoff", 17, 0.5f),
                       Numbered("Pitch", 42, 0.25f)};
        const std::string label =
            withLabel ? "<autoscroll-label title='Toolbar_bottom_Description' x='0' y='280' w='400' h='20'/>" : "";
        const std::string path = Resources().Write(
            "gui.xml", GuiFile("<sharedcomponents><messagemanager " + managerAttributes + ">" + managerChildren +
                               "</messagemanager></sharedcomponents><components x='0' y='0'>" + label +
                               extraComponents + "</components>"));
        // A failed build is recorded instead of thrown, so that tests can read the error text. The
        // pointers then stay null, which is why tests check built first.
        built = BuildUI(path, "", "", false, nullptr);
        if (!built)
            return;
        manager = Shared().mMessageManager;
        // Null for a plain manager, which is how the tests tell the two kinds apart.
        controlled = dynamic_cast<MessageManagerControlled*>(manager);
        // The knobs need the generator that the build provides, so they cannot exist earlier. The
        // bench owns them and the root merely shows them; as members of the derived class they are
        // destroyed before the root.
        cutoff = std::make_unique<Knob>("cutoff", Shared().mGenerator, kCutoff);
        pitch = std::make_unique<Knob>("pitch", Shared().mGenerator, kPitch);
        for (Knob* knob : {cutoff.get(), pitch.get()}) {
            Root().addAndMakeVisible(*knob);
            // The right edge is at 100 + 40 = 140, the position the bubble test counts from.
            knob->setBounds(100, 100, 40, 40);
        }
        // Connected last, so signals sent during the build do not show up in the journal.
        watcher.Watch<int>(*manager, "is-showing-tooltip");
    }

    // The engine's answer in the answer parameter, and its notification.
    void Answer(const std::string& text)
    {
        // At most 255 of the 256 zeroed bytes are overwritten, so the text ends with a zero even
        // when it is too long. The data goes in before the notification because the manager reads
        // it on being notified. Needs a controlled manager that has an answer parameter.
        std::vector<char> bytes(256, '\0');
        std::memcpy(bytes.data(), text.data(), std::min<std::size_t>(text.size(), 255));
        dynamic_cast<FakeController&>(controlled->GetParameterController(kAnswer)).SetDataFromHost(bytes);
        controlled->UpdateViewFromModel(kAnswer);
    }
    std::string Label() const { return manager->GetDescriptionText(); }

    bool built = false;
    MessageManager* manager = nullptr;
    MessageManagerControlled* controlled = nullptr;
    std::unique_ptr<Knob> cutoff, pitch;
    SignalJournal watcher;
};

TEST(MessageManager, ANodeWithMultipleParamsBuildsTheControlledManager)
{
    ManagerBench bound;
    ASSERT_TRUE(bound.built) << bound.Error();
    ASSERT_NE(bound.controlled, nullptr);
    EXPECT_EQ(bound.manager->getName(), "Message Manager");
    // The order of the multiple_params children decides the index, so the first one is the request
    // and the second the answer.
    EXPECT_EQ(bound.controlled->GetParamIdFromIdx(kRequest), kRequest);
    EXPECT_EQ(bound.controlled->GetParamIdFromIdx(kAnswer), kAnswer);
    EXPECT_EQ(bound.manager->GetPopup().getName(), "Message Manager_Pop");
    // Without a tooltip-root attribute the bubble belongs to the GUI's root.
    EXPECT_EQ(bound.manager->GetPopupRoot(), &bound.Root());
    ASSERT_NE(bound.manager->GetDescriptionLabel(), nullptr);

    // No multiple_params child, so the builder makes the plain manager and the cast gives null.
    ManagerBench plain({}, {});
    ASSERT_TRUE(plain.built) << plain.Error();
    EXPECT_EQ(plain.controlled, nullptr);
}

TEST(MessageManager, WithoutPopupsTheAnswerGoesIntoTheLabelWithTheName)
{
    ManagerBench bench("show-description='0' popup-active='false' text-popup-active='false'");
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.controlled->ShowParamMessage(bench.cutoff.get());
    EXPECT_EQ(bench.Label(), "");
    // This placeholder stands in for the value until an answer arrives. It must not reach the
    // label, and no tooltip signal is sent for it.
    EXPECT_EQ(bench.controlled->GetValueText(), "waitingforengine");
    EXPECT_TRUE(bench.watcher.Take().empty());
    bench.Answer("440 Hz");
    EXPECT_EQ(bench.Label(), "Cutoff: 440 Hz");
    EXPECT_EQ(bench.watcher.Take(), (std::vector<std::string>{"is-showing-tooltip(1)"}));
    // Answers of other parameters are not for the manager.
    bench.controlled->UpdateViewFromModel(kCutoff);
    EXPECT_EQ(bench.Label(), "Cutoff: 440 Hz");
}

TEST(MessageManager, WithThePopupTheBubbleShowsTheValueAndTheLabelTheName)
{
    ManagerBench bench;
    ASSERT_TRUE(bench.built) << bench.Error();
    // Set by hand before the message. With the bubble active the value goes there and the label
    // keeps the bare name, unlike the "Cutoff: 440 Hz" of the test before.
    bench.manager->mPopupEnabledForTarget = true;
    bench.manager->ShowTooltipMessage(bench.cutoff.get());
    bench.controlled->ShowParamMessage(bench.cutoff.get());
    bench.Answer("0 Semitones");
    const auto& popup = bench.manager->GetPopup();
    EXPECT_EQ(popup.getParentComponent(), &bench.Root());
    // The last child is the front one, so the bubble is drawn over the knobs.
    EXPECT_EQ(bench.Root().getChildComponent(bench.Root().getNumChildComponents() - 1), &popup);
    EXPECT_TRUE(popup.isAlwaysOnTop());
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.GetText(), "0 Semitones");
    // Without a container the bubble is (int)(14 x 1 x 1.5) high.
    EXPECT_EQ(popup.getHeight(), 21);
    // The bubble starts 5 pixels to the right of the knob's right edge.
    EXPECT_EQ(popup.getX(), 140 + 5);
    EXPECT_EQ(bench.Label(), "Cutoff");
    EXPECT_EQ(bench.watcher.Take(), (std::vector<std::string>{"is-showing-tooltip(1)"}));

    // Leaving clears label and bubble.
    bench.controlled->ShowParamMessage(nullptr);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(bench.Label(), "");
    EXPECT_FALSE(bench.controlled->isTimerRunning(MessageManager::kRequestTimer));
}

TEST(MessageManager, EveryTickRequestsTheHoveredParameter)
{
    ManagerBench bench("popup-active='false'");
    ASSERT_TRUE(bench.built) << bench.Error();
    MessageManagerControlled& manager = *bench.controlled;
    manager.ShowParamMessage(bench.cutoff.get());
    EXPECT_TRUE(manager.isTimerRunning(MessageManager::kRequestTimer));
    EXPECT_EQ(manager.getTimerInterval(MessageManager::kRequestTimer), 20);
    EXPECT_EQ(manager.GetValueString(), "0.500000");
    // Drops what ShowParamMessage itself has sent, so that the count below covers the two ticks
    // alone.
    bench.Calls().values.clear();
    // The timer callback is called directly, which keeps the test independent of real time and of
    // a running message loop.
    manager.timerCallback(MessageManager::kRequestTimer);
    manager.timerCallback(MessageManager::kRequestTimer);
    ASSERT_EQ(bench.Calls().values.size(), 2u);
    EXPECT_EQ(bench.Calls().values[0].id, kRequest);
    // The hovered parameter's number, 17, is sent as the value of the request parameter, without a
    // notification.
    EXPECT_EQ(bench.Calls().values[0].value, 17.0f);
    EXPECT_FALSE(bench.Calls().values[0].notify);

    // The same parameter again restarts nothing; another one waits for its answer.
    bench.Answer("440 Hz");
    // The answer already received survives a second call for the same knob; resetting it would
    // make the text flicker back to waiting.
    manager.ShowParamMessage(bench.cutoff.get());
    EXPECT_EQ(manager.GetValueText(), "440 Hz");
    manager.ShowParamMessage(bench.pitch.get());
    EXPECT_EQ(manager.GetValueText(), "waitingforengine");
    // The current id is the description number again, not the index 3 of the parameter list.
    EXPECT_EQ(manager.GetCurrentParamId(), 42);
    EXPECT_EQ(manager.GetValueString(), "0.250000");
    bench.Calls().values.clear();
    manager.timerCallback(MessageManager::kRequestTimer);
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].value, 42.0f);

    // A null view stops the requests and clears the texts.
    manager.ShowParamMessage(nullptr);
    EXPECT_FALSE(manager.isTimerRunning(MessageManager::kRequestTimer));
    // -1 marks that no parameter is hovered.
    EXPECT_EQ(manager.GetCurrentParamId(), -1);
    EXPECT_EQ(manager.GetValueText(), "");
    EXPECT_EQ(bench.Label(), "");
}

TEST(MessageManager, AnAnswerEndingWithAtWaitsForTheDescription)
{
    struct Case {
        std::string answer, description, label;
    };
    // The trailing @ is a marker and is not shown. The answer "3.2 Hz@" is held back until a
    // description comes and then joined to it as "3.2 Hz, Rate". An empty description also
    // releases it, with two spaces in place of the comma and the text.
    for (const Case& c : {Case{"3.2 Hz@", "Rate", "3.2 Hz, Rate"}, Case{"3.2 Hz@", "", "3.2 Hz  "}}) {
        ManagerBench bench("popup-active='false'");
        ASSERT_TRUE(bench.built) << bench.Error();
        bench.controlled->ShowParamMessage(bench.cutoff.get());
        bench.Answer(c.answer);
        EXPECT_EQ(bench.Label(), "");
        bench.manager->ShowDescription(c.description);
        EXPECT_EQ(bench.Label(), c.label) << c.answer << " / " << c.description;
    }
}

TEST(MessageManager, ModeTwoNeverShowsWaitingAndBracketsTheDescription)
{
    ManagerBench bench("show-description='2' popup-active='false'");
    ASSERT_TRUE(bench.built) << bench.Error();
    bench.controlled->ShowParamMessage(bench.cutoff.get());
    // The value is still waiting for the engine here, so the description alone must not bring up a
    // text.
    bench.manager->ShowDescription("Filter cutoff");
    EXPECT_EQ(bench.Label(), "");
    bench.Answer("440 Hz");
    EXPECT_EQ(bench.Label(), "") << "mode 2 shows nothing from the answer itself";
    // In this mode the description call builds the label from the stored answer, so it has to come
    // again after the answer. An empty description drops the brackets as well.
    bench.manager->ShowDescription("Filter cutoff");
    EXPECT_EQ(bench.Label(), "Cutoff: 440 Hz [Filter cutoff]");
    bench.manager->ShowDescription("");
    EXPECT_EQ(bench.Label(), "Cutoff: 440 Hz");
}

TEST(MessageManager, ATimedMessageStaysForItsDurationAndReachesTheDelegate)
{
    ManagerBench bench({}, {});
    ManagerBench other({}, {});
    ASSERT_TRUE(bench.built && other.built);
    // The delegate is a second manager with its own label, so the forwarded timer call can be seen
    // there.
    bench.manager->mDelegate = other.manager;
    other.manager->ShowTimedMessage("Other", 5000);
    bench.manager->ShowTimedMessage("Undone", 2000);
    EXPECT_TRUE(bench.manager->isTimerRunning(MessageManager::kTimedMessageTimer));
    EXPECT_EQ(bench.manager->getTimerInterval(MessageManager::kTimedMessageTimer), 2000);
    EXPECT_EQ(bench.Label(), "Undone");
    // Neither a new description nor a clear may replace the message while its timer is running.
    bench.manager->ShowDescription("Attack time");
    bench.manager->ClearMessage();
    EXPECT_EQ(bench.Label(), "Undone");
    // Empties the journal, so the check after the timer sees just the signal that ends the
    // message.
    bench.watcher.Take();

    // Stands for the 2000 ms running out. The other manager's message had 5000 ms, yet it ends
    // too, because the call is passed on.
    bench.manager->timerCallback(MessageManager::kTimedMessageTimer);
    EXPECT_EQ(bench.Label(), "");
    EXPECT_FALSE(bench.manager->isTimerRunning(MessageManager::kTimedMessageTimer));
    EXPECT_EQ(bench.watcher.Take(), (std::vector<std::string>{"is-showing-tooltip(0)"}));
    EXPECT_EQ(other.Label(), "") << "the delegate got the same timer call";
    // Other timer ids are not the plain manager's.
    bench.manager->ShowDescription("Attack time");
    bench.manager->timerCallback(MessageManager::kRequestTimer);
    EXPECT_EQ(bench.Label(), "Attack time");
}

TEST(MessageManager, Slots)
{
    ManagerBench bench({}, {});
    ASSERT_TRUE(bench.built) << bench.Error();
    // This slot takes a text but leaves the label empty, whereas the notification slot next to it
    // shows its text.
    CallSlot<void(const std::string&)>(*bench.manager, "show-msg-window", std::string("ignored"));
    EXPECT_EQ(bench.Label(), "");
    CallSlot<void(const std::string&)>(*bench.manager, "show-msg-notif", std::string("Saved"));
    EXPECT_EQ(bench.Label(), "Saved");
    // The slot takes a number and sets the mode; the method of the same name takes the description
    // text.
    CallSlot<void(int)>(*bench.manager, "ShowDescription", 2);
    EXPECT_EQ(bench.manager->mShowDescriptionMode, 2);
}

TEST(MessageManager, ParentRootAndLabelFaults)
{
    MessageManager alone("Message Manager");
    try {
        alone.UpdateAfterChildrenLoading();
        FAIL() << "no parent accepted";
    } catch (const Ondrel::CException& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "The parent component of toplevel Message Manager should be a smartcomponent"),
                  std::string::npos)
            << e.what();
    }
    // A parent of the wrong type is refused just like no parent at all. Adding by reference leaves
    // the manager owned by the test.
    juce::Component plainParent;
    plainParent.addChildComponent(alone);
    EXPECT_THROW(alone.UpdateAfterChildrenLoading(), Ondrel::CException);

    // A root that is named but not found fails the whole build, and the message gives the name.
    ManagerBench missingRoot("tooltip-root='nowhere'");
    EXPECT_FALSE(missingRoot.built);
    EXPECT_NE(missingRoot.Error().find("Mandatory component nowhere not found"), std::string::npos)
        << missingRoot.Error();

    // The host is declared after the manager in the XML, so the name can be resolved only once the
    // components are loaded.
    ManagerBench hosted("tooltip-root='host'", "<multiple_params param='TOOLTIP_UPDATE'/>"
                                               "<multiple_params param='TOOLTIP_TEXT'/>",
                        true, "<smartcomponent title='host' x='0' y='0' w='400' h='300'/>");
    ASSERT_TRUE(hosted.built) << hosted.Error();
    EXPECT_EQ(hosted.manager->GetPopupRoot(), &hosted.Get<DUI::SmartComponent>("host"));

    // Without the label descriptions are dropped and the bubble still shows.
    ManagerBench unlabelled({}, "<multiple_params param='TOOLTIP_UPDATE'/><multiple_params param='TOOLTIP_TEXT'/>",
                            false);
    ASSERT_TRUE(unlabelled.built) << unlabelled.Error();
    EXPECT_EQ(unlabelled.manager->GetDescriptionLabel(), nullptr);
    // There is no label to write to, so the call must do nothing. The answer below still has to
    // reach the bubble.
    unlabelled.manager->ShowDescription("Attack");
    unlabelled.manager->mPopupEnabledForTarget = true;
    unlabelled.controlled->ShowParamMessage(unlabelled.cutoff.get());
    unlabelled.Answer("1 dB");
    EXPECT_EQ(unlabelled.manager->GetPopup().GetText(), "1 dB");
    EXPECT_TRUE(unlabelled.manager->GetPopup().isVisible());
}

TEST(MessageManager, WithOneParameterNoAnswerIsEverShown)
{
    // With a single child the list holds the request at index 0 and has nothing at index 1 for the
    // answer.
    ManagerBench bench("popup-active='false'", "<multiple_params param='TOOLTIP_UPDATE'/>");
    ASSERT_TRUE(bench.built) << bench.Error();
    LogLines log;
    bench.controlled->ShowParamMessage(bench.cutoff.get());
    // Notified directly, because the bench's Answer would first need the controller of the missing
    // parameter.
    bench.controlled->UpdateViewFromModel(kAnswer);
    EXPECT_EQ(bench.Label(), "");
    ASSERT_FALSE(log.Lines().empty());
    // The failed lookup is logged and not thrown. The check reads the last line, so a later log
    // line from the same call would make it fail.
    EXPECT_NE(log.Lines().back().message.find("Cannot find index 1 on the parameter controller list (size:1)"),
              std::string::npos)
        << log.Lines().back().message;
}

TEST(MessageManager, BubbleColours)
{
    ManagerBench defaults({}, {});
    ASSERT_TRUE(defaults.built) << defaults.Error();
    // Without attributes the bubble is opaque black, and its text takes the manager's own text
    // colour.
    EXPECT_EQ(defaults.manager->mPopupBgColour, juce::Colour(0xFF000000));
    EXPECT_EQ(defaults.manager->GetPopup().Background().GetColour(), juce::Colour(0xFF000000));
    EXPECT_EQ(defaults.manager->mPopupTextColour, defaults.manager->GetTextColour());

    // The colours are written as alpha, red, green and blue in hex. There is no attribute for the
    // bubble's text here: text-color serves both the manager and the bubble.
    ManagerBench coloured("popup-bg-color='FF203040' text-color='FF00FF00'", {});
    ASSERT_TRUE(coloured.built) << coloured.Error();
    EXPECT_EQ(coloured.manager->GetPopup().Background().GetColour(), juce::Colour(0xFF203040));
    EXPECT_EQ(coloured.manager->mPopupTextColour, juce::Colour(0xFF00FF00));
    EXPECT_EQ(coloured.manager->GetPopup().GetTextColour(), juce::Colour(0xFF00FF00));
}

} // namespace
