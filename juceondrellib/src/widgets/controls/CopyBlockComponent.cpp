/*
 * Builds the button's popup menu of target blocks and turns a chosen entry into a source and a
 * destination index for the receivers of its signals. mouseDown fills the menu with ids that
 * encode the block, and the later answer goes through OnCopyMenuItemChosen, which opens the undo
 * transaction and emits both signals. With a bound parameter, mOrder mirrors the model's
 * block-order bytes, and TranslateDestination uses it to convert the menu position. The settings
 * come from XML attributes, but slots can change the own index and the menu names afterwards, so
 * counts checked in the constructor may no longer match later.
 */
#include "widgets/controls/CopyBlockComponent.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/manager/IPresetManager.h"
#include "text/StringUtils.h"
#include "Undo/IUndoSystem.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "Utils/PopupMenuRunner.h"

#include <rapidxml/rapidxml.hpp>

#include <limits>

namespace Ondrel::JuceOndrelLib {

namespace {


// Opens the copy's transaction unless one is open; closes only what it opened, also on an exception.
class CopyTransaction {
public:
    // Holds null in two cases, no undo system or a transaction already open, and both later steps
    // then do nothing. In the second case the copy becomes part of the outer transaction, which
    // its opener still has to end.
    CopyTransaction(IUndoSystem* undo, const std::string& name)
        : mUndo(undo != nullptr && !undo->IsTransactionOpen() ? undo : nullptr)
    {
        if (mUndo != nullptr)
            mUndo->BeginTransaction(name, false);
    }
    ~CopyTransaction()
    {
        if (mUndo != nullptr)
            mUndo->EndTransaction(true);
    }
    // A copied guard would end the same transaction a second time.
    CopyTransaction(const CopyTransaction&) = delete;
    CopyTransaction& operator=(const CopyTransaction&) = delete;

private:
    IUndoSystem* mUndo;
};

} // namespace

// Checks the settings against each other and against the bound parameter before any slot or signal
// is set up. The argument has been moved from by the time the body runs, so the checks must read
// mSettings and not settings.
CopyBlockComponent::CopyBlockComponent(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                       DeclarativeUI::ParamId paramId, Settings settings,
                                       Ondrel::IPresetManager* presetManager)
    : Button(name, 0), IViewControlled(generator, {paramId}, this), mSettings(std::move(settings)),
      mPresetManager(presetManager)
{
    const int n = mSettings.nbBlocks;
    if (!mSettings.indexNames.empty() && static_cast<int>(mSettings.indexNames.size()) != n)
        throw Ondrel::CException("CopyBlockComponent: index names must contain as many indexes as the number of blocks",
                                 __FILE__, __LINE__);
    if (IsBound()) {
        const DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
        if (!controller.IsDataParam())
            throw Ondrel::CException("CopyBlockComponent: parameter should be a data.", __FILE__, __LINE__);
        // Fewer bytes than blocks are accepted, and TranslateDestination pads for them. A negative
        // block count is treated as 0 here, because the cast to an unsigned size would otherwise
        // turn it into a huge limit.
        if (controller.GetDataSize() > static_cast<std::size_t>(std::max(n, 0)))
            throw Ondrel::CException("CopyBlockComponent: parameter data size > number of slot. Should be " +
                                         std::to_string(n) + " bytes.",
                                     __FILE__, __LINE__);
    }
    // Having no names at all is valid: the menu then builds its texts from the block name and
    // GetBlockLabel.
    const std::size_t items = mSettings.menuItemNames.size();
    if (items != 0 && static_cast<int>(items) != n)
        throw Ondrel::CException("The number of item names (" + std::to_string(items) +
                                     ") must be the same than the number of block (" + std::to_string(n) + ")",
                                 __FILE__, __LINE__);
    // The new index counts from 1 and is stored without a range check; TranslateDestination tests
    // the range itself.
    RegisterSlot("SetIndex", DeclarativeUI::e_void_int,
                 std::function<void(int)>([this](int index) { mSettings.index = index; }));
    DeclarativeUI::MakeOwnedSignal(mPerformCopyPasteSignal, *this, "PerformCopyPaste", DeclarativeUI::e_void_int_int);
    DeclarativeUI::MakeOwnedSignal(mCopyItemClickedSignal, *this, "CopyItemClickedVoid", DeclarativeUI::e_void_void);
}

CopyBlockComponent::~CopyBlockComponent() = default;

std::unique_ptr<CopyBlockComponent> CopyBlockComponent::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                               DeclarativeUI::SShared& shared,
                                                               Ondrel::IPresetManager* presetManager)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    Settings settings;
    settings.index = XMLUtils::GetRequiredAttribute<int>("index", node, nullptr, shared.mNumericConstants, kMax, {});
    settings.nbBlocks =
        XMLUtils::GetRequiredAttribute<int>("nb-blocks", node, nullptr, shared.mNumericConstants, kMax, {});
    const auto* blockName = XMLUtils::GetAttribute("block-name", node, nullptr);
    XMLUtils::ThrowIfAttributeMissing(blockName, __FILE__, __LINE__, "block-name", {});
    settings.blockName = XMLUtils::GetAttributeString(shared, "block-name", node, nullptr, {});
    if (const auto* letters = XMLUtils::GetAttribute("use-letters", node, nullptr))
        settings.useLetters = XMLUtils::ReadBoolAttribute(letters, name, shared);
    // Index names are separated by commas, but menu item names by semicolons, both here and in the
    // SetMenuItemNames slot.
    if (const auto* names = XMLUtils::GetAttribute("index-names", node, nullptr))
        StringUtils::Split({names->value(), names->value_size()}, settings.indexNames, ",", false);
    settings.menuItemNames = DeclarativeUI::UIBuilderUtils::GetSplitAttribute(shared, "menu-item-names", node, nullptr, ";");
    auto button = std::make_unique<CopyBlockComponent>(name, shared.mGenerator, parameters.paramId, std::move(settings),
                                                       presetManager);
    if (parameters.paramId != DeclarativeUI::kNoParamId)
        button->InitParameterControllers(node, name, shared, parameters, false);
    const ButtonAttributes rec = GetToggleAttribute(node, shared);
    button->SetToggleAttributes(rec);
    return button;
}

