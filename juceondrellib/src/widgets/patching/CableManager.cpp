// The patch bay's construction, jack binding, layout, cable placement and timer.
#include "widgets/patching/CableManager.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/patching/CableInput.h"
#include "widgets/patching/CableOutput.h"
#include "widgets/patching/CableRope.h"
#include "widgets/patching/CableStyle.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;
using DeclarativeUI::SmartComponent;

namespace {

// Built from pointer and length, so the attribute's text needs no terminating null.
std::string AttributeText(const rapidxml::xml_attribute<char>* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

// Looks at the node alone, without a style to fall back on, and throws when the attribute is
// absent. std::stoi also throws on text that doesn't start with a number, whereas a jack's indexes
// read such text as 0.
int RequiredInteger(const rapidxml::xml_node<char>* node, const char* name)
{
    const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, "");
    return std::stoi(AttributeText(attribute));
}

// An absent attribute leaves the field at the default it already has. The text is parsed as a
// float and then widened, so "0.1" is stored as about 0.1000000015 and not as the nearest double.
void ReadNumber(const rapidxml::xml_node<char>* node, const char* name, double& field)
{
    if (const auto* attribute = XMLUtils::GetAttribute(name, node, nullptr))
        field = static_cast<double>(std::stof(AttributeText(attribute)));
}

// "2_0_1" gives {2, 0, 1} and empty text gives an empty list. An empty token in the middle, as in
// "1__2", makes std::stoi throw.
std::vector<int> SplitOrder(const std::string& displayOrder)
{
    std::vector<int> tokens;
    std::stringstream stream(displayOrder);
    std::string token;
    while (std::getline(stream, token, '_'))
        tokens.push_back(std::stoi(token));
    return tokens;
}

// The parameter list: "multi-param" or "multiple_params" children, else the
// "param" text, which may name several parameters separated by commas.
std::vector<ParamId> ReadParamIds(rapidxml::xml_node<char>* node, const std::string& name,
                                  DeclarativeUI::SShared& shared)
{
    namespace PA = DeclarativeUI::ParametersAttributes;
    // Ids found by the attribute reader win; the text of "param" is split by hand only when that
    // list is empty.
    const PA::SParameterAttribute attribute = PA::ReadParameterAttributes(node, name, shared, "param");
    if (!attribute.paramIds.empty())
        return attribute.paramIds;
    std::vector<ParamId> ids;
    const auto* param = node->first_attribute("param");
    if (param == nullptr)
        return ids;
    // Constants are replaced before the split, so a single constant may expand to several names
    // separated by commas.
    std::stringstream stream(shared.ReplaceConstants(AttributeText(param)));
    std::string entry;
    while (std::getline(stream, entry, ',')) {
        // Trims spaces on both sides: "A, B" gives "A" and "B". An entry of nothing but spaces is
        // skipped and so doesn't count towards the number compared with nb-inputs.
        const size_t first = entry.find_first_not_of(' ');
        const size_t last = entry.find_last_not_of(' ');
        if (first == std::string::npos)
            continue;
        bool internal = false;
        ids.push_back(static_cast<ParamId>(PA::FindParamId(name, shared, entry.substr(first, last - first + 1), internal)));
    }
    return ids;
}

} // namespace

// The parameter list starts empty and is supplied by Init in ReadAttributes. The ropes receive the
// address of mPhysics, so attributes read later reach them too; mPhysics is declared before the
// ropes and therefore outlives them. The current cable exists from here on, which is why other
// methods use it without a null test.
CableManager::CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, {}, this), mGenerator(generator)
{
    // Qualified because the constructor's parameter has the same name as the listener's field.
    ISmartComponentListener::name = name + "_Listener";
    mCurrentCable = std::make_unique<CableRope>("Current Cable", &mPhysics, 0.0, 0.0, 0.0, 0.0);
    addChildComponent(mCurrentCable->GetStyle());
}

CableManager::~CableManager()
{
    // Set before anything else: WakeUp returns early while this is true, so a call arriving during
    // teardown can't restart the timer.
    mTearingDown = true;
    stopTimer();
    // A gesture that cannot finish still closes the undo step it opened.
    EndTransaction();
    ReleaseJacks();
}

