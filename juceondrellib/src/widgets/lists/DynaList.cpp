/*
 * Builds list entries by copying a template child, wires signals between the parts of each copy,
 * and places the copies in a column or a grid. Create reads the settings,
 * UpdateAfterChildrenLoading finds the template and asks Resize for the first entries, and each
 * later change of the count goes through AddItem or RemoveLast and ends in Relayout. AddItem
 * clones the template, adds the copy as a smart child and then connects it. mEntries holds plain
 * pointers to components owned by the smart children, so the two must change together.
 * mRelayoutInProgress keeps the size changes made by a layout from starting another one.
 */
#include "widgets/lists/DynaList.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/component/CopyDrawable.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/component/SmartComponentMouseGroup.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/Button.h"
#include "widgets/status/ProgressBar.h"
#include "widgets/wrappers/Shadower.h"
#include "widgets/rulers/Spinner.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

using Node = rapidxml::xml_node<char>;

std::string RequiredText(const char* attribute, const Node* node, const Node* style, const std::string& context,
                         const DeclarativeUI::SShared& shared)
{
    // Tested on the attribute itself, because the read below would turn a missing attribute into
    // an empty text. The style may be null, as it is for the "connect" nodes.
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(attribute, node, style), __FILE__, __LINE__, attribute,
                                      context);
    return XMLUtils::GetAttributeString(shared, attribute, node, style, {});
}

} // namespace

DynaList::DynaList(const std::string& name, DynaListAttributes attributes)
    : Flex(name), DynaListAttributes(std::move(attributes))
{
    // In a column the Flex base places the entries: mFullWidth gives them the width of the list,
    // and spaceAround shares out the padding that Relayout adds to the height, unless entries grow
    // into it. A grid skips this, since Relayout then positions the entries itself.
    if (display != 1) {
        mFlexBox.justifyContent = juce::FlexBox::JustifyContent::spaceAround;
        mFlexBox.alignContent = juce::FlexBox::AlignContent::stretch;
        mFlexBox.alignItems = juce::FlexBox::AlignItems::stretch;
        SetDirection(juce::FlexBox::Direction::column);
        mFullWidth = true;
    }
}

// The entries still exist at this point: the base class owns them and is destroyed after this
// body.
DynaList::~DynaList()
{
    for (SmartComponent* entry : mEntries)
        entry->RemoveListener(this);
}

DynaListAttributes DynaList::GetDynaListAttributes(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const Node* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    DynaListAttributes attributes;
    attributes.padding =
        XMLUtils::GetAttribute<int>("padding", node, style, shared.mNumericConstants, 0, 2147483647);
    attributes.templateName = RequiredText("template-comp", node, style, name, shared);
    // A negative number becomes 0 and a fraction is cut off, so 3.7 gives three entries.
    attributes.initialCount = static_cast<std::size_t>(std::max(
        0.0f, XMLUtils::GetAttribute<float>("initial-nb-elem", node, style, shared.mNumericConstants, 0.0f, 1.0e9f)));
    // Any text other than "grid" means a vertical list; unlike the enumerated attributes of Flex,
    // an unknown text does not throw.
    attributes.display = XMLUtils::GetAttributeString(shared, "display", node, style, "vertical") == "grid" ? 1 : 0;
    // The section is optional, but a "connect" inside it needs all four texts. The src and dest
    // names are those of the template's parts, without the index that Connect puts in front.
    if (Node* signals = node->first_node("signals")) {
        DeclarativeUI::UIBuilderUtils::ForEachChildNode(signals, shared, "connect", [&](Node* connect) {
            DynaListAttributes::Connection c;
            c.src = RequiredText("src", connect, nullptr, "connect", shared);
            c.signal = RequiredText("signal", connect, nullptr, "connect", shared);
            c.dest = RequiredText("dest", connect, nullptr, "connect", shared);
            c.slot = RequiredText("slot", connect, nullptr, "connect", shared);
            attributes.connections.push_back(std::move(c));
        }, 0);
    }
    return attributes;
}

std::unique_ptr<DynaList> DynaList::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                           DeclarativeUI::SShared& shared)
{
    return std::make_unique<DynaList>(name, GetDynaListAttributes(node, name, shared));
}

// Returning true tells the caller that the slot was registered here; other names go on to
// SmartComponent. The callbacks capture this, so they must not be called after the list is gone.
bool DynaList::RegisterSlotImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "Resize")
        RegisterSlot(name, e_void_int, std::function<void(int)>([this](int count) { Resize(count); }));
    else if (name == "EmplaceBack")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { AddItem(); }));
    else if (name == "DeleteBack")
        RegisterSlot(name, e_void_void, std::function<void()>([this] { DeleteBack(); }));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

