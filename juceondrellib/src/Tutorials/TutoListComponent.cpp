/*
 * Keeps a list of tutorials grouped by category, stacks it as title, headers and buttons, and
 * turns clicks into calls on the tutorial engine. InitAfterAllGUILoaded finds the engine and the
 * text box buttons; without an engine, layout and clicks do nothing. SetCategory creates or
 * refills one category's widgets but gives them no bounds, so LayoutList has to run afterwards to
 * place them and set the list's height. The category entries own the headers and buttons, and
 * layout, key handling, the focus ring and click matching all walk them.
 */
#include "Tutorials/TutoListComponent.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Tutorials/TutorialAction.h"
#include "Tutorials/TutorialTextStyle.h"
#include "graphics/drawables/TextDrawable.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::Tutorials {

namespace {

constexpr const char* kRoutingHelp = "Routing Help";
constexpr const char* kUnknownHost = "Unknown Host";
constexpr const char* kTextBoxContext = "gui-tuto.xml";

// fontHeight must already be converted by FontHeight; the style's own fontsize is not consulted
// here.
void ApplyFont(DeclarativeUI::SmartComponent& component, const TutorialTextStyle& style, float fontHeight)
{
    TextDrawable& text = component.Text();
    text.SetBaseFont(style.font);
    text.SetFontSize(fontHeight);
    text.SetCase(style.uppercase ? TextDrawable::UpperCase : TextDrawable::AsWritten);
    text.SetJustification(juce::Justification::centredLeft);
    // Laid out as measured: wrapped lines at the list's width.
    text.SetLayout(TextDrawable::MultiLine);
}

} // namespace

std::unique_ptr<DeclarativeUI::SmartComponent> TutoListComponent::Create(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<TutoListComponent>(name);
    ReadTutorialTextStyles(*node, shared, list->mTextStyles, true);
    return list;
}

TutoListComponent::TutoListComponent(const std::string& componentName) : SmartComponent(componentName)
{
    // The listener base has a name field of its own, so it is filled in separately from the
    // component name.
    ISmartComponentListener::name = componentName;
}

TutoListComponent::~TutoListComponent()
{
    // The destructor body runs before the members are destroyed, so the tutorial buttons still
    // exist at this point.
    UnregisterFromAll();
}

void TutoListComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    const auto action = shared.mActions.find("Tutorial");
    // An action registered under this name but of another type also gives null, and is then
    // treated like a missing one: a warning, and the text box stays unbound.
    mEngine = action == shared.mActions.end() ? nullptr : dynamic_cast<TutorialAction*>(action->second);
    if (mEngine == nullptr) {
        OLOG("gui", CLog::kWarning, "Tutorial not found");
        return;
    }
    mTextBox = DeclarativeUI::UIBuilderUtils::GetRequiredComponent(shared, "tuto_TextBox", kTextBoxContext, {});
    const auto require = [this](const std::string& child, const std::string& message) {
        DeclarativeUI::SmartComponent* found = mTextBox->FindChild(child, true);
        if (found == nullptr)
            throw Ondrel::CException(message, __FILE__, __LINE__);
        return found;
    };
    mStepsLabel = require("tuto_TextBox_Steps", "tuto_TextBox_Steps in gui-tuto.xml not found .");
    mCloseButton = require("tuto_TextBox_Close", "mTuto_TextBox_Close in gui-tuto.xml not found .");
    mCloseButton->AddListener(this);
    mNextButton = require("tuto_TextBox_Next", "mTuto_TextBox_Next in gui-tuto.xml not found .");
    mNextButton->AddListener(this);
    mPrevButton = require("tuto_TextBox_Prev", "mTuto_TextBox_Prev in gui-tuto.xml not found .");
    mPrevButton->AddListener(this);
    // Keeps the text the button has at load time, so GetNextLabel still returns it if the button's
    // text is changed later.
    mNextLabel = mNextButton->GetText();
}

// Each button is detached as a listener source and as a child while its pointer is still valid;
// clear() then destroys them. The entry and its header remain.
void TutoListComponent::DestroyButtons(CategoryEntry& entry)
{
    for (const auto& button : entry.buttons) {
        button->RemoveListener(this);
        removeChildComponent(button.get());
    }
    entry.buttons.clear();
}

