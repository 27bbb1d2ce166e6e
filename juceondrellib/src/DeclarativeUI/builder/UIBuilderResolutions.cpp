// The GUI's sizes: reading the resolutions node, making a resolution current
// (size parameter, image folder, root size and drawing scale, window
// resizers), and choosing one for the display or stepping through the list.
#include "UIBuilder.h"

#include "mapping/ArithmeticExpression.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/views/DisplayLookup.h"
#include "DeclarativeUI/views/IWindowResizer.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/views/ViewComp.h"
#include "images/OndrelImageManager.h"
#include "xml/XMLUtils.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "widgets/lists/Combobox.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace {

// Keeps the GUI's sizes as an ordered list in mShared.mResolutions, in which the last entry is
// both the reference for the drawing scale and the fallback. BuildResolutionsNode fills the list
// and checks it against the items of the size parameter, because list positions and parameter
// positions are used interchangeably afterwards. FitResolutionToDisplay then measures the display,
// and ChooseResolutionForArea marks in mResolutionFits which entries fit and picks one. Each
// choice, the next/previous stepping included, is applied by SetResolution, which updates the
// parameter, the image folder, the root size and scale, and finally the listeners.
constexpr std::string_view kMismatch = "The resolutions node doesn't match the size parameter: ";

// "90%" gives 90: the text without its last character, read as a base-10
// int; a text with no number throws std::invalid_argument, a huge one std::out_of_range.
int Percentage(const std::string& text)
{
    // The last character is dropped whatever it is, so a name has to end in its sign: "90" would
    // be read as 9.
    return std::stoi(text.empty() ? text : text.substr(0, text.size() - 1));
}

// Takes the length from the attribute, so the value needs no terminating zero. The attribute must
// not be null.
std::string Text(const rapidxml::xml_attribute<char>* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The callers read the result at once, so they rely on the check here to stop a missing attribute
// with an exception.
const rapidxml::xml_attribute<char>* Required(const rapidxml::xml_node<char>* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    XMLUtils::ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, name, {});
    return attribute;
}

// The fraction is cut off, not rounded: an expression giving 450.9 yields 450. Constants used in
// the expression have to be in mNumericConstants before the resolutions node is read.
int EvaluateSize(const rapidxml::xml_node<char>* node, const char* name, const SShared& shared)
{
    const std::string text = Text(Required(node, name));
    return static_cast<int>(std::trunc(ArithmeticExpression(text).Evaluate(shared.mNumericConstants)));
}

// The place of the first resolution named name; the list's length when none is.
std::size_t IndexOf(const std::vector<Resolution>& list, const std::string& name)
{
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const Resolution& entry) { return entry.name == name; });
    return static_cast<std::size_t>(found - list.begin());
}

// The drawing context of the component, else the first one up its drawable chain.
OndrelContext* FindContext(SmartComponent* component)
{
    // Drawables in the chain that are not SmartComponents are stepped over, not treated as its
    // end. A null component gives null.
    for (IDrawable* drawable = component; drawable != nullptr; drawable = drawable->GetParent())
        if (auto* smart = dynamic_cast<SmartComponent*>(drawable); smart != nullptr && smart->GetContext() != nullptr)
            return smart->GetContext();
    return nullptr;
}

// Clears a flag on every way out.
class ScopedFlag {
public:
    // The second flag is optional and may be null. Both flags must outlive this object, since the
    // destructor writes to them.
    ScopedFlag(bool& flag, bool* second) : mFlag(flag), mSecond(second)
    {
        mFlag = true;
        if (mSecond != nullptr)
            *mSecond = true;
    }
    ~ScopedFlag()
    {
        // The flags are set to false, not back to their former value, so two of these must not be
        // nested on one flag. SetResolution ensures that by returning early while
        // mResolutionChanging is set.
        mFlag = false;
        if (mSecond != nullptr)
            *mSecond = false;
    }
    // A copy would clear the flags when it died, while the change was still running.
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
    bool* mSecond;
};

} // namespace

// Creates the controller on first use and owns it from then on. A null result is not remembered,
// so the next call tries again. Callers check first that mSizeParamId is not -1.
IParameterController* UIBuilder::SizeParamController()
{
    if (!mSizeParamController)
        mSizeParamController.reset(CreateParameterController(mShared.mSizeParamId, nullptr, nullptr));
    return mSizeParamController.get();
}