// Index names win over letters, and letters win over numbers. Block 2 gives the third index name,
// "C" or "3". A block beyond the index names gives an empty text.
std::string CopyBlockComponent::GetBlockLabel(int block) const
{
    if (!mSettings.indexNames.empty())
        return block >= 0 && block < static_cast<int>(mSettings.indexNames.size())
                   ? mSettings.indexNames[static_cast<std::size_t>(block)]
                   : std::string();
    if (mSettings.useLetters)
        return block >= 0 && block < 26 ? std::string(1, static_cast<char>('A' + block)) : std::string("0");
    return std::to_string(block + 1);
}

void CopyBlockComponent::AddCopyItemsToMenu(juce::PopupMenu& menu, int first, const std::string& prefix)
{
    const int n = mSettings.nbBlocks;
    if (mSettings.menuItemNames.empty()) {
        // The ids keep a gap at the own block, so subtracting first gives the block directly. With
        // first at 1, four blocks and own index 2, the ids are 1, 3 and 4 for blocks 0, 2 and 3.
        // The branch for named items counts from 0 but yields the same ids.
        for (int i = 1; i <= n; ++i)
            if (i != mSettings.index)
                menu.addItem(first + i - 1, prefix + mSettings.blockName + " " + GetBlockLabel(i - 1), true, false);
    } else {
        // Names set later by the slot may be fewer than the blocks: the menu stops at their end.
        const int named = std::min(n, static_cast<int>(mSettings.menuItemNames.size()));
        for (int i = 0; i < named; ++i)
            if (i + 1 != mSettings.index)
                menu.addItem(first + i, mSettings.menuItemNames[static_cast<std::size_t>(i)], true, false);
    }
    menu.setLookAndFeel(&getLookAndFeel());
}

// Lists the order without the own block, then picks from that list by the rank of the choice among
// the other blocks. With four blocks, own index 2 and the order 2, 1, 0, 3, the list is 2, 0, 3:
// position 3 has rank 2 and gives block 3, while position 0 gives block 2.
int CopyBlockComponent::TranslateDestination(int c) const
{
    const int n = mSettings.nbBlocks;
    const int own = mSettings.index - 1;
    // Positions after the own block move down by one because the list leaves that block out. An
    // own index outside 1 to n causes no shift.
    const int r = (mSettings.index >= 1 && mSettings.index <= n && own < c) ? c - 1 : c;
    std::vector<int> others;
    for (uint8_t block : mOrder)
        if (block != own && static_cast<int>(others.size()) < n - 1)
            others.push_back(block);
    // Pads a short order with zeros so that each rank from 0 to n - 2 can be read. The max keeps a
    // block count of 0 from becoming a huge size.
    others.resize(static_cast<std::size_t>(std::max(n - 1, 0)), 0);
    if (own >= 0 && own < static_cast<int>(mOrder.size()) && r < n - 1) {
        // The loop skipped the own block, so a match can only come from the padding, when the own
        // block is 0. With three blocks and an order of the single byte 2, rank 1 reads a padded 0
        // and the result is mOrder[0], which is 2.
        const int destination = others[static_cast<std::size_t>(r)];
        return destination == own ? mOrder[static_cast<std::size_t>(own)] : destination;
    }
    return r;
}