// Calling this again for a known category replaces its buttons and keeps its place in the list. An
// empty names leaves an ordinary category with no buttons.
void TutoListComponent::SetCategory(const std::string& category, const std::vector<std::string>& names)
{
    auto entry = std::find_if(mCategories.begin(), mCategories.end(), [&](const CategoryEntry& candidate) {
        // The header's component name is the lookup key. It is set on creation, whereas the
        // header's text is set only when the engine reports categories.
        return candidate.header->getName().toStdString() == category;
    });
    if (entry == mCategories.end()) {
        CategoryEntry created;
        created.header = std::make_unique<DeclarativeUI::SmartComponent>(category);
        // Growing the vector invalidates the end iterator held in entry, so it is fetched again
        // below. Headers and buttons live on the heap, so their addresses survive the entries
        // being moved.
        mCategories.push_back(std::move(created));
        entry = std::prev(mCategories.end());
    } else {
        DestroyButtons(*entry);
    }
    // Otherwise the header stays out of the component tree and only names the entry; LayoutList
    // tests the same condition before giving it a row.
    if (mEngine != nullptr && mEngine->HasCategory()) {
        entry->header->SetText(category);
        entry->header->setVisible(true);
        entry->header->Text().SetJustification(juce::Justification::centredLeft);
        addChildComponent(*entry->header);
        entry->header->toFront(false);
    }
    if (category != kRoutingHelp) {
        for (const std::string& tutorial : names)
            AddTutorialButton(*entry, tutorial);
        return;
    }
    // The routing help shows the current host's tutorial only, else the generic one.
    const std::string host = mEngine != nullptr ? mEngine->GetHostName() : std::string();
    const auto pick = [&](const std::string& wanted) { return std::find(names.begin(), names.end(), wanted); };
    // With host "B" and names "A" and "Unknown Host", the second is chosen. An empty host, as when
    // there is no engine, never matches a tutorial by itself.
    if (auto hostTutorial = pick(host); !host.empty() && hostTutorial != names.end()) {
        AddTutorialButton(*entry, *hostTutorial);
    } else if (auto generic = pick(kUnknownHost); generic != names.end()) {
        AddTutorialButton(*entry, *generic);
    } else {
        // Neither tutorial exists, so the whole category goes. The header leaves the list before
        // erase destroys it, and entry must not be used after that.
        removeChildComponent(entry->header.get());
        mCategories.erase(entry);
    }
}

void TutoListComponent::AddTutorialButton(CategoryEntry& entry, const std::string& tutorialName)
{
    // The component name keeps the raw tutorial name, which the click handler passes to the
    // engine; only the visible text is the display name.
    auto button = std::make_unique<Button>(tutorialName);
    button->SetText(TutorialAction::GetTutoDisplayName(tutorialName));
    // A row of text on the list's own colour (often none): the whole row takes the click, not
    // only its opaque pixels.
    button->mNoAlphaHitTest = true;
    button->AddListener(this);
    button->setWantsKeyboardFocus(true);
    button->setVisible(true);
    // Both states get the same fill, so the background does not change between them. The colour is
    // read once here; a later change of the list's background reaches the button only when its
    // category is set again.
    const juce::Colour fill = Background().GetColour();
    button->SetBackgroundColourOfState(false, fill);
    button->SetBackgroundColourOfState(true, fill);
    button->Text().SetJustification(juce::Justification::centredLeft);
    addChildComponent(*button);
    button->toFront(false);
    entry.buttons.push_back(std::move(button));
}

float TutoListComponent::MeasureTextHeight(const std::string& text, const juce::Font& font) const
{
    const float scale = GetScale();
    // Works in unscaled units, and callers multiply the result by the scale: a 600 pixel list at
    // scale 2 wraps text at 300, and a measured height of 40 becomes 80 pixels.
    const float width = scale > 0.0f ? static_cast<float>(getWidth()) / scale : static_cast<float>(getWidth());
    juce::GlyphArrangement layout;
    layout.addJustifiedText(font, juce::String::fromUTF8(text.c_str()), 0.0f, 0.0f, width,
                            juce::Justification::left);
    // A count of -1 runs to the last glyph, and true includes whitespace. Empty text measures 0.
    return layout.getBoundingBox(0, -1, true).getHeight();
}

float TutoListComponent::FontHeight(const DeclarativeUI::SmartComponent& component, float fontsize) const
{
    const DeclarativeUI::OndrelContext* context = component.GetContext();
    const float contextScale = context != nullptr && context->GetScale() > 0.0f ? context->GetScale() : 1.0f;
    // A size of 12 at list scale 2 gives 12 in a context of scale 2, but 24 when the context is
    // absent or has scale 1.
    return fontsize * GetScale() / contextScale;
}