void UIBuilder::BuildResolutionsNode(rapidxml::xml_node<char>* node)
{
    // A document without the node keeps the list of the previous pass.
    if (node == nullptr)
        return;
    mShared.mResolutions.clear();
    for (rapidxml::xml_node<char>* child = node->first_node(); child != nullptr; child = child->next_sibling()) {
        if (std::string_view(child->name(), child->name_size()) == "xmlfile") {
            // The include's resolutions node replaces the list.
            ReadXmlFileNode(child);
            // Entries after the include are not read; they would otherwise be appended to the list
            // that the include has just supplied.
            break;
        }
        Resolution resolution;
        resolution.name = Text(Required(child, "name"));
        const rapidxml::xml_attribute<char>* path = child->first_attribute("path");
        // Without a path the name doubles as the image folder, so "90%" looks for its images under
        // "90%".
        resolution.path = path != nullptr ? Text(path) : resolution.name;
        resolution.width = EvaluateSize(child, "w", mShared);
        resolution.height = EvaluateSize(child, "h", mShared);
        mShared.mResolutions.push_back(std::move(resolution));
    }
    // An id of -1 means that no parameter carries the size, so there is nothing to compare the
    // list with.
    if (mShared.mSizeParamId == -1)
        return;
    IParameterController* controller = SizeParamController();
    if (!mShared.mResolutions.empty())
        OndrelImageManager::GetInstance()->SetImageRootPath(mShared.mResolutions.back().path);
    if (controller == nullptr)
        throw Ondrel::CException(std::string(kMismatch) + "no parameter " + std::to_string(mShared.mSizeParamId),
                                 __FILE__, __LINE__);
    // Names must agree in order as well as in number, because an index into one list is used in
    // the other. Items "80%", "100%" against resolutions "100%", "80%" already fail at i = 0.
    const std::vector<std::string> items = controller->GetItemList();
    if (items.size() != mShared.mResolutions.size())
        throw Ondrel::CException(std::string(kMismatch) + "The number of resolutions is not the same.", __FILE__,
                                 __LINE__);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] != mShared.mResolutions[i].name)
            throw Ondrel::CException(std::string(kMismatch) + "Got \"" + items[i] + "\" in param, \"" +
                                         mShared.mResolutions[i].name + "\" in resolution node.",
                                     __FILE__, __LINE__);
}

void UIBuilder::SetResolution(const std::string& name)
{
    // A call that arrives while a change is running, for instance from a listener, is dropped and
    // not queued.
    if (mResolutionChanging)
        return;
    auto* view = dynamic_cast<ViewComp*>(mRootComponent);
    const ScopedFlag changing(mResolutionChanging, view != nullptr ? &view->mResolutionChangeInProgress : nullptr);

    // The name is stored even when the list doesn't have it; the stepping methods below cope with
    // such a name.
    mShared.mCurrentResolution = name;
    const auto& list = mShared.mResolutions;
    const std::size_t index = IndexOf(list, name);
    // For an unknown name only the root's bounds change, to the size of the last entry. Parameter,
    // image folder, scale and listeners are left alone. An empty name takes the same path without
    // an error in the log.
    if (index == list.size()) {
        if (!name.empty())
            CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kError, "Resolution ", name,
                                                     " not found in UIBuilder");
        if (!list.empty() && mRootComponent != nullptr)
            mRootComponent->setBounds(mRootComponent->getX(), mRootComponent->getY(), list.back().width,
                                      list.back().height);
        return;
    }
    if (mShared.mSizeParamId != -1 && mShared.mSlotIndex == 0) {
        if (IParameterController* controller = SizeParamController()) {
            const float value = controller->GetValue();
            const int count = controller->GetItemCount();
            // The position is spread over 0 to 1: index 2 of 5 items gives 2 / 4 = 0.5. A single
            // item would divide by zero, hence its fixed 0. The value is written only if it
            // differs, which spares a needless parameter change.
            const float expected =
                count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
            // NaN compares as equal, so a NaN value is left as it is.
            if (value < expected || value > expected)
                controller->SetValue(false, expected);
        }
    }
    // The image folder is settled before the root is resized, and the listeners come last, so they
    // find folder, size and scale already updated.
    UpdateImageResolution();
    UpdateRootCompSize();
    // A copy: a resizer may unregister itself while told.
    const std::vector<IWindowResizer*> listeners = mResolutionListeners;
    for (IWindowResizer* listener : listeners)
        listener->OnResolutionChanged();
}

