/*
 * Feeds log lines into a code editor and colours them by level. Write inserts at once on the
 * message thread; on other threads it queues the line under mQueueLock and triggers an async
 * update, which drains the queue on the message thread. The tokeniser gives a whole line one type,
 * an index into kTokenTypes.
 */
#include "widgets/windows/LoggerOutputView.h"

#include "threads/CSingleton.h"

#include <array>
#include <utility>

namespace Ondrel::JuceOndrelLib {

namespace {

struct TokenType {
    const char* name;
    juce::uint32 colour;
};

// The logger's level names, in the order in which they are looked for.
constexpr std::array<TokenType, 7> kTokenTypes{{{"debug", 0xff0000ff},
                                                {"info", 0xff000000},
                                                {"notice", 0xff000000},
                                                {"warning", 0xffffa500},
                                                {"error", 0xffff0000},
                                                {"except", 0xff800080},
                                                {"assert", 0xffff0000}}};

} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& source)
{
    juce::String line;
    while (!source.isEOF() && source.peekNextChar() != '\n')
        line += juce::String::charToString(source.nextChar());
    // There is no break, so table order decides and not the position in the line: "error after
    // debug" matches 0, then 4, and ends as an error.
    for (std::size_t type = 0; type < kTokenTypes.size(); ++type)
        if (line.contains(kTokenTypes[type].name))
            mTokenType = static_cast<int>(type);
    if (!source.isEOF())
        source.skip();
    return mTokenType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    // Token types are indexes into this scheme, so its entries must keep the order of kTokenTypes.
    for (const TokenType& type : kTokenTypes)
        scheme.set(type.name, juce::Colour(type.colour));
    return scheme;
}

LoggerOutputView::LoggerOutputView(const std::string& name)
    : SmartComponent(name), mEditor(mDocument, &mTokeniser)
{
    addAndMakeVisible(mEditor);
}

LoggerOutputView::~LoggerOutputView()
{
    // Whatever sink is installed goes: no hand-over can reach this view afterwards.
    CSingleton<CLog>::GetInstance()->SetOutput(nullptr);
    // Comes after the sink's removal, since a Write after the cancel would trigger a new update.
    cancelPendingUpdate();
}

void LoggerOutputView::LayoutChildren()
{
    mEditor.setBounds(0, 0, getWidth(), getHeight());
}

void LoggerOutputView::Insert(const std::string& text)
{
    mEditor.insertTextAtCaret(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())));
}

void LoggerOutputView::Write(const std::string& line)
{
    if (juce::MessageManager::existsAndIsCurrentThread()) {
        // Lines queued earlier by other threads go in first, which keeps the log in order.
        FlushQueuedLines();
        Insert(line);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(mQueueLock);
        mQueued.push_back(line);
    }
    triggerAsyncUpdate();
}

void LoggerOutputView::FlushQueuedLines()
{
    std::vector<std::string> lines;
    {
        const std::lock_guard<std::mutex> lock(mQueueLock);
        // The swap keeps the lock short and inserts without it; a line logged during an insert
        // would otherwise lock the same mutex twice.
        lines.swap(mQueued);
    }
    for (const std::string& line : lines)
        Insert(line);
}

} // namespace Ondrel::JuceOndrelLib