// Takes this manager off its jacks' listener lists, so that they don't call a destroyed object.
// Slots can be null, for example when binding threw partway, hence the tests.
void CableManager::ReleaseJacks()
{
    for (CableInput* jack : mInputs)
        if (jack != nullptr)
            jack->RemoveListener(this);
    for (CableOutput* jack : mOutputs)
        if (jack != nullptr)
            jack->RemoveListener(this);
}

std::unique_ptr<CableManager> CableManager::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                   DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const std::vector<ParamId> ids = ReadParamIds(node, name, shared);
    // The constructor is private, so std::make_unique can't reach it. The pointer owns the manager
    // before ReadAttributes runs, and a throw there destroys it cleanly through the destructor.
    std::unique_ptr<CableManager> manager(new CableManager(name, shared.mGenerator));
    manager->ReadAttributes(node, style, ids, shared);
    return manager;
}

void CableManager::ReadAttributes(rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                                  const std::vector<ParamId>& ids, DeclarativeUI::SShared&)
{
    mInputCount = RequiredInteger(node, "nb-inputs");
    mOutputCount = RequiredInteger(node, "nb-outputs");
    mNoneIndex = RequiredInteger(node, "none-index");
    // With no gesture begun yet, the drag source is "no connection".
    mDragSourceIndex = mNoneIndex;
    ReadNumber(node, "gravity", mPhysics.gravity);
    ReadNumber(node, "spring_damping", mPhysics.springDamping);
    ReadNumber(node, "air_damping", mPhysics.airDamping);
    ReadNumber(node, "spring_strength", mPhysics.springStrength);
    ReadNumber(node, "delta_time", mPhysics.deltaTime);
    ReadNumber(node, "mass", mPhysics.mass);
    if (const auto* finger = XMLUtils::GetAttribute("finger_active", node, nullptr))
        mPhysics.fingerActive = xml_tools::GetBoolAttributeValue(AttributeText(finger), getName().toStdString(), "finger_active");
    ReadNumber(node, "finger_strength", mPhysics.fingerStrength);
    ReadNumber(node, "finger_size", mPhysics.fingerSize);
    ReadNumber(node, "cable_tension", mPhysics.cableTension);

    // One parameter per input is required, because mParamIds, mInputs and mCables share the same
    // index. With nb-inputs 4 and three ids this throws.
    if (static_cast<int>(ids.size()) != mInputCount)
        throw Ondrel::CException("Cable Manager - The number of cable inputs does not match the number of parameters",
                                 __FILE__, __LINE__);
    mParamIds = ids;
    // The parameters have to be in place before the submenus are read: AddInputSubMenu and
    // AddOutputSubMenu check their tokens against mParamIds and ItemCount(0).
    Init(ids);
    for (const ParamId id : mParamIds)
        CheckParameterIsDiscrete(id);

    // Submenus keep their document order within each kind, and the menu slots count items in that
    // order. One lacking a title or an order, on both child and style, is skipped without an
    // error, which shifts the numbers of those after it.
    for (const char* kind : {"input-submenu", "output-submenu"}) {
        const bool input = std::string_view(kind) == "input-submenu";
        for (auto* child = node->first_node(kind); child != nullptr; child = child->next_sibling(kind)) {
            const auto* title = XMLUtils::GetAttribute("title", child, style);
            const auto* order = XMLUtils::GetAttribute("display-order", child, style);
            if (title == nullptr || order == nullptr)
                continue;
            if (input)
                AddInputSubMenu(AttributeText(title), AttributeText(order));
            else
                AddOutputSubMenu(AttributeText(title), AttributeText(order));
        }
    }
}