void UIBuilder::UpdateImageResolution()
{
    const auto& list = mShared.mResolutions;
    const std::size_t index = IndexOf(list, mShared.mCurrentResolution);
    if (index == list.size() || mRootComponent == nullptr)
        return;
    const int percentage = Percentage(list[index].name);
    // When no display contains the root's top left corner, the image folder stays as it was.
    const auto display = DisplayLookup::Containing(mRootComponent->localPointToGlobal(juce::Point<int>()));
    if (!display)
        return;
    // A folder qualifies if its percentage divided by the display scale reaches the chosen
    // percentage. For "90%" at scale 2, a "150%" folder counts as 75 and is passed over, while
    // "200%" counts as 100 and is taken. The first hit wins, so it is the smallest sufficient
    // folder only when the list runs from small to large. Paths go through Percentage too and
    // therefore have to start with a number.
    const float inverseScale = 1.0f / static_cast<float>(display->scale);
    auto* images = OndrelImageManager::GetInstance();
    for (const Resolution& entry : list)
        if (static_cast<float>(Percentage(entry.path)) * inverseScale >= static_cast<float>(percentage)) {
            images->SetImageRootPath(entry.path);
            return;
        }
    // No folder is large enough, so the last one is used. The list can't be empty here, because
    // the current entry was found in it.
    images->SetImageRootPath(list.back().path);
}

void UIBuilder::UpdateRootCompSize()
{
    const auto& list = mShared.mResolutions;
    const std::size_t index = IndexOf(list, mShared.mCurrentResolution);
    if (index == list.size())
        return;
    const Resolution* current = &list[index];
    int percentage = 0;
    try {
        // A name without a number is logged and leaves the size and the scale unchanged.
        percentage = Percentage(current->name);
    } catch (const std::exception&) {
        OLOG("gui", CLog::kError, "Resolution ", current->name, " Invalid name, should be of type 90% ");
        return;
    }
    // The GUIs of other slots stop here and set neither size nor scale.
    if (mShared.mSlotIndex != 0)
        return;
    // The scale is relative to the last entry, which itself has 1.0: "75%" in a list ending with
    // "150%" gives 0.5. The casts matter, as an integer division would give 0.
    mShared.mScale = static_cast<float>(percentage) / static_cast<float>(Percentage(list.back().name));
    if (mRootComponent != nullptr) {
        // The context gets its scale before the resize, so anything SetSize sets off already reads
        // the new one there.
        if (OndrelContext* context = FindContext(mRootComponent))
            context->SetScale(mShared.mScale);
        mRootComponent->SetSize(current->width, current->height);
    }
    ALookAndFeel::GetInstance()->SetScale(mShared.mScale);
}

void UIBuilder::FitResolutionToDisplay()
{
    if (mRootComponent == nullptr)
        return;
    // Unlike the image folder lookup, this one accepts the nearest display, so a root whose corner
    // lies off every screen still gets a resolution.
    const auto display = DisplayLookup::ContainingOrNearest(mRootComponent->localPointToGlobal(juce::Point<int>()));
    if (display)
        ChooseResolutionForArea(display->userArea.getWidth(), display->userArea.getHeight(),
                                static_cast<float>(display->scale));
}

void UIBuilder::ChooseResolutionForArea(int width, int height, float scale)
{
    const auto& list = mShared.mResolutions;
    if (list.empty())
        return;
    const float limit = static_cast<float>(width) * scale;
    // One flag per entry, at the same index as in mResolutions. The comparisons are strict: an
    // entry exactly as wide or as high as its limit doesn't fit.
    mResolutionFits.assign(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i)
        mResolutionFits[i] = static_cast<float>(list[i].width) < limit && list[i].height < height;
    // The first resolution is applied when none fits: it is offered too.
    if (std::find(mResolutionFits.begin(), mResolutionFits.end(), true) == mResolutionFits.end())
        mResolutionFits.front() = true;
    OfferFittingSizes();
    if (mShared.mSizeParamId != -1)
        if (IParameterController* controller = SizeParamController()) {
            // The size held by the parameter takes precedence as long as it fits. The index is
            // checked against the list before use, and an unsuitable one falls through to the
            // search below.
            const int index = controller->GetItemIndex();
            if (index >= 0 && index < static_cast<int>(list.size())) {
                const Resolution& chosen = list[static_cast<std::size_t>(index)];
                if (chosen.width < width && chosen.height < height) {
                    SetResolution(chosen.name);
                    return;
                }
            }
        }
    // Later entries overwrite earlier ones, so the last fitting entry wins: widths 800, 1000 and
    // 1200 under a limit of 1100 give 1000, if the heights fit. The first entry remains when
    // nothing fits.
    std::string chosen = list.front().name;
    for (const Resolution& entry : list)
        if (static_cast<float>(entry.width) < limit && entry.height < height)
            chosen = entry.name;
    SetResolution(chosen);
}

