/*
 * Runs a two-click copy and paste over a row of icons: the first click picks the source and fires
 * TrigCopy, the next picks the target and fires TrigPaste. The selector moves no data itself; it
 * writes parameters that mark source and target, and stays in paste mode until the PasteDone slot
 * is called. Parameter order carries the meaning: the index first, then one flag per icon, then
 * the selection flags from position mNbComponents + 1 on. SelectIndex writes the first two groups,
 * UpdateViewFromModel reads the last. mMode and mCurrentIndex link the steps.
 */
#include "CopySelector.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLTextAttributes.h"
#include "actions/params/ActionAttributes.h"
#include "widgets/controls/CopyIcon.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {

// Icons are a row of a few; a larger count is a broken file.
constexpr int kMaxCopyIcons = 1024;

} // namespace

CopySelector* CopySelector::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                   DeclarativeUI::SShared& shared)
{
    const std::vector<DeclarativeUI::ParamId> ids =
        DeclarativeUI::ParametersAttributes::ReadParameterIds(node, name, shared);
    const int count = std::clamp(ActionAttributes::ReadAtoi(node, "nb-components", 6), 0, kMaxCopyIcons);
    const bool showOnCopy = ActionAttributes::ReadAtoi(node, "show-on-copy") == 1;
    // Held by unique_ptr so that the throws below free it; release passes ownership to the caller.
    auto selector = std::make_unique<CopySelector>(name, shared.mGenerator,
                                                   std::vector<unsigned int>(ids.begin(), ids.end()),
                                                   static_cast<unsigned long>(count), showOnCopy);
    selector->mTransactionName = XMLUtils::GetStringAttribute("transaction_name", node, nullptr, "");
    // The three texts are taken together or not at all, and before the icons are added, because
    // AddIcon gives each icon the copy text at once.
    if (node->first_attribute("copy-text") != nullptr && node->first_attribute("copied-text") != nullptr &&
        node->first_attribute("paste-text") != nullptr) {
        selector->mCopyText = XMLUtils::GetStringAttribute("copy-text", node, nullptr, "");
        selector->mCopiedText = XMLUtils::GetStringAttribute("copied-text", node, nullptr, "");
        selector->mPasteText = XMLUtils::GetStringAttribute("paste-text", node, nullptr, "");
    }
    for (rapidxml::xml_node<char>* child = node->first_node("component"); child != nullptr;
         child = child->next_sibling("component")) {
        const std::string iconName = XMLUtils::GetStringAttribute("name", child, nullptr, "");
        // An icon without a name is treated like an unknown one and refused.
        const auto found = iconName.empty() ? shared.mComponents.end() : shared.mComponents.find(iconName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw Ondrel::CException("[Copy Selector] Component " + iconName + " does not exist.", __FILE__, __LINE__);
        auto* icon = dynamic_cast<CopyIcon*>(found->second);
        if (icon == nullptr)
            throw Ondrel::CException("[Copy Selector] Component " + iconName + " is not an CopyIcon.", __FILE__,
                                     __LINE__);
        selector->AddIcon(icon);
    }
    selector->mResetToFirstIndex = ActionAttributes::ReadBool(node, shared, "reset-to-first-index", true);
    return selector.release();
}

CopySelector::CopySelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           std::vector<unsigned int> paramIds, unsigned long nbComponents, bool showOnCopy)
    : IViewControlled(generator, std::vector<DeclarativeUI::ParamId>(paramIds.begin(), paramIds.end()), nullptr),
      mParamIds(paramIds.begin(), paramIds.end()),
      mNbComponents(nbComponents),
      mSelection(nbComponents, false),
      mShowOnCopy(showOnCopy),
      mTrigCopy(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mTrigPaste(std::make_unique<DeclarativeUI::NamedSignal<void()>>())
{
    this->name = name;
    RegisterSlot("PasteDone", DeclarativeUI::e_void_void, std::function<void()>([this] { PasteDone(); }));
    RegisterSignal("TrigCopy", DeclarativeUI::e_void_void, mTrigCopy.get());
    RegisterSignal("TrigPaste", DeclarativeUI::e_void_void, mTrigPaste.get());
}

CopySelector::~CopySelector()
{
    // The listener base unregisters from the components still alive.
    EndSlotConnections();
}

void CopySelector::AddIcon(CopyIcon* icon)
{
    // Only a pointer is kept; onSmartComponentDeleted drops it.
    mIcons.push_back(icon);
    icon->AddListener(this);
    icon->SetText(mCopyText);
}

void CopySelector::WriteAt(uint64_t position, float value)
{
    // Positions without a parameter are skipped, so there may be fewer parameters than icons.
    if (position >= GetEntries().size())
        return;
    if (DeclarativeUI::IParameterController* controller = GetEntries()[position].controller.get())
        controller->SetValue(true, value);
}

bool CopySelector::Selected(uint64_t k) const
{
    // k counts from 1 and 0 means no icon: it gives false before k - 1 could wrap.
    return k >= 1 && k <= mSelection.size() && mSelection[k - 1];
}

void CopySelector::SelectIndex(uint64_t k)
{
    if (!GetEntries().empty() && GetEntries().front().controller != nullptr) {
        const int items = GetEntries().front().controller->GetItemCount();
        // Scales the index to 0 to 1 by the item count: k 3 with 7 items gives 3 / 6, 0.5. One
        // item or none gives 0 and avoids dividing by zero.
        WriteAt(0, items <= 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(items - 1));
    }
    mCurrentIndex = k;
    // A paste onto a selected icon goes to the whole selection; a copy, or a paste outside it,
    // marks k alone. With k 0 every flag is cleared.
    const bool selection = mMode == kPasteMode && Selected(k);
    for (uint64_t i = 1; i <= mIcons.size(); ++i) {
        const bool target = selection ? Selected(i) : i == k;
        WriteAt(i, target ? 1.0f : 0.0f);
    }
}

void CopySelector::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    const auto found = std::find(mIcons.begin(), mIcons.end(), component);
    if (found != mIcons.end())
        Click(**found);
}