// The slot functions hold references to the manager's submenu vectors, not copies, so they act on
// submenus whenever those were added, and they must not be called after the manager is gone. Names
// not handled here go to the base class.
bool CableManager::RegisterSlotImpl(const std::string& name)
{
    using IntInt = std::function<void(int, int)>;
    // Item number counts through all items of all submenus in order.
    const auto itemSetter = [](std::vector<SubMenu>& menus) {
        // With submenus of 3 and 4 items, item 5 becomes 5 - 3 = 2, the third item of the second
        // submenu. Item 7 runs past both and changes nothing; negative numbers are ignored.
        return IntInt([&menus](int item, int enabled) {
            if (item < 0)
                return;
            for (SubMenu& menu : menus) {
                if (item < static_cast<int>(menu.items.size())) {
                    menu.items[static_cast<size_t>(item)].enabled = enabled != 0;
                    return;
                }
                item -= static_cast<int>(menu.items.size());
            }
        });
    };
    const auto menuSetter = [](std::vector<SubMenu>& menus) {
        return IntInt([&menus](int index, int enabled) {
            if (index >= 0 && index < static_cast<int>(menus.size()))
                menus[static_cast<size_t>(index)].enabled = enabled != 0;
        });
    };
    if (name == "SetInputMenuItemEnabled")
        RegisterSlot(name, DeclarativeUI::e_void_int_int, itemSetter(mInputSubMenus));
    else if (name == "SetInputSubMenuEnabled")
        RegisterSlot(name, DeclarativeUI::e_void_int_int, menuSetter(mInputSubMenus));
    else if (name == "SetOutputMenuItemEnabled")
        RegisterSlot(name, DeclarativeUI::e_void_int_int, itemSetter(mOutputSubMenus));
    else if (name == "SetOutputSubMenuEnabled")
        RegisterSlot(name, DeclarativeUI::e_void_int_int, menuSetter(mOutputSubMenus));
    else
        return SmartComponent::RegisterSlotImpl(name);
    return true;
}

// Tokens are positions in mParamIds, that is, inputs. With four parameters "0_3" is accepted and
// "0_4" throws.
void CableManager::AddInputSubMenu(const std::string& title, const std::string& displayOrder)
{
    const std::vector<int> tokens = SplitOrder(displayOrder);
    const std::string prefix = "display-order " + displayOrder + " attribute on component " + getName().toStdString();
    if (static_cast<int>(tokens.size()) > ItemCount(0))
        throw Ondrel::CException(prefix + " not well formed (idxVstX_idxVstY_...)", "AddInputSubMenu", __LINE__);
    SubMenu menu{title, {}, true};
    for (const int token : tokens) {
        if (token < 0 || token >= static_cast<int>(mParamIds.size()))
            throw Ondrel::CException(prefix + " out of order for indexParam " + std::to_string(token),
                                     "AddInputSubMenu", __LINE__);
        menu.items.push_back({token, true});
    }
    // Added only after every token has passed, so a throw leaves the submenu list as it was.
    mInputSubMenus.push_back(std::move(menu));
}

// Tokens here are item indexes of the first parameter, whose item list stands for all inputs,
// whereas AddInputSubMenu takes positions of parameters.
void CableManager::AddOutputSubMenu(const std::string& title, const std::string& displayOrder)
{
    const std::vector<int> tokens = SplitOrder(displayOrder);
    const std::string prefix = "display-order " + displayOrder + " attribute on component " + getName().toStdString();
    const int itemCount = ItemCount(0);
    if (tokens.size() > mParamIds.size())
        throw Ondrel::CException(prefix + " not well formed (idxVstX_idxVstY_...)", "AddOutputSubMenu", __LINE__);
    SubMenu menu{title, {}, true};
    for (size_t position = 0; position < tokens.size(); ++position) {
        const int token = tokens[position];
        if (token < 0 || token >= itemCount)
            throw Ondrel::CException(prefix + " out of order for indexParam " + std::to_string(token),
                                     "AddOutputSubMenu", __LINE__);
        // Limits the number of tokens to the item count as well: with five parameters of three
        // items, "0_1_2_0" gets past the length test above but throws at position 3.
        if (static_cast<int>(position) >= itemCount)
            throw Ondrel::CException(prefix + " out of order for indexDisplay " + std::to_string(position),
                                     "AddOutputSubMenu", __LINE__);
        menu.items.push_back({token, true});
    }
    mOutputSubMenus.push_back(std::move(menu));
}

// --- parameters ------------------------------------------------------------------------

int CableManager::ItemCount(int input) const
{
    // Gives 0 both for an input out of range and for one without a controller, so callers need
    // just the one test.
    if (input < 0 || input >= static_cast<int>(GetEntries().size()) || !GetEntries()[static_cast<size_t>(input)].controller)
        return 0;
    return GetEntries()[static_cast<size_t>(input)].controller->GetItemCount();
}

int CableManager::GetInputIndex(int input) const
{
    const int count = ItemCount(input);
    if (count < 1)
        return 0;
    const float value = GetEntries()[static_cast<size_t>(input)].controller->GetValue();
    // Undoes SetInputIndex: with 5 items, index 3 is written as 3 / 4 = 0.75 and read back as
    // floor(3.75) = 3. The clamp is needed at the top end, where 1.0 x 5 gives 5 and has to become
    // 4.
    return std::clamp(static_cast<int>(std::floor(value * static_cast<float>(count))), 0, count - 1);
}