// Before any area has been measured there are no flags, and every index counts as fitting. Once
// there are flags, an index beyond them doesn't fit.
bool UIBuilder::ResolutionFits(std::size_t index) const
{
    return index < mResolutionFits.size() ? mResolutionFits[index] : mResolutionFits.empty();
}

void UIBuilder::OfferFittingSizes()
{
    if (mShared.mSizeParamId == -1)
        return;
    const auto sizeId = static_cast<ParamId>(mShared.mSizeParamId);
    for (const auto& [name, component] : mShared.mComponents) {
        auto* menu = dynamic_cast<Combobox*>(component);
        // A size menu is recognised by the parameter id of its first entry, so menus without
        // entries have to be ruled out before entry 0 is asked for.
        if (menu == nullptr || menu->GetEntries().empty() || menu->GetParamIdFromIdx(0) != sizeId)
            continue;
        // Menu entry i is taken to be resolution i, so the menu has to list the sizes in the order
        // of the resolutions node.
        for (std::size_t i = 0; i < mShared.mResolutions.size(); ++i)
            menu->SetItemDisabled(static_cast<int>(i), ResolutionFits(i) ? 0 : 1);
    }
}

namespace {

// The place of the nearest resolution after (forward) or before k that fits; the list's length when none.
std::size_t NeighbourThatFits(const UIBuilder& builder, std::size_t k, std::size_t count, bool forward)
{
    if (forward) {
        for (std::size_t j = k + 1; j < count; ++j)
            if (builder.ResolutionFits(j))
                return j;
        return count;
    }
    // The test comes before the decrement, so the unsigned index never wraps: k = 2 visits 1 and
    // 0, and k = 0 visits nothing. k may equal count, in which case the search starts at the last
    // entry.
    for (std::size_t j = std::min(k, count); j-- > 0;)
        if (builder.ResolutionFits(j))
            return j;
    return count;
}

} // namespace

bool UIBuilder::HasNextResolution() const
{
    const auto& list = mShared.mResolutions;
    const std::size_t k = IndexOf(list, mShared.mCurrentResolution);
    // A current name that isn't in the list has no next resolution.
    return k < list.size() && NeighbourThatFits(*this, k, list.size(), true) < list.size();
}

bool UIBuilder::HasPreviousResolution() const
{
    const auto& list = mShared.mResolutions;
    // With a current name that isn't in the list, the search runs back from the end and offers the
    // last fitting entry. This matches SetResolution, which gives the root the last entry's size
    // in that case.
    return NeighbourThatFits(*this, IndexOf(list, mShared.mCurrentResolution), list.size(), false) < list.size();
}

bool UIBuilder::SelectNextResolution()
{
    if (!HasNextResolution())
        return false;
    const auto& list = mShared.mResolutions;
    // The index is valid because HasNextResolution has just found the same neighbour.
    SetResolution(list[NeighbourThatFits(*this, IndexOf(list, mShared.mCurrentResolution), list.size(), true)].name);
    return true;
}

bool UIBuilder::SelectPreviousResolution()
{
    // At the lower end nothing is changed, and false tells the caller so.
    if (!HasPreviousResolution())
        return false;
    const auto& list = mShared.mResolutions;
    SetResolution(list[NeighbourThatFits(*this, IndexOf(list, mShared.mCurrentResolution), list.size(), false)].name);
    return true;
}

void UIBuilder::AddResolutionListener(IWindowResizer* resizer)
{
    // Null and repeated registrations are ignored, so a resizer is told once per change. The
    // pointer is not owned: a resizer has to be removed before it is destroyed.
    if (resizer != nullptr && std::find(mResolutionListeners.begin(), mResolutionListeners.end(), resizer) ==
                                  mResolutionListeners.end())
        mResolutionListeners.push_back(resizer);
}

void UIBuilder::RemoveResolutionListener(IWindowResizer* resizer)
{
    // Removing a resizer that was never added does nothing; the others keep their order.
    mResolutionListeners.erase(std::remove(mResolutionListeners.begin(), mResolutionListeners.end(), resizer),
                               mResolutionListeners.end());
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
