/*
 * Decides when a pop-up editor opens and closes as the pointer moves between its owner and the
 * editor itself. An owner's request stores the owner, its index and its area and starts the open
 * timer; the callback checks the hover state again before RefreshView builds the content. Leaving
 * either side starts the close timer, and its callback gives up if the pointer has meanwhile
 * reached the other side. Each request cancels the opposite timer, so the latest one wins.
 */
#include "widgets/modulation/IModulationEditor.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr int kCountMax = 2147483647;

uint32_t RequiredCount(const char* name, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                       const DeclarativeUI::SShared& shared)
{
    return static_cast<uint32_t>(
        XMLUtils::GetRequiredAttribute<int>(name, node, style, shared.mNumericConstants, kCountMax, ""));
}

} // namespace

ModulationEditorAttributes::ModulationEditorAttributes(const rapidxml::xml_node<char>* node,
                                                       const DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // Read before "src-limit", whose default is this count: with nb-src 12 and no limit given,
    // srcLimit is 12.
    nbSrc = RequiredCount("nb-src", node, style, shared);
    srcLimit = static_cast<uint32_t>(XMLUtils::GetAttribute<int>("src-limit", node, style, shared.mNumericConstants,
                                                                 static_cast<int>(nbSrc), kCountMax));
    nbDest = RequiredCount("nb-dest", node, style, shared);
}

IModulationEditor::IModulationEditor(const rapidxml::xml_node<char>* node, const std::string& name,
                                     DeclarativeUI::SShared& shared)
    : ModulationEditorAttributes(node, shared), OpenGLRenderedSmartComponent(name), MouseEnterGroup(static_cast<juce::Component&>(*this))
{
}

IModulationEditor::~IModulationEditor()
{
    stopTimer(kOpenTimer);
    stopTimer(kCloseTimer);
}

bool IModulationEditor::RegisterSignalImpl(const std::string& name)
{
    if (name != "OwnerChanged")
        return OpenGLRenderedSmartComponent::RegisterSignalImpl(name);
    // The registry keeps a name's first signal: it is made once and never replaced.
    if (!mOwnerChanged) {
        mOwnerChanged = std::make_unique<DeclarativeUI::NamedSignal<void()>>();
        RegisterSignal(name, DeclarativeUI::e_void_void, mOwnerChanged.get());
    }
    return true;
}

void IModulationEditor::RequestOpenFor(OwnerComp& owner)
{
    stopTimer(kCloseTimer);
    // A request from the same owner leaves an open editor up. For a new one, Close and the signal
    // run while mOwner still points to the previous owner.
    if (mOwner != &owner) {
        Close();
        if (mOwnerChanged)
            (*mOwnerChanged)();
    }
    mOwner = &owner;
    mOwnerIndex = owner.GetIndex();
    mOwnerArea = owner.GetOwnerArea();
    startTimer(kOpenTimer, kDelayMs);
}

void IModulationEditor::RequestClose()
{
    // Dropping the pending open means that a pointer crossing an owner in less than 50 ms does not
    // bring the editor up.
    stopTimer(kOpenTimer);
    startTimer(kCloseTimer, kDelayMs);
}

void IModulationEditor::timerCallback(int id)
{
    // JUCE timers repeat until stopped, so stopping first is what makes both timers one-shot.
    stopTimer(id);
    if (id == kOpenTimer) {
        if (mOwner != nullptr && (mOwner->IsMouseOverGroup() || IsHovered()))
            RefreshView();
    } else if (id == kCloseTimer) {
        if ((mOwner != nullptr && mOwner->IsMouseOverGroup()) || IsHovered())
            return;
        if (isVisible())
            Close();
    }
}

void IModulationEditor::MouseEnteredGroup(const juce::MouseEvent& /*e*/)
{
    // Set at once so that a close timer already running from the owner's exit finds IsHovered true
    // and leaves the editor open.
    mHovered = true;
    Open();
}

void IModulationEditor::MouseExitedGroup(const juce::MouseEvent& e)
{
    mHovered = false;
    // mOwnerArea is in the parent's coordinates, so the point must be converted before the test.
    // For an untransformed editor at (100, 40), leaving at (-5, 10) gives (95, 50).
    juce::Point<int> point = e.getEventRelativeTo(this).getPosition();
    if (auto* parent = getParentComponent())
        point = parent->getLocalPoint(this, point);
    if (mOwnerArea.contains(point))
        return; // back onto the owner, which keeps the editor open
    stopTimer(kOpenTimer);
    startTimer(kCloseTimer, kDelayMs);
}

} // namespace Ondrel::JuceOndrelLib