// An unknown input is ignored, but the index isn't clamped: callers pass 0 to count - 1.
void CableManager::SetInputIndex(int input, int index)
{
    if (input < 0 || input >= static_cast<int>(mParamIds.size()))
        return;
    const int count = ItemCount(input);
    // The test for more than one item also avoids dividing by zero.
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    SetParamIdValue(mParamIds[static_cast<size_t>(input)], true, value);
}

// The names come from the first parameter alone; BindOutputs matches the jacks' targets against
// them.
std::vector<std::string> CableManager::GetItemNames() const
{
    if (GetEntries().empty() || !GetEntries().front().controller)
        return {};
    return GetEntries().front().controller->GetItemList();
}

std::string CableManager::GetInputName(int input) const
{
    if (input < 0 || input >= static_cast<int>(GetEntries().size()) || !GetEntries()[static_cast<size_t>(input)].controller)
        return {};
    return GetEntries()[static_cast<size_t>(input)].controller->GetName();
}

// Also null before BindInputs has run, when mCables is still empty. UpdateCable relies on this to
// do nothing that early.
CableRope* CableManager::GetCable(int input) const
{
    return input >= 0 && input < static_cast<int>(mCables.size()) ? mCables[static_cast<size_t>(input)].get() : nullptr;
}

// --- binding and layout -------------------------------------------------------------------

void CableManager::UpdateAfterChildrenLoading()
{
    startTimer(kTimerMs);
    BindInputs();
    // BindInputs has just added the inputs' cables after the current one, which would put them
    // above it. Raising it again keeps the cable being carried on top; false leaves the keyboard
    // focus alone.
    mCurrentCable->GetStyle().toFront(false);
    BindOutputs();
    for (CableInput* jack : mInputs)
        if (jack != nullptr) {
            jack->SetBorderShown(false);
            jack->repaint();
        }
    for (CableOutput* jack : mOutputs)
        if (jack != nullptr) {
            jack->SetBorderShown(false);
            jack->repaint();
        }
    // Comes last because placing a cable needs both jack lists bound.
    LayoutChildren();
}

// A jack is stored under the place of its parameter in mParamIds, not under the number in its
// name: if "In 1" feeds the third parameter, it goes to slot 2. Its cable takes the same slot, so
// one input index finds parameter, jack and rope.
void CableManager::BindInputs()
{
    const std::string name = getName().toStdString();
    mInputs.assign(static_cast<size_t>(mInputCount), nullptr);
    mCables.resize(static_cast<size_t>(mInputCount));
    for (int i = 1; i <= mInputCount; ++i) {
        const std::string jackName = name + " In " + std::to_string(i);
        auto* jack = dynamic_cast<CableInput*>(FindChild(jackName, true));
        if (jack == nullptr)
            throw Ondrel::CException("Cable Manager - Cable input not found: " + jackName, __FILE__, __LINE__);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), jack->mParamId);
        if (found == mParamIds.end())
            throw Ondrel::CException("Cable Manager - Param id for cable input: " + jackName +
                                         " not found in the cable manager param list",
                                     __FILE__, __LINE__);
        const auto p = static_cast<size_t>(found - mParamIds.begin());
        mInputs[p] = jack;
        jack->AddListener(this);
        const juce::Point<int> at = jack->getPosition();
        // Both ends start on the jack, giving a rope of no length; UpdateCable sets the real end
        // points once the outputs are bound.
        mCables[p] = std::make_unique<CableRope>("Cable Input " + std::to_string(i), &mPhysics, at.x, at.y, at.x, at.y);
        addChildComponent(mCables[p]->GetStyle());
    }
}