// Builds a new title component on each pass, so a pointer from GetTitle is good only until the
// next layout. Rows are placed by a running y.
void TutoListComponent::LayoutList()
{
    if (mEngine == nullptr)
        return;
    const float s = GetScale();
    const int width = getWidth();
    const auto truncated = [](float value) { return static_cast<int>(value); };

    if (mTitle != nullptr)
        removeChildComponent(mTitle.get());
    mTitle = std::make_unique<DeclarativeUI::SmartComponent>(mEngine->GetListTitle());
    addAndMakeVisible(*mTitle);
    mTitle->SetText(mEngine->GetListTitle());
    const TextStyle& mainTitle = mTextStyles[kMainTitleStyle];
    ApplyFont(*mTitle, mainTitle, FontHeight(*mTitle, mainTitle.fontsize));
    mTitle->SetTextColour(mainTitle.colour); // an unset colour would leave the title invisible
    const int titleHeight = truncated(MeasureTextHeight(mEngine->GetListTitle(), mainTitle.font.withHeight(mainTitle.fontsize)) * s);
    mTitle->setBounds(truncated(mainTitle.textX * s), 0, width, titleHeight);
    // The title sits at the top, so textY acts as the gap beneath it: with textY 10, scale 1.5 and
    // a title 30 high, the first row starts at 45.
    int y = truncated(mainTitle.textY * s) + titleHeight;

    const TextStyle& header = mTextStyles[kHeaderStyle];
    const TextStyle& body = mTextStyles[kBodyStyle];
    for (CategoryEntry& entry : mCategories) {
        if (mEngine->HasCategory()) {
            DeclarativeUI::SmartComponent& label = *entry.header;
            ApplyFont(label, header, FontHeight(label, header.fontsize));
            label.SetTextColour(header.colour);
            const int h = truncated(MeasureTextHeight(label.GetText(), header.font.withHeight(header.fontsize)) * s);
            label.setBounds(truncated(header.textX * s), y, width, h);
            y += h + truncated(header.textY * s);
        }
        for (const auto& button : entry.buttons) {
            button->SetTextColourOfState(false, body.colour);
            // 0xCC is 204 of 255, or 80% opacity. The cast selects withAlpha's 8-bit overload; the
            // other one takes a float from 0 to 1.
            button->SetTextColourOfState(true, body.colour.withAlpha(static_cast<juce::uint8>(0xCC)));
            button->SetHoverTextColour(body.colour.withAlpha(static_cast<juce::uint8>(0xCC)));
            ApplyFont(*button, body, FontHeight(*button, body.fontsize));
            const int h = truncated(MeasureTextHeight(button->GetText(), body.font.withHeight(body.fontsize)) * s);
            button->setBounds(truncated(body.textX * s), y, width, h);
            // From y 45, a measured height of 18.5 and textY 4 at scale 1.5 give a row of 27 and a
            // gap of 6, so the next row starts at 78.
            y += h + truncated(body.textY * s);
        }
        // This gap follows a category even when headers are not shown.
        y += truncated(header.textY * 2.0f * s);
    }
    SetHeight(std::max(1, y));
}

// Returns the buttons in display order as non-owning pointers, which SetCategory can invalidate,
// so callers fetch a new list each time.
ItemFocus::Items TutoListComponent::TutorialButtons() const
{
    ItemFocus::Items buttons;
    for (const CategoryEntry& entry : mCategories)
        for (const auto& button : entry.buttons)
            buttons.push_back(button.get());
    return buttons;
}

bool TutoListComponent::keyPressed(const juce::KeyPress& key)
{
    const ItemFocus::Items buttons = TutorialButtons();
    // The first handler to accept the key ends the chain; the base class sees only what neither
    // focus helper used.
    return ItemFocus::PassTabToList(*this, key) || ItemFocus::MoveAmong(buttons, key) || SmartComponent::keyPressed(key);
}

void TutoListComponent::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    ItemFocus::PaintRing(g, TutorialButtons());
}

void TutoListComponent::onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component)
{
    const ItemFocus::Items buttons = TutorialButtons();
    // The text box buttons report to this listener too, but the ring is drawn only round tutorial
    // buttons, so their focus changes need no repaint.
    if (std::find(buttons.begin(), buttons.end(), component) != buttons.end())
        repaint();
}

void TutoListComponent::onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component)
{
    onSmartComponentFocusGained(component);
}

void TutoListComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent&)
{
    if (mEngine == nullptr || clicked == nullptr)
        return;
    for (const CategoryEntry& entry : mCategories)
        for (const auto& button : entry.buttons)
            if (button.get() == clicked) {
                // The name is copied first and the loop is left right after the call, so nothing
                // here depends on the button or mCategories surviving what the engine does.
                const std::string tutorialName = clicked->getName().toStdString();
                TutorialAction::RunGuarded("ShouldOverrideCurrentPresetAndLoadTuto", [&] {
                    mEngine->ShouldOverrideCurrentPresetAndLoadTuto(tutorialName);
                    return true;
                });
                return;
            }
    // A button pointer that is null cannot match, since clicked was checked above. ShowStep takes
    // a direction, 1 for Next and 0 for Prev, rather than a step number.
    if (clicked == mCloseButton)
        TutorialAction::RunGuarded("CloseTuto", [this] { return mEngine->CloseTuto(); });
    else if (clicked == mNextButton)
        TutorialAction::RunGuarded("ShowStep", [this] { return mEngine->ShowStep(1); });
    else if (clicked == mPrevButton)
        TutorialAction::RunGuarded("ShowStep", [this] { return mEngine->ShowStep(0); });
}

// The list does not own these buttons; clearing the pointers keeps the click comparisons and the
// getters from using a deleted one.
void TutoListComponent::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (component == mCloseButton)
        mCloseButton = nullptr;
    if (component == mNextButton)
        mNextButton = nullptr;
    if (component == mPrevButton)
        mPrevButton = nullptr;
}

} // namespace Ondrel::JuceOndrelLib::Tutorials