void DynaList::UpdateAfterChildrenLoading()
{
    // The base step follows the existing children first; the entries made by Resize below are then
    // added to a list that is already set up.
    Flex::UpdateAfterChildrenLoading();
    mTemplate = FindChild(templateName, false);
    if (mTemplate == nullptr)
        throw Ondrel::CException(getName().toStdString() + ": can't find template_comp '" + templateName +
                                     "'. Must be a direct child of " + getName().toStdString() + ".",
                                 __FILE__, __LINE__);
    // Hidden rather than removed, because it has to stay alive as the source of later copies and
    // for its width, which is the cell width of the grid.
    mTemplate->setVisible(false);
    // Limited to the largest int, so that the conversion cannot produce a negative count, which
    // Resize would refuse.
    Resize(static_cast<int>(std::min<std::size_t>(initialCount, std::numeric_limits<int>::max())));
}

void DynaList::LayoutChildren()
{
    Relayout(0);
    UpdateDrawableBounds();
    Raise(BuiltInSignal::HeightChanged, getHeight());
    Raise(BuiltInSignal::WidthChanged, getWidth());
}

void DynaList::onSmartComponentResized(SmartComponent* child)
{
    // Relayout changes sizes itself, so notifications that arrive during it are dropped. A child
    // that is not an entry, such as the template, causes no layout either.
    if (child == nullptr || mRelayoutInProgress)
        return;
    const auto found = std::find(mEntries.begin(), mEntries.end(), child);
    // Entries before the resized one keep their places, so the work starts at its index.
    if (found != mEntries.end())
        Relayout(static_cast<int>(found - mEntries.begin()));
}

// The list must not be empty. The pointer leaves mEntries and the listener is removed before the
// component is given up, so nothing reached from RemoveSmartChild can find a dying entry in the
// list.
void DynaList::RemoveLast()
{
    SmartComponent* last = mEntries.back();
    mEntries.pop_back();
    last->RemoveListener(this);
    RemoveSmartChild(last);
}

void DynaList::DeleteBack()
{
    if (!mEntries.empty())
        RemoveLast();
    // Starts at the new last entry: with two left this is Relayout(1). An emptied list gives 0
    // instead of -1, and Relayout(0) then shrinks the list to its padding.
    Relayout(std::max(static_cast<int>(mEntries.size()) - 1, 0));
}

void DynaList::Resize(int count)
{
    if (count < 0) {
        // A negative count would wrap to a huge size; the list stays as it is.
        OLOG("gui", CLog::kError, "DynaList ", getName().toStdString(), ": Resize called with a negative count ",
             count);
        return;
    }
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted < mEntries.size()) {
        // Shrinking lays out once at the end, while growing does it per entry inside AddItem. An
        // unchanged count does neither.
        while (mEntries.size() > wanted)
            RemoveLast();
        Relayout(std::max(static_cast<int>(mEntries.size()) - 1, 0));
    } else {
        mEntries.reserve(wanted);
        while (mEntries.size() < wanted)
            AddItem();
    }
}

void DynaList::AddItem()
{
    if (mTemplate == nullptr)
        return;
    // The index is taken before the entry is appended, so the first copy of a template "Row" is
    // named "0Row" and the fourth "3Row".
    const int index = static_cast<int>(mEntries.size());
    const std::string suffix = std::to_string(index);
    std::unique_ptr<SmartComponent> made = CloneComponent(*mTemplate, suffix);
    SmartComponent* entry = made.get();
    // A new juce component starts hidden and addChildComponent leaves it so; CloneComponent sets
    // the visibility of the children but not that of the part it returns.
    entry->setVisible(true);
    addChildComponent(entry);
    mEntries.push_back(entry);
    entry->AddListener(this);
    // Ownership passes to the smart children here; the plain pointer kept in mEntries stays valid
    // until RemoveSmartChild.
    AddSmartChild(std::move(made));
    entry->UpdateAfterChildrenLoading();
    entry->SetContext(GetContext());
    Connect(*entry, suffix);
    // Appending does not move earlier entries in a grid, so only the new one needs a place.
    Relayout(index);
}

void DynaList::Connect(SmartComponent& entry, const std::string& suffix)
{
    const std::string name = getName().toStdString();
    // The entry itself can be an end of a connection as well as any part below it. CloneComponent
    // gives each copied part the same prefix, so for entry 2 a src of "Knob" is looked up as
    // "2Knob" and cannot match a part of another entry.
    const auto find = [&entry](const std::string& partName) {
        return entry.getName().toStdString() == partName ? &entry : entry.FindChild(partName, true);
    };
    for (const Connection& c : connections) {
        SmartComponent* source = find(suffix + c.src);
        if (source == nullptr)
            throw Ondrel::CException(name + ": can't find signal src " + suffix + c.src, __FILE__, __LINE__);
        SmartComponent* destination = find(suffix + c.dest);
        if (destination == nullptr)
            throw Ondrel::CException(name + ": can't find signal dest " + suffix + c.dest, __FILE__, __LINE__);
        DeclarativeUI::SignalConnector connector(*source, *destination);
        if (!connector.Connect(c.signal, c.slot))
            throw Ondrel::CException(name + ": can't connect " + c.signal + " to " + c.slot, __FILE__, __LINE__);
    }
}

// Null makes CloneComponent fall back to a plain SmartComponent.
std::unique_ptr<SmartComponent> DynaList::CreateItemComponent(SmartComponent*, const std::string&)
{
    return nullptr;
}