// Files each jack under the item index of its target, so that the value from GetInputIndex can be
// used directly as an index into mOutputs. A target third in the item list goes to slot 2 and
// needs nb-outputs to be at least 3.
void CableManager::BindOutputs()
{
    const std::string name = getName().toStdString();
    const std::vector<std::string> items = GetItemNames();
    mOutputs.assign(static_cast<size_t>(mOutputCount), nullptr);
    for (int r = 1; r <= mOutputCount; ++r) {
        const std::string jackName = name + " Out " + std::to_string(r);
        auto* jack = dynamic_cast<CableOutput*>(FindChild(jackName, true));
        if (jack == nullptr)
            throw Ondrel::CException("Cable Manager - Cable output not found: " + jackName, __FILE__, __LINE__);
        const auto found = std::find(items.begin(), items.end(), jack->mTarget);
        if (found == items.end())
            throw Ondrel::CException("Cable Manager - Target : " + jack->mTarget + ", for cable ouput: " + jackName +
                                         " not found in the cable manager out target list",
                                     __FILE__, __LINE__);
        const auto index = static_cast<int>(found - items.begin());
        // Without a place in the list the jack could never be drawn from: refused.
        if (index >= mOutputCount)
            throw Ondrel::CException("Cable Manager - Target : " + jack->mTarget + ", for cable ouput: " + jackName +
                                         " is beyond nb-outputs",
                                     __FILE__, __LINE__);
        mOutputs[static_cast<size_t>(index)] = jack;
        jack->AddListener(this);
    }
}

void CableManager::LayoutChildren()
{
    // The base class runs first, because the jack's width and the centres used below depend on
    // where the layout puts the jacks.
    SmartComponent::LayoutChildren();
    // Before binding mInputs is empty and the widths are left alone. The width comes from slot 0,
    // the jack of the first parameter, which need not be the one named "In 1".
    if (!mInputs.empty() && mInputs.front() != nullptr) {
        const int width = mInputs.front()->getWidth();
        for (const auto& cable : mCables)
            if (cable)
                cable->GetStyle().SetWidth(width);
        mCurrentCable->GetStyle().SetWidth(width);
    }
    for (int input = 0; input < static_cast<int>(mInputs.size()); ++input)
        UpdateCable(input);
}

void CableManager::setVisible(bool shouldBeVisible)
{
    // Hidden during a gesture: the gesture cannot finish, its undo step is closed now.
    if (!shouldBeVisible && mDragState != Idle) {
        EndTransaction();
        SetBordersShown(true, true, false);
        mCurrentCable->GetStyle().setVisible(false);
        mDragState = Idle;
    }
    SmartComponent::setVisible(shouldBeVisible);
    // A paused timer is restarted, since a change of visibility alters what a tick has to do.
    WakeUp();
}

void CableManager::UpdateViewFromModel(ParamId id)
{
    // Runs through the whole list without stopping at a match, so an id listed for several inputs
    // updates each of their cables.
    for (int input = 0; input < static_cast<int>(mParamIds.size()); ++input)
        if (mParamIds[static_cast<size_t>(input)] == id)
            UpdateCable(input);
}

juce::Point<int> CableManager::PositionOf(const juce::Component& jack) const
{
    // Converts through the parents in between, so a jack nested inside another component is still
    // placed correctly, which its own getPosition would not do.
    return getLocalPoint(&jack, juce::Point<int>());
}

juce::Point<int> CableManager::CentreOf(const juce::Component& jack) const
{
    return PositionOf(jack) + juce::Point<int>(jack.getWidth() / 2, jack.getHeight() / 2);
}

void CableManager::UpdateCable(int input)
{
    CableRope* cable = GetCable(input);
    if (cable == nullptr)
        return;
    // Done before the visibility is decided, so that hiding a cable wakes the timer too; it pauses
    // itself again when nothing is left to move.
    WakeUp();
    const int index = GetInputIndex(input);
    CableInput* jack = mInputs[static_cast<size_t>(input)];
    // An item without an output jack has nowhere to draw from.
    CableOutput* output =
        index >= 0 && index < static_cast<int>(mOutputs.size()) ? mOutputs[static_cast<size_t>(index)] : nullptr;
    // Items up to and including the none index count as unconnected: with none index 0, item 0
    // hides the cable and item 1 may show it. Both jacks must be visible as well, or the cable
    // would hang from an empty spot.
    if (index > mNoneIndex && jack != nullptr && jack->isVisible() && output != nullptr && output->isVisible()) {
        cable->GetStyle().SetColour(output->mCableColour);
        const juce::Point<int> from = CentreOf(*jack), to = CentreOf(*output);
        cable->Reset(from.x, from.y, to.x, to.y);
        // The new points are offered to the drawing before the cable is made visible, so it
        // doesn't first appear in its former place.
        RepaintTest(*cable);
        cable->GetStyle().setVisible(true);
    } else {
        cable->GetStyle().setVisible(false);
    }
}