void CopyBlockComponent::OnCopyMenuItemChosen(int chosen, int first)
{
    // A dismissed menu answers 0, which becomes -1 when first is 1 and fails the range check.
    const int c = chosen - first;
    if (c < 0 || c >= mSettings.nbBlocks)
        return;
    // Names the target by its menu position, before any translation through the order.
    const std::string name = "Copy " + mSettings.blockName + " " + GetBlockLabel(mSettings.index - 1) + " into " +
                             mSettings.blockName + " " + GetBlockLabel(c);
    // Lives until the method returns, so both signals, and what their receivers change during the
    // call, fall inside the transaction. Without a preset manager the signals are still emitted,
    // just without a transaction.
    const CopyTransaction transaction(mPresetManager != nullptr ? mPresetManager->GetUndoSystem() : nullptr, name);
    const int source = mSettings.index - 1;
    const int destination = IsBound() ? TranslateDestination(c) : c;
    DeclarativeUI::EmitOwnedSignal(mPerformCopyPasteSignal, source, destination);
    DeclarativeUI::EmitOwnedSignal(mCopyItemClickedSignal);
}

void CopyBlockComponent::mouseDown(const juce::MouseEvent& e)
{
    Button::mouseDown(e);
    if (IsMouseBlocked())
        return;
    juce::PopupMenu menu;
    AddCopyItemsToMenu(menu, 1, "Copy to ");
    // The answer comes after this method has returned, when the reference e is no longer valid, so
    // the lambda keeps its own copy of the event.
    const juce::MouseEvent event = e.getEventRelativeTo(this);
    // Becomes null if the button is deleted while the menu is open. It is tested again after each
    // call in the lambda, since a signal receiver or a mouse handler may delete the button too.
    juce::Component::SafePointer<CopyBlockComponent> self(this);
    PopupMenuRunner::Show(menu, juce::PopupMenu::Options().withTargetComponent(this), [self, event](int chosen) {
        if (self == nullptr)
            return;
        self->OnCopyMenuItemChosen(chosen, 1);
        if (self == nullptr)
            return;
        // The menu took the release and the exit of the press that opened it.
        self->mouseUp(event);
        if (self != nullptr)
            self->mouseExit(event);
    });
}

// Starts a bound button with the identity order, so that a choice maps to itself until
// UpdateViewFromModel brings other bytes. With three blocks and own index 1, position 2 has rank 1
// in the list 1, 2 and gives block 2.
void CopyBlockComponent::UpdateAfterChildrenLoading()
{
    if (IsBound()) {
        mOrder.resize(static_cast<std::size_t>(std::max(mSettings.nbBlocks, 0)));
        for (std::size_t i = 0; i < mOrder.size(); ++i)
            mOrder[i] = static_cast<uint8_t>(i);
    }
    Button::UpdateAfterChildrenLoading();
}

// Replaces the whole order with a copy of the controller's bytes. Null or zero-length data leaves
// the order empty.
void CopyBlockComponent::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!IsBound())
        return;
    const auto [data, size] = GetParameterController(DeclarativeUI::kNoParamId).GetData();
    const auto* bytes = static_cast<const uint8_t*>(data);
    mOrder.assign(bytes, bytes + (data != nullptr && size > 0 ? size : 0));
}

bool CopyBlockComponent::RegisterSlotImpl(const std::string& name)
{
    if (name != "SetMenuItemNames")
        return Button::RegisterSlotImpl(name);
    RegisterSlot(name, DeclarativeUI::e_void_string, std::function<void(const std::string&)>([this](const std::string& text) {
                     mSettings.menuItemNames.clear();
                     // A negative block count must not reach reserve, where it would turn into an
                     // impossible size and throw.
                     mSettings.menuItemNames.reserve(static_cast<std::size_t>(std::max(mSettings.nbBlocks, 0)));
                     StringUtils::Split(text, mSettings.menuItemNames, ";", false);
                 }));
    return true;
}

} // namespace Ondrel::JuceOndrelLib