// Copies a part with everything below it, using one suffix for the whole tree. The first matching
// type wins, so a class derived from one in the chain must be tested before its base. For the same
// reason a Flex of a derived kind is copied as a plain Flex and never reaches CreateItemComponent.
std::unique_ptr<SmartComponent> DynaList::CloneComponent(SmartComponent& part, const std::string& suffix)
{
    const std::string name = suffix + part.getName().toStdString();
    std::unique_ptr<SmartComponent> copy;
    if (auto* button = dynamic_cast<Button*>(&part))
        copy = std::make_unique<Button>(name, button->IsBistable() ? 1 : 0);
    else if (auto* shadower = dynamic_cast<Shadower*>(&part))
        copy = Shadower::CloneSettings(*shadower, name);
    else if (dynamic_cast<ProgressBar*>(&part) != nullptr)
        copy = std::make_unique<ProgressBar>(name);
    else if (auto* spinner = dynamic_cast<Spinner*>(&part))
        copy = std::make_unique<Spinner>(name, Spinner::ValueOfStep(spinner->GetStep()));
    else if (dynamic_cast<DeclarativeUI::SmartComponentMouseGroup*>(&part) != nullptr)
        copy = std::make_unique<DeclarativeUI::SmartComponentMouseGroup>(name);
    else if (dynamic_cast<Flex*>(&part) != nullptr)
        copy = std::make_unique<Flex>(name);
    else if (!(copy = CreateItemComponent(&part, name)))
        copy = std::make_unique<SmartComponent>(name);
    copy->setBounds(part.getBounds());
    AttributesMap::CopyValues(*copy, part);
    for (const auto& drawable : part.GetExtraDrawables())
        copy->AddExtraDrawable(DeclarativeUI::CopyDrawable(drawable.get()));
    for (const SmartChildEntry& entry : part.GetSmartChildren()) {
        std::unique_ptr<SmartComponent> child = CloneComponent(*entry.child, suffix);
        SmartComponent* added = child.get();
        copy->addChildComponent(added);
        // Each copied child takes the visibility of its original, since addChildComponent does not
        // show it.
        added->setVisible(entry.child->isVisible());
        copy->AddSmartChild(std::move(child));
        added->UpdateAfterChildrenLoading();
        added->SetContext(GetContext());
    }
    // A Flex ignores layout requests until InitAfterAllGUILoaded has run, so a copied one gets
    // that call here, once its children are in place.
    if (auto* flex = dynamic_cast<Flex*>(copy.get())) {
        DeclarativeUI::SShared empty;
        flex->InitAfterAllGUILoaded(empty);
    }
    return copy;
}

// Parameter from is the first entry whose place may have changed. It matters for the grid; a
// column is summed and laid out as a whole.
void DynaList::Relayout(int from)
{
    const float scale = GetScale();
    const int pad = static_cast<int>(scale * static_cast<float>(padding));
    // An empty list still keeps one padding as its height.
    if (from == 0 && mEntries.empty()) {
        setSize(getWidth(), pad);
        return;
    }
    if (mRelayoutInProgress || from >= static_cast<int>(mEntries.size()))
        return;
    const juce::ScopedValueSetter<bool> guard(mRelayoutInProgress, true);
    if (display == 1) {
        // Columns are as wide as the template, whatever the width of the single entry.
        const int w = mTemplate != nullptr ? mTemplate->getWidth() : 0;
        int x = pad;
        int y = pad;
        // Continues in the row of the previous entry, one cell to its right.
        if (from > 0) {
            const SmartComponent* p = mEntries[static_cast<std::size_t>(from - 1)];
            y = p->getY();
            x = p->getX() + w + pad;
        }
        for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < mEntries.size(); ++i) {
            // With width 200, cells of 60 and padding 10, x runs 10, 80, 150; the third entry
            // would end at 210, so it starts a new row at x 10. The new row lies below the
            // previous entry, at 50 if that one is at y 10 and 30 high. The first entry never
            // wraps, even when the list is too narrow for it.
            if (i > 0 && getWidth() < x + w) {
                const SmartComponent* p = mEntries[i - 1];
                y = p->getY() + pad + p->getHeight();
                x = pad;
            }
            SmartComponent* e = mEntries[i];
            // A hidden entry takes no cell: x stays where it is for the next one.
            if (!e->isVisible())
                continue;
            if (e->getPosition() != juce::Point<int>(x, y))
                e->setTopLeftPosition(x, y);
            x = e->getX() + w + pad;
        }
        const SmartComponent* last = mEntries.back();
        setSize(getWidth(), std::max(1, pad + last->getY() + last->getHeight()));
    } else {
        // Two visible entries of height 20 with padding 10 give 10 + 30 + 30 = 70.
        int total = pad;
        for (const SmartComponent* e : mEntries)
            if (e->isVisible())
                total += pad + e->getHeight();
        setSize(getWidth(), std::max(1, total));
        // The base does the placing, and does nothing yet if the list has not been through
        // InitAfterAllGUILoaded; the size set above stands either way.
        PerformLayout();
    }
}

} // namespace Ondrel::JuceOndrelLib