// Compares the particles with the points last handed to the drawing, not with those of the
// previous tick, so a slow drift adds up until it is drawn. A particle with no drawn point yet is
// measured from (0, 0).
void CableManager::RepaintTest(CableRope& rope)
{
    CableStyle& style = rope.GetStyle();
    const std::vector<CableParticle>& particles = rope.GetParticles();
    const std::vector<juce::Point<int>>& drawn = style.GetPoints();
    int sum = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        const juce::Point<int> last = i < drawn.size() ? drawn[i] : juce::Point<int>();
        const int dx = static_cast<int>(particles[i].x + 0.5) - last.x;
        const int dy = static_cast<int>(particles[i].y + 0.5) - last.y;
        // A particle that moved 3 across and 1 down adds sqrt(4) = 2. Five such particles make 10
        // and draw nothing; the sixth makes 12, which reaches the threshold of 11. The root is cut
        // to a whole number for each particle before adding.
        sum += static_cast<int>(std::sqrt(static_cast<double>(std::abs(dx) + std::abs(dy))));
        if (sum >= kRepaintThreshold) {
            style.SetPoints(particles);
            ++mSetPointsCount;
            return;
        }
    }
}

// --- the timer -----------------------------------------------------------------------------

CableManager::Pointer CableManager::GetPointer() const
{
    // A replacement source supplies the whole answer, including the button and whether the pointer
    // is over the window.
    if (mPointerSource)
        return mPointerSource();
    const juce::MouseInputSource source = juce::Desktop::getInstance().getMainMouseSource();
    return {source.getScreenPosition(), source.isDragging() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(),
            mPointerWatch.IsPointerOverWindow()};
}

// Milliseconds from a clock that doesn't jump when the system time is changed. The starting point
// has no meaning, only differences do; a replacement clock has to count in milliseconds too.
double CableManager::Now() const
{
    return mClock ? mClock()
                  : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                        .count();
}

void CableManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // Moving to another parent can mean another top-level window, so the watch is told to follow
    // again.
    mPointerWatch.Follow(this);
}

void CableManager::WakeUp()
{
    // Does nothing while the timer runs, so callers needn't check the state first.
    if (!mPaused || mTearingDown)
        return;
    mPaused = false;
    const double now = Now();
    // The ropes stepped at the paused tick stood still since: one step from now, not a catch-up.
    const auto resume = [this, now](CableRope& rope) {
        // The exact comparison works because the pausing tick passed one and the same number to
        // Step and to mPausedAtMs. After a pause from 1000 to 61000 ms, such a rope goes on from
        // 61000 instead of facing a 60 second step. Ropes with another time weren't stepped at
        // that tick and are left alone.
        if (rope.GetLastStepTime() == mPausedAtMs)
            rope.SetLastStepTime(now);
    };
    resume(*mCurrentCable);
    for (const auto& cable : mCables)
        if (cable)
            resume(*cable);
    startTimer(kTimerMs);
}

// Finds the component under the pointer and decides by stacking order whether it lies behind the
// cables or in front of them. Without an enclosing component there is nothing that could cover
// them, so the answer is true.
bool CableManager::PointerReachesCables(juce::Point<float> screen) const
{
    juce::Component* top = getTopLevelComponent();
    if (top == nullptr || top == this)
        return true;
    const juce::Point<int> at = top->getLocalPoint(nullptr, screen).roundToInt();
    if (!top->getLocalBounds().contains(at))
        return true; // off the window: the rope's own reach from outside decides
    const juce::Component* hit = top->getComponentAt(at);
    // The manager itself, its descendants and its ancestors don't count as covering the cables.
    // This also ensures that the climb below starts from two separate branches.
    if (hit == nullptr || hit == this || isParentOf(hit) || hit->isParentOf(this))
        return true;
    // Below the nearest parent the two share, the child holding the hit one lies behind the child
    // holding the cables (a panel they are drawn over) or in front of them (a page opened over them).
    const juce::Component* cables = this;
    // Example: the window holds a page with the manager and an overlay with a button, and the
    // button is hit. This climb stops at the page, the next one at the overlay, both direct
    // children of the window.
    while (cables->getParentComponent() != nullptr && !cables->getParentComponent()->isParentOf(hit))
        cables = cables->getParentComponent();
    const juce::Component* shared = cables->getParentComponent();
    if (shared == nullptr)
        return true;
    const juce::Component* other = hit;
    while (other->getParentComponent() != shared)
        other = other->getParentComponent();
    // JUCE draws children in index order, so a lower index lies further back. With the page at 0
    // and the overlay at 1, 1 < 0 is false and the pointer doesn't reach the cables.
    return shared->getIndexOfChildComponent(other) < shared->getIndexOfChildComponent(cables);
}

