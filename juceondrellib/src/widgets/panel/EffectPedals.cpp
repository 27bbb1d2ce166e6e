/*
 * Shows a pedal board as pictures: one board, the effects in their slots and the cables between
 * the parts that are switched on. Once the children are loaded, the cables are built a single time
 * and kept, so a parameter change only hides, shows and moves components. UpdateViewFromModel
 * reads the parameters, places the effects and collects the active nodes in mActiveNodes, from
 * which ShowCables picks the cables. Node 0 is the input board and slot s is node s + 1; the cable
 * lists and their pictures rely on that numbering.
 */
#include "widgets/panel/EffectPedals.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/panel/SlotParameters.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

// Far more pictures than any board has: a hostile file cannot make us build millions of cables.
constexpr int kMaxSlots = 64;
// SetImagePath and GetImageSize must use the same key, so that the size read is that of the
// picture just set.
constexpr const char* kPicture = "bg-image";

// The match is case-sensitive: "Pedal" is found in "Pedal 1" but not in "pedal 1".
bool NameContains(const SmartComponent& c, const char* part)
{
    return c.getName().contains(part);
}

// Entry i names picture i + 1: prefix "link" and count 3 give link1.png, link2.png, link3.png. An
// empty prefix or a count below 1 gives an empty list, which PictureAt reports when it is asked
// for an entry.
std::vector<std::string> NumberedPictures(const std::string& prefix, int count)
{
    std::vector<std::string> pictures;
    if (prefix.empty())
        return pictures;
    for (int k = 1; k <= count; ++k)
        pictures.push_back(prefix + std::to_string(k) + ".png");
    return pictures;
}

// An empty prefix stays empty, so an attribute that was left out does not turn into a bare file
// name such as "1.png".
std::string Suffixed(const std::string& prefix, const char* suffix)
{
    return prefix.empty() ? std::string() : prefix + suffix;
}

} // namespace

// mSlotFraction starts as the slot width in pixels and becomes a fraction of the width in
// UpdateAfterChildrenLoading. Every id but the output switch is a node: 6 ids make 5 nodes, the
// input board and 4 slots. The check for 3 ids guarantees at least two nodes.
EffectPedals::EffectPedals(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           const std::vector<DeclarativeUI::ParamId>& ids, int slotWidth, Pictures pictures)
    : SmartComponent(name), IViewControlled(generator, ids, this), mSlotFraction(static_cast<float>(slotWidth)),
      mNodeCount(static_cast<int>(ids.size()) - 1), mPictures(std::move(pictures))
{
    if (ids.size() < 3)
        throw Ondrel::CException("EffectPedals " + name +
                                     ": needs an output switch, an input switch and at least one slot parameter",
                                 __FILE__, __LINE__);
}

EffectPedals::~EffectPedals() = default;

std::unique_ptr<EffectPedals> EffectPedals::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    std::vector<DeclarativeUI::ParamId> ids = parameters.paramIds;
    if (ids.empty() && parameters.paramId != DeclarativeUI::kNoParamId)
        ids.push_back(parameters.paramId);
    // This count only sets how many pictures are listed, while the nodes come from the parameter
    // ids. To cover 5 nodes it has to be at least 5, the input board included.
    const int slots = XMLUtils::GetRequiredAttribute<int>("nb-slots", node, style, {}, kMaxSlots, {});
    const int slotWidth =
        XMLUtils::GetRequiredAttribute<int>("slot-width", node, style, shared.mNumericConstants, 1 << 20, {});
    const auto text = [&](const char* attribute) {
        return XMLUtils::GetAttributeString(shared, attribute, node, style, {});
    };
    Pictures pictures;
    pictures.in = Suffixed(text("cable-in-img-path"), "1.png");
    pictures.out = NumberedPictures(text("cable-out-img-path"), slots);
    pictures.directOut = NumberedPictures(text("cable-direct-out-img-path"), slots);
    // Link pictures go by distance between nodes, and among n nodes the longest distance is n - 1,
    // hence one picture fewer.
    pictures.link = NumberedPictures(text("cable-link-img-path"), slots - 1);
    pictures.noStomp = Suffixed(text("cable-nostomp-img-path"), ".png");
    pictures.noStompDirect = Suffixed(text("cable-nostomp-direct-img-path"), ".png");
    return std::make_unique<EffectPedals>(name, shared.mGenerator, ids, slotWidth, std::move(pictures));
}

