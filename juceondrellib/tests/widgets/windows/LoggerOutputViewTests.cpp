// The log view: line colours by level, lines from other threads arriving in
// order without waiting for the message thread, the builder's installation
// and the sink's removal; and the web placeholder.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "widgets/windows/LoggerOutputView.h"
#include "widgets/windows/WebBrowser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::LoggerOutputView;
using Ondrel::JuceOndrelLib::WebBrowser;

// The colour of every token of text, in order.
std::vector<juce::uint32> TokenColours(const std::string& text)
{
    // Runs the tokeniser over a plain document with no editor involved. The token type is an index
    // into the colour scheme. A new tokeniser per call matters because colours carry over from
    // line to line.
    LoggerOutputView::CodeTok tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    juce::CodeDocument document;
    document.replaceAllContent(text);
    juce::CodeDocument::Iterator source(document);
    std::vector<juce::uint32> colours;
    while (!source.isEOF()) {
        // Remembered to detect a read that consumes nothing; without that check the loop would
        // never end on such a position.
        const int start = source.getPosition();
        const int type = tokeniser.readNextToken(source);
        // The document's empty last line (after a final newline) is no token.
        if (source.getPosition() == start)
            break;
        colours.push_back(scheme.types[type].colour.getARGB());
    }
    return colours;
}

TEST(LoggerOutputView, TokenColoursByLevel)
{
    struct Case {
        std::string text;
        std::vector<juce::uint32> colours;
    };
    // A whole line is one token. When a line names two levels the graver one wins, so a warning
    // followed by an error is red. A line without a level keeps the colour of the line before, and
    // at the start of the text it gets blue, the debug colour.
    const std::vector<Case> cases = {
        {"a debug line\n", {0xff0000ff}},
        {"an info line\n", {0xff000000}},
        {"a warning then an error\n", {0xffff0000}},
        {"an except line\n", {0xff800080}},
        {"a notice line\nno level here\n", {0xff000000, 0xff000000}},
        {"first\nsecond\nan error\n", {0xff0000ff, 0xff0000ff, 0xffff0000}},
        {"a warning\nthe last line without newline", {0xffffa500, 0xffffa500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenColours(c.text), c.colours) << c.text;
}

TEST(LoggerOutputView, LinesOfAnotherThreadArriveInOrderWithoutWaiting)
{
    LoggerOutputView view("log");
    // Written on the test's own thread, which acts as the message thread, so the text goes into
    // the document at once.
    view.Write("main 1\n");
    std::thread writer([&view] {
        for (int i = 0; i < 200; ++i)
            view.Write("line " + std::to_string(i) + "\n");
    });
    // The message thread waits for the writer: the writer must not wait for it.
    writer.join();
    // The exact comparison shows that none of the 200 lines has touched the document from the
    // writer's thread.
    EXPECT_EQ(view.GetDocument().getAllContent().toStdString(), "main 1\n") << "queued until the message thread";
    // Called by hand because the test occupies the message thread and no message loop runs to
    // deliver the queue.
    view.FlushQueuedLines();
    std::string expected = "main 1\n";
    for (int i = 0; i < 200; ++i)
        expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(view.GetDocument().getAllContent().toStdString(), expected);
}

TEST(LoggerOutputView, TheBuilderInstallsItAndDestroyingAnyViewRemovesTheSink)
{
    const LogLines logging;
    // The logger is a shared object that outlives the views, and SetOutput takes a plain pointer,
    // so a destroyed view must not remain its sink.
    CLog& log = *CSingleton<CLog>::GetInstance();
    {
        ButtonBench bench;
        ASSERT_TRUE(bench.Build("<logger_output title='log' x='0' y='0' w='300' h='200'/>")) << bench.Error();
        auto& view = bench.Get<LoggerOutputView>("log");
        // Logged on the message thread, so the line can be checked straight away without a flush.
        OLOG("gui", CLog::kWarning, "a warning from the GUI");
        EXPECT_NE(view.GetDocument().getAllContent().toStdString().find("a warning from the GUI"), std::string::npos);

        // A later view takes over; destroying the first leaves the logger with no sink at all.
        auto later = std::make_unique<LoggerOutputView>("later");
        log.SetOutput(later.get());
        // The view is taken out of the component tree first, then released from the root's
        // ownership; resetting the returned pointer destroys it while the second view is still the
        // sink.
        bench.Root().removeChildComponent(&view);
        bench.Root().ReleaseSmartChild(&view).reset();
        OLOG("gui", CLog::kWarning, "after the first view went");
        EXPECT_EQ(later->GetDocument().getAllContent().toStdString(), "");
    }
}

TEST(WebBrowser, ShowsLoadingAndEmitsNothing)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<webbrowser title='web' x='0' y='0' w='300' h='200'/>")) << bench.Error();
    auto& web = bench.Get<WebBrowser>("web");
    EXPECT_EQ(web.GetText(), "Loading...");
    EXPECT_EQ(web.GetTextColour(), juce::Colour(0xffffffff));
    EXPECT_EQ(web.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::NormalCursor));
    int calls = 0;
    // Declared after the bench and the counter, so the connections are cut before either of them
    // is destroyed.
    std::vector<boost::signals2::scoped_connection> connections;
    for (const char* name : {"newurl", "newurlfinished"}) {
        DUI::SignalInfo info;
        ASSERT_TRUE(web.GetSignal(name, info)) << name;
        // The cast names the exact signature, so the test also fixes that both signals carry one
        // string.
        auto* signal = DUI::SignalValueCast<boost::signals2::signal<void(const std::string&)>*>(info.value);
        connections.emplace_back(signal->connect([&calls](const std::string&) { ++calls; }));
    }
    // Setting an address stores it and switches the cursor to the hand. The text stays at its
    // placeholder and neither signal fires.
    web.SetUrl("https://example.org");
    EXPECT_EQ(web.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ(web.GetText(), "Loading...");
    EXPECT_EQ(web.GetUrl(), "https://example.org");
    EXPECT_EQ(calls, 0);
}

} // namespace
