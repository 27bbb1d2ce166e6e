/*
 * Connects the buttons to the undo history in both directions: clicks run a step, and history
 * changes or the mouse entering a button bring enabled states and tooltips up to date through
 * Refresh. Listening starts in UpdateAfterChildrenLoading, since the buttons do not exist before
 * that, and the destructor undoes those registrations. Refresh is the one place that writes button
 * states, and it can be called at any time because it checks the getter and each button for null.
 */
#include "widgets/panel/UndoSystemDisplay.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Undo/IUndoSystemGetter.h"
#include "Undo/UndoStepCall.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/buttons/Button.h"
#include "widgets/panel/UndoSystemGetterLookup.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kEllipsis = "...";

} // namespace

UndoSystemDisplay::UndoSystemDisplay(const std::string& name, IUndoSystemGetter* getter)
    : SmartComponent(name), mGetter(getter)
{
    // The constructor's parameter hides the inherited member of the same name, hence the qualified
    // access.
    ISmartComponentListener::name = name + "_Listener";
}

UndoSystemDisplay::~UndoSystemDisplay()
{
    // A display whose children were never loaded has not registered, so there is nothing to take
    // back.
    if (mGetter != nullptr && mListening)
        mGetter->RemoveUndoSystemListener(this);
    for (Button* button : {mUndo, mRedo, mShowHistory})
        if (button != nullptr)
            button->RemoveListener(this);
}

std::unique_ptr<UndoSystemDisplay> UndoSystemDisplay::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                             DeclarativeUI::SShared& shared)
{
    auto display = std::make_unique<UndoSystemDisplay>(name, FindUndoSystemGetter(shared, "UndoSystemDisplay", name));
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    display->SetTooltipMaxLength(
        XMLUtils::GetAttribute<int>("tooltip-max-length", node, style, shared.mNumericConstants, 150, INT_MAX));
    return display;
}

void UndoSystemDisplay::SetTooltipMaxLength(int maximum)
{
    mTooltipMaxLength = maximum > 0 ? static_cast<std::size_t>(maximum) : 0;
    // Leaves room for the three dots: a limit of 150 cuts at 147. The cut never falls below 3, so
    // limits under 6 can give a text of up to 6 bytes.
    mTooltipCutLength = std::max<std::size_t>(3, mTooltipMaxLength > 3 ? mTooltipMaxLength - 3 : 0);
}

std::string UndoSystemDisplay::Shorten(const std::string& text) const
{
    // A text exactly at the limit is shortened too. With a limit of 10 the cut is 7, so the ten
    // bytes of Undo "abc" become Undo "a followed by the dots.
    if (text.size() < mTooltipMaxLength)
        return text;
    return text.substr(0, std::min(text.size(), mTooltipCutLength)) + kEllipsis;
}

void UndoSystemDisplay::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // The flag keeps a second call from registering with the history again.
    if (mGetter != nullptr && !mListening) {
        mGetter->AddUndoSystemListener(this);
        mListening = true;
    }
    const auto find = [this](const char* child) {
        // A child that is missing or is no Button gives null, which the other methods take as not
        // there.
        auto* button = dynamic_cast<Button*>(FindChild(child, false));
        if (button != nullptr)
            button->AddListener(this);
        return button;
    };
    mUndo = find("Undo");
    mRedo = find("Redo");
    mShowHistory = find("ShowHistory");
    if (mUndo == nullptr || mRedo == nullptr)
        OLOG("gui", CLog::kError, "[UndoSystemDisplay] ", getName().toStdString(),
             " : no \"Undo\" or \"Redo\" button among its children");
    Refresh();
}

void UndoSystemDisplay::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    // A null component would compare equal to a button that was not found, and the branch would
    // then dereference it.
    if (mGetter == nullptr || component == nullptr)
        return;
    if (component == mUndo) {
        CallUndoStep([this] { mGetter->GetUndoSystem().Undo(); });
        // Puts the toggle back to off once the step has run, so the button does not stay lit after
        // a click.
        mUndo->SetToggleState(false);
    } else if (component == mRedo) {
        CallUndoStep([this] { mGetter->GetUndoSystem().Redo(); });
        mRedo->SetToggleState(false);
    }
}

void UndoSystemDisplay::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    Refresh();
}

void UndoSystemDisplay::OnUndoSystemChanged()
{
    Refresh();
}

void UndoSystemDisplay::Refresh()
{
    if (mGetter == nullptr)
        return;
    IUndoSystem& undo = mGetter->GetUndoSystem();
    const auto quoted = [&undo](int index) {
        // A negative index is raised to 0 before the cast, which would otherwise turn it into a
        // very large number.
        return "\"" + undo.GetTransactionName(static_cast<uint32_t>(std::max(index, 0))) + "\"";
    };
    if (mUndo != nullptr) {
        const bool can = undo.CanUndo();
        mUndo->setEnabled(can);
        // The step to undo is the current one, and the step to redo is the one after it: at index
        // 3 the tooltips name steps 3 and 4. A disabled button, or one set to show only its
        // parameter name, gets the bare word.
        mUndo->mTooltip =
            Shorten(can && !mUndo->mTooltipDisplayOnlyParamName ? "Undo " + quoted(undo.GetCurrentIndex()) : "Undo");
    }
    if (mRedo != nullptr) {
        const bool can = undo.CanRedo();
        mRedo->setEnabled(can);
        mRedo->mTooltip =
            Shorten(can && !mRedo->mTooltipDisplayOnlyParamName ? "Redo " + quoted(undo.GetCurrentIndex() + 1) : "Redo");
    }
}

} // namespace Ondrel::JuceOndrelLib