bool CableManager::CanPause(const Pointer& pointer, bool showing, bool fingerMoved) const
{
    // An unshown manager keeps ticking, so its cables are stepped again from the first tick after
    // it shows. A finger that has just moved demands at least one more tick, as the ropes may
    // still react to it.
    if (!showing || fingerMoved || pointer.buttonDown || mDragState != Idle || mCurrentCable->GetStyle().isVisible())
        return false;
    const juce::Component* window = mPointerWatch.GetWindow();
    // Without a watched window no mouse event could end the pause.
    if (window == nullptr)
        return false;
    // The window's bounds in the manager's own coordinates, the same ones in which the cables' end
    // points are given.
    const juce::Rectangle<double> area = getLocalArea(window, window->getLocalBounds()).toDouble();
    for (const auto& cable : mCables) {
        if (!cable || !cable->GetStyle().isVisible())
            continue;
        if (!cable->IsAtRest())
            return false;
        // Away from the window the pointer sends no events: it must not be able to reach the rope.
        if (!pointer.overWindow && !cable->IsOutOfReachFromOutside(area))
            return false;
    }
    // With no cable visible the loop finds no objection, so the timer pauses wherever the pointer
    // is.
    return true;
}

void CableManager::timerCallback()
{
    ++mTickCount;
    if (mPaused) { // called by hand while paused
        mPaused = false;
        startTimer(kTimerMs);
    }
    // One time for the whole tick: every rope is stepped to it and mPausedAtMs stores it, which
    // WakeUp depends on.
    const double now = Now();
    const Pointer pointer = GetPointer();
    // Kept to tell at the end of the tick whether the finger moved.
    const double fingerX = mPhysics.fingerX, fingerY = mPhysics.fingerY;
    // The finger follows the pointer whenever no button is down. With a button down it stays where
    // it was, except during a gesture while fingerActive is off.
    if (!(pointer.buttonDown && (mPhysics.fingerActive || mDragState == Idle))) {
        // During a gesture the stacking test is skipped, so the position is tracked even over
        // something drawn in front of the patch.
        if (mDragState != Idle || PointerReachesCables(pointer.position)) {
            const juce::Point<float> local = getLocalPoint(nullptr, pointer.position);
            // Rounded to whole pixels, so a movement within one pixel doesn't count as motion and
            // can't hold off the pause.
            mPhysics.fingerX = std::round(local.x);
            mPhysics.fingerY = std::round(local.y);
        } else {
            // Over a page in front of the patch: the finger is lifted off the ropes beneath it.
            mPhysics.fingerX = kNoFinger;
            mPhysics.fingerY = kNoFinger;
        }
    }
    mCurrentCable->SetHeld(pointer.buttonDown);
    // The carried cable is stepped on each tick, even while hidden or while the manager isn't
    // showing; the inputs' cables below are stepped only when they can be seen.
    mCurrentCable->Step(now);
    RepaintTest(*mCurrentCable);
    // The cables are the manager's children: one is showing when it is visible
    // and the manager is showing. Asked once per tick, because on X11 the top
    // window's answer is a round trip to the server.
    const bool showing = isShowing();
    if (showing) {
        for (const auto& cable : mCables) {
            if (cable && cable->GetStyle().isVisible()) {
                cable->Step(now);
                RepaintTest(*cable);
            }
        }
    }
    // Asked after the steps, so that the rest test sees the ropes as this tick left them. Lifting
    // the finger to kNoFinger counts as a move once; on the next tick the position is unchanged
    // and the pause becomes possible.
    if (CanPause(pointer, showing, mPhysics.fingerX != fingerX || mPhysics.fingerY != fingerY)) {
        stopTimer();
        mPaused = true;
        mPausedAtMs = now;
    }
}

} // namespace Ondrel::JuceOndrelLib