// The view is refreshed on parameter changes and layouts, so the same message would otherwise fill
// the log. The whole text is the key: another index in it is logged as a new message.
void EffectPedals::LogOnce(const std::string& text)
{
    if (mLogged.insert(text).second)
        OLOG("gui", CLog::kError, getName().toStdString(), ": ", text);
}

// An index outside the list yields an empty path and one log entry instead of a read out of
// bounds.
std::string EffectPedals::PictureAt(const std::vector<std::string>& list, int index, const char* what)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        return list[static_cast<std::size_t>(index)];
    LogOnce(std::string("no ") + what + " picture for index " + std::to_string(index));
    return {};
}

// Builds one cable from its picture, and place turns the picture's own size into bounds. When the
// picture cannot be set or measured the result is null, which callers store as it is so that later
// entries keep their index. The child list takes ownership, and the returned pointer is only
// borrowed.
SmartComponent* EffectPedals::MakeCable(const std::string& name, const std::string& picture, const char* missingText,
                                        bool atBack, const std::function<juce::Rectangle<int>(int, int)>& place)
{
    auto cable = std::make_unique<SmartComponent>(name);
    int w = 0;
    int h = 0;
    if (!cable->SetImagePath(kPicture, picture) || !cable->GetImageSize(kPicture, w, h)) {
        OLOG("gui", CLog::kError, missingText, picture);
        return nullptr;
    }
    cable->setBounds(place(w, h));
    SmartComponent* added = AddSmartChild(std::move(cable));
    addAndMakeVisible(added);
    if (atBack)
        added->toBack();
    return added;
}