void CopySelector::Click(CopyIcon& icon)
{
    const uint64_t k = icon.mIndex;
    // Comes before the signals, so that their receivers find the parameters already written, and
    // before the mode changes, so that a copy marks a single source.
    SelectIndex(k);
    if (mMode == kCopyMode) {
        (*mTrigCopy)();
        mMode = kPasteMode;
        if (mShowOnCopy)
            for (CopyIcon* icon : mIcons)
                icon->setVisible(true);
        icon.Flash();
        UpdateIconTexts();
        return;
    }
    // Opened before the trigger so that changes made by the paste fall inside it; PasteDone ends
    // it and returns to copy mode.
    OpenTransaction(k);
    (*mTrigPaste)();
}

void CopySelector::OpenTransaction(uint64_t k)
{
    IUndoSystem* undo = GetUndoSystem();
    if (undo == nullptr || mTransactionOpen) {
        mTransactionOpen = false;
        return;
    }
    const bool alreadyOpen = undo->IsTransactionOpen();
    // Remembers whether the transaction is ours; one opened elsewhere is left for its opener to
    // end.
    mTransactionOpen = !alreadyOpen;
    if (alreadyOpen)
        return;
    std::string title = mTransactionName.empty() ? name : mTransactionName;
    // Only the first @ of a given transaction name is replaced: "Paste to @" with k 3 gives "Paste
    // to 3". The fallback name is used as it is.
    if (!mTransactionName.empty())
        if (const std::size_t at = title.find('@'); at != std::string::npos)
            title.replace(at, 1, std::to_string(k));
    undo->BeginTransaction(title, true);
}

void CopySelector::PasteDone()
{
    if (IUndoSystem* undo = GetUndoSystem(); undo != nullptr && mTransactionOpen) {
        undo->EndTransaction(false);
        mTransactionOpen = false;
    }
    // Read before SelectIndex(0) below resets mCurrentIndex.
    const uint64_t k = mCurrentIndex;
    const bool selection = Selected(k);
    for (uint64_t i = 1; i <= mIcons.size(); ++i) {
        CopyIcon* icon = mIcons[i - 1];
        // The same rule as in SelectIndex picks the targets, which flash; with mShowOnCopy the
        // others are hidden again unless their status is active.
        const bool flashed = selection ? Selected(i) : i == k;
        if (flashed)
            icon->Flash();
        else if (mShowOnCopy && icon->GetStatus() != kActiveStatus)
            icon->setVisible(false);
    }
    // Set before the calls below, since SelectIndex and UpdateIconTexts both read the mode.
    mMode = kCopyMode;
    if (mResetToFirstIndex)
        SelectIndex(0);
    UpdateIconTexts();
}

void CopySelector::UpdateIconTexts()
{
    for (CopyIcon* icon : mIcons) {
        if (mMode == kCopyMode) {
            icon->SetCopyMode(0);
            icon->SetText(mCopyText);
        } else {
            icon->SetCopyMode(1);
            // After a copy click mCurrentIndex is the source, which shows the copied text while
            // the others offer the paste.
            icon->SetText(icon->mIndex == mCurrentIndex ? mCopiedText : mPasteText);
        }
        icon->repaint();
    }
}

void CopySelector::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto found = std::find(mParamIds.begin(), mParamIds.end(), id);
    if (found == mParamIds.end())
        return;
    const auto c = static_cast<uint64_t>(found - mParamIds.begin());
    if (c <= mNbComponents)
        return;
    // With 6 components, position 7 gives bit 0, the flag of icon 1, and position 12 gives bit 5;
    // the lower positions are the selector's own output and were skipped above.
    const uint64_t bit = c - mNbComponents - 1;
    if (bit >= mSelection.size())
        return;
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    mSelection[bit] = controller != nullptr && controller->GetValue() > 0.0f;
}

void CopySelector::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    // One deletion drops every icon, so no stale pointer stays in the list; later clicks find no
    // icon and do nothing.
    mIcons.clear();
}

} // namespace Ondrel::JuceOndrelLib