// Meant to run once, with the final width already set: it appends to the child lists and converts
// mSlotFraction in place. The children are sorted before the cables are added, so no cable can end
// up among boards or effects.
void EffectPedals::UpdateAfterChildrenLoading()
{
    for (const SmartChildEntry& entry : GetSmartChildren()) {
        SmartComponent& child = *entry.child;
        // Hidden until UpdateViewFromModel chooses what to show. Being always on top keeps boards
        // and effects above the cables added later.
        child.setVisible(false);
        child.setAlwaysOnTop(true);
        // "Pedal" is tested first, so a name with both words counts as a board. The loading order
        // within each list matters, since parameter items are used as indexes into it.
        if (NameContains(child, "Pedal"))
            mBoards.push_back(&child);
        else if (NameContains(child, "Effect"))
            mEffects.push_back(&child);
    }
    const int W = getWidth();
    // A slot width of 200 in a component 1000 wide becomes 0.2, so after a resize to 1500 a slot
    // takes 300. A width of 0 gives 0 instead of a division by zero.
    mSlotFraction = W > 0 ? mSlotFraction / static_cast<float>(W) : 0.0f;
    // h is the slot width back in pixels; the vertical offsets of the cables are fractions of it
    // too.
    const int h = static_cast<int>(mSlotFraction * static_cast<float>(W));
    // The last node has no onward link, hence one row fewer. All lists are sized before the early
    // return below, so ShowCables finds null cables or empty rows when there is no board.
    mLinkCables.assign(static_cast<std::size_t>(std::max(mNodeCount - 1, 0)), {});
    mInCables.assign(static_cast<std::size_t>(mNodeCount), nullptr);
    mOutCables.assign(static_cast<std::size_t>(mNodeCount), nullptr);
    mDirectOutCables.assign(static_cast<std::size_t>(mNodeCount), nullptr);
    if (mBoards.empty()) {
        OLOG("init", CLog::kError, "The list of pedals is empty ");
        return;
    }
    // The first board's bounds anchor the in, link and out cables, whichever board is shown later.
    const juce::Rectangle<int> P = mBoards.front()->getBounds();
    const auto fractionX = [this, W](float k) { return static_cast<int>(mSlotFraction * k * static_cast<float>(W)); };
    for (int k = 0; k < mNodeCount; ++k) {
        const std::string node = std::to_string(k);
        const auto kf = static_cast<float>(k);
        // The bottom edge is fixed at h / 6 below the board's top, and a taller picture grows
        // upwards. With the board at y 100, h 200 and a picture 50 high, y is 100 + 33 - 50 = 83.
        mInCables[static_cast<std::size_t>(k)] =
            MakeCable("In Cable " + node, mPictures.in, "There is no background image for the IN cable ", false,
                      [&](int w, int ph) { return juce::Rectangle<int>(fractionX(kf), P.getY() + h / 6 - ph, w, ph); });
        // Row k, entry j - k - 1 holds the link from node k to node j. A link from 1 to 3 is row
        // 1, entry 1, and uses the second link picture, as does any other link that skips one
        // node.
        for (int j = k + 1; j < mNodeCount; ++j) {
            const int linkX = static_cast<int>(mSlotFraction * kf * static_cast<float>(W) +
                                               static_cast<float>(P.getX() + P.getWidth() - h / 2));
            mLinkCables[static_cast<std::size_t>(k)].push_back(
                MakeCable("Link Cable " + node + " to " + std::to_string(j), PictureAt(mPictures.link, j - k - 1, "link"),
                          "There is no background image for the link cable ", false,
                          [&](int w, int ph) { return juce::Rectangle<int>(linkX, P.getY() - h / 4, w, ph); }));
        }
        // Every out cable starts at the same spot by the board's right edge; only the picture,
        // chosen by node, differs.
        const auto outPlace = [&](int w, int ph) {
            return juce::Rectangle<int>(P.getX() + P.getWidth() - h / 2, P.getY() - h / 3 - 12, w + 20, ph + 10);
        };
        mOutCables[static_cast<std::size_t>(k)] =
            MakeCable("Out Cable " + node, PictureAt(mPictures.out, k, "out cable"),
                      "There is no background image for the out cable ", false, outPlace);
        mDirectOutCables[static_cast<std::size_t>(k)] =
            MakeCable("Out Cable " + node, PictureAt(mPictures.directOut, k, "direct out cable"),
                      "There is no background image for the direct out cable ", true, outPlace);
    }
    const float Wf = static_cast<float>(W);
    // The two cables for a board with nothing switched on are placed from the slot width alone.
    // With width 1000 and fraction 0.2 this one lands at x = 66 + 400 + 128 = 594 and y = 80 + 8 =
    // 88.
    mNoStompCable = MakeCable("No Stomp Cable", mPictures.noStomp, "There is no background image for the no stomp cable ",
                              true, [&](int w, int ph) {
                                  return juce::Rectangle<int>(static_cast<int>(static_cast<float>(h / 3) +
                                                                               2.0f * Wf * mSlotFraction) + 128,
                                                              2 * h / 5 + 8, w + 20, ph + 10);
                              });
    mNoStompDirectCable =
        MakeCable("No Stomp Direct Cable", mPictures.noStompDirect,
                  "There is no background image for the no stomp direct cable ", true, [&](int w, int ph) {
                      return juce::Rectangle<int>(static_cast<int>(2.0f * Wf * mSlotFraction + 30.0f) + 128,
                                                  2 * h / 5 + 8, w + 20, ph + 10);
                  });
}

// Effect places depend on the width, so they are worked out again after the base has done its
// layout. Both lists are empty until the children are loaded, which keeps an earlier layout from
// refreshing the view.
void EffectPedals::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mBoards.empty() && !mEffects.empty())
        UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

int EffectPedals::ItemAt(int position)
{
    return SlotParameters::ItemIndexAt(*this, position);
}

// Leaves out the cables that could not be built, so callers need no null check. ShowCables hides
// what this returns, so a new kind of cable must be added here or it would stay visible.
std::vector<SmartComponent*> EffectPedals::GetCables() const
{
    std::vector<SmartComponent*> cables;
    const auto add = [&cables](SmartComponent* c) {
        if (c != nullptr)
            cables.push_back(c);
    };
    for (const auto* list : {&mInCables, &mOutCables, &mDirectOutCables})
        for (SmartComponent* c : *list)
            add(c);
    for (const auto& row : mLinkCables)
        for (SmartComponent* c : row)
            add(c);
    add(mNoStompCable);
    add(mNoStompDirectCable);
    return cables;
}

void EffectPedals::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    // The result is negative for the two switches, which come before the slots, and the duplicate
    // check is then skipped.
    const int changed = SlotParameters::PositionOf(*this, id) - kFirstSlot;
    if (changed >= 0) {
        const int item = SlotItem(changed);
        // Each effect exists as one component and cannot stand in two slots, so the latest choice
        // wins and the other slot is set to 0, the empty item. If slots 3, 1, 2 change to 3, 1, 3
        // through the last one, they become 0, 1, 3.
        for (int slot = 0; slot < SlotCount(); ++slot)
            if (slot != changed && SlotItem(slot) == item)
                SlotParameters::SetItemSilently(*this, kFirstSlot + slot, 0);
    }
    for (SmartComponent* board : mBoards)
        board->setVisible(false);
    const int boardIndex = ItemAt(kInputSwitch);
    if (boardIndex >= 0 && boardIndex < static_cast<int>(mBoards.size()))
        mBoards[static_cast<std::size_t>(boardIndex)]->setVisible(true);
    else if (!mBoards.empty())
        LogOnce("no board child for input item " + std::to_string(boardIndex));
    for (SmartComponent* effect : mEffects)
        effect->setVisible(false);
    const float W = static_cast<float>(getWidth());
    for (int slot = 0; slot < SlotCount(); ++slot) {
        // The item is a direct index into mEffects, 0 included, so the first effect child belongs
        // to the empty item.
        const int item = SlotItem(slot);
        if (item < 0 || item >= static_cast<int>(mEffects.size())) {
            LogOnce("no effect child for item " + std::to_string(item));
            continue;
        }
        SmartComponent* effect = mEffects[static_cast<std::size_t>(item)];
        // The board takes the first slot width, so slot 0 starts one width in. With width 1000 and
        // fraction 0.2, slot 1 gets x = 400 + 10 = 410; y is left alone.
        effect->setTopLeftPosition(static_cast<int>(static_cast<float>(slot + 1) * mSlotFraction * W) + 10,
                                   effect->getY());
        effect->setVisible(true);
    }
    // Nodes are added in ascending order, which ShowCables needs for its distances. Input item 1
    // with slot items 0, 5, 0, 2 gives nodes 0, 2, 4.
    mActiveNodes.clear();
    if (ItemAt(kInputSwitch) != 0)
        mActiveNodes.push_back(0);
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (SlotItem(slot) != 0)
            mActiveNodes.push_back(slot + 1);
    ShowCables(ItemAt(kOutputSwitch) == 0);
    repaint();
}

// For nodes 0, 2, 4 this shows in cable 0, the links 0 to 2 and 2 to 4, and out cable 4. All
// cables are hidden first, so nothing remains from the previous state.
void EffectPedals::ShowCables(bool directOutput)
{
    for (SmartComponent* cable : GetCables())
        cable->setVisible(false);
    const auto show = [](SmartComponent* cable) {
        if (cable != nullptr)
            cable->setVisible(true);
    };
    // With no active node a single bypass cable replaces the in, link and out cables.
    if (mActiveNodes.empty()) {
        SmartComponent* bypass = directOutput ? mNoStompDirectCable : mNoStompCable;
        show(bypass);
        if (bypass != nullptr)
            bypass->toBack();
        return;
    }
    // Gives null past the end of a list, and show ignores null, so a cable that was not built
    // leaves a gap in the drawing and nothing more.
    const auto at = [](const std::vector<SmartComponent*>& list, int k) {
        return k < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(k)] : nullptr;
    };
    show(at(mInCables, mActiveNodes.front()));
    for (std::size_t n = 0; n + 1 < mActiveNodes.size(); ++n) {
        const int from = mActiveNodes[n];
        const int to = mActiveNodes[n + 1];
        // Nodes ascend strictly, so to - from - 1 is never negative; neighbours give entry 0.
        if (from < static_cast<int>(mLinkCables.size()))
            show(at(mLinkCables[static_cast<std::size_t>(from)], to - from - 1));
    }
    show(at(directOutput ? mDirectOutCables : mOutCables, mActiveNodes.back()));
}

} // namespace Ondrel::JuceOndrelLib
