/*
 * Keeps a list of sample slots whose file was not found and reloads them from files the user
 * picks. Managers report through OnSampleState, which adds or removes rows and opens or closes the
 * popup. A click on a row button posts a message, which leads through Locate and an asynchronous
 * file dialog to Relocate; that loads the file, and the result comes back into OnSampleState. The
 * missing samples, the buttons and the path boxes are three parallel vectors: index N means the
 * same row in each, so they must grow and shrink together.
 */
#include "dialogs/SampleMissingPopup.h"

#include "colours/AColour.h"
#include "fonts/AFont.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "Utils/FileDialogRunner.h"
#include "widgets/textboxes/TextBox.h"
#include "widgets/buttons/IButton.h"
#include "xml/xml_tools.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr const char* kTitle = "SampleMissingPopup";
constexpr juce::uint32 kNoColour = 0x00FFFFFFu;
// Rows are 100 units high at the width the popup was loaded with.
constexpr float kRowUnits = 100.0f;

// An attribute found in neither the node nor the style gives transparent black.
juce::Colour ColourAttribute(const char* name, const rapidxml::xml_node<char>* node,
                             const rapidxml::xml_node<char>* style, const DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_attribute<char>* attribute = XMLUtils::GetAttribute(name, node, style);
    return attribute == nullptr ? juce::Colour(0x00000000u) : AColour::GetColourFromAttribute(attribute, shared);
}

// The check comes first, so a missing size throws instead of reaching the numeric read.
float RequiredPointHeight(const char* name, const rapidxml::xml_node<char>* node,
                          const rapidxml::xml_node<char>* style, const DeclarativeUI::SShared& shared)
{
    XMLUtils::ThrowIfAttributeMissing(XMLUtils::GetAttribute(name, node, style), __FILE__, __LINE__, name, "");
    return XMLUtils::GetFloatAttribute(name, node, style, shared.mNumericConstants, 0.0f, 10000.0f);
}

float PointHeight(const juce::Font& font)
{
    return font.getHeightInPoints();
}

} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& name, bool copyNoRelocate)
    : ATopLevelComponent(name, kDarkeningParent | kCenterOnOpening), mCopyNoRelocate(copyNoRelocate)
{
}

// Managers and row buttons hold plain pointers to this popup as their listener. Every manager
// still in mManagers is dereferenced here, so one that goes away earlier must be taken out first,
// as OnSamplesManagerDestroyed does.
SampleMissingPopup::~SampleMissingPopup()
{
    for (const ManagerEntry& entry : mManagers)
        entry.manager->mListeners.erase(this);
    for (auto& button : mLocateButtons)
        button->RemoveListener(this);
}

std::unique_ptr<SampleMissingPopup> SampleMissingPopup::Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared)
{
    // The title is checked before anything else is read, and a node with a different one throws.
    const std::string title = XMLUtils::GetAttributeString(shared, "title", node, nullptr, "");
    if (title != kTitle)
        throw CException(std::string("sample-missing-popup must have title=\"") + kTitle + "\".", __FILE__, __LINE__);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    Looks looks;
    looks.pathBackground = looks.buttonBackground = ColourAttribute("sample-bg-color", node, style, shared);
    looks.pathText = looks.buttonText = ColourAttribute("sample-text-color", node, style, shared);
    looks.buttonHover = ColourAttribute("sample-button-hover", node, style, shared);
    // The two font sizes are mandatory only when a font is named; without one, both fonts stay
    // default constructed and the sizes are not read.
    if (XMLUtils::GetAttribute("sample-font", node, style) != nullptr) {
        const juce::Font font =
            AFont::GetInstance()->GetFont(shared.ReplaceConstants(XMLUtils::GetAttributeString(shared, "sample-font", node, style, "")));
        looks.pathFont = font.withPointHeight(RequiredPointHeight("sample-textbox-fontsize", node, style, shared));
        looks.buttonFont = font.withPointHeight(RequiredPointHeight("sample-button-fontsize", node, style, shared));
    }
    bool copyNoRelocate = false;
    if (const rapidxml::xml_attribute<char>* copy = node->first_attribute("copy-no-relocate"))
        copyNoRelocate = XMLUtils::ResolveConstantReference(std::string_view(copy->value(), copy->value_size()),
                                                            "copy-no-relocate", "sample-missing-popup",
                                                            shared.mNumericConstants);
    auto popup = std::make_unique<SampleMissingPopup>(name, copyNoRelocate);
    popup->mLooks = looks;
    return popup;
}

void SampleMissingPopup::AddSamplesManager(ISamplesManager* manager)
{
    // Null and already registered managers are ignored, so a manager has one entry at most and its
    // id list is not repeated.
    if (manager == nullptr ||
        std::any_of(mManagers.begin(), mManagers.end(), [manager](const ManagerEntry& e) { return e.manager == manager; }))
        return;
    // The ids are a snapshot. ManagerOf and RemoveSamplesManager work from it, so a parameter the
    // manager gains later has no owner here until the manager is removed and added again.
    mManagers.push_back({manager, manager->GetSampleParamIds()});
    manager->mListeners.insert(this);
}

void SampleMissingPopup::RemoveSamplesManager(ISamplesManager* manager)
{
    const auto entry = std::find_if(mManagers.begin(), mManagers.end(),
                                    [manager](const ManagerEntry& e) { return e.manager == manager; });
    if (entry == mManagers.end())
        return;
    // Copied first because the erase destroys the entry that owns the list, and the ids are still
    // needed to remove the rows.
    const std::vector<unsigned> ids = entry->paramIds;
    mManagers.erase(entry);
    for (const unsigned id : ids)
        RemoveRow(id);
}

void SampleMissingPopup::SamplesManagerReplaced(ISamplesManager* old, ISamplesManager* replacement)
{
    // The old manager's rows go before the new one is added, as both may use the same parameter
    // ids. A null replacement just leaves the old one removed.
    RemoveSamplesManager(old);
    AddSamplesManager(replacement);
}

void SampleMissingPopup::OnSampleState(unsigned paramId, unsigned code, const std::string& path)
{
    // Lets Relocate see that the manager has already reported the result of its load.
    mStateReceived = true;
    // With these three codes the slot has no file to look for, so its row goes; any other code
    // lists the slot as missing.
    if (code == kSampleSuccess || code == kSampleBadExtension || code == kSampleEmpty) {
        RemoveRow(paramId);
        if (mMissingSamples.empty() && isVisible())
            Close();
        return;
    }
    AddOrUpdateRow(paramId, path);
    // Further missing samples just add rows to the popup that is already showing.
    if (!isVisible())
        Open();
}

// The first manager registered with the id wins; null when none lists it.
ISamplesManager* SampleMissingPopup::ManagerOf(unsigned paramId) const
{
    for (const ManagerEntry& entry : mManagers)
        if (std::find(entry.paramIds.begin(), entry.paramIds.end(), paramId) != entry.paramIds.end())
            return entry.manager;
    return nullptr;
}

// Heights follow the width through ratios taken at loading. Loaded 2400 wide with a Top and a
// Bottom of 240 each, the popup at width 1200 with three rows needs 120 + 120 + 150 = 390.
int SampleMissingPopup::FittedHeight() const
{
    const auto width = static_cast<float>(getWidth());
    return static_cast<int>(width * mTopRatio) + static_cast<int>(width * mBottomRatio) +
           static_cast<int>(width * mRowRatio * static_cast<float>(mMissingSamples.size()));
}

void SampleMissingPopup::AddOrUpdateRow(unsigned paramId, const std::string& path)
{
    // A parameter has one row at most: a second report replaces the path in place and leaves the
    // height alone.
    for (size_t row = 0; row < mMissingSamples.size(); ++row)
        if (mMissingSamples[row].paramId == paramId) {
            mMissingSamples[row].path = path;
            mPathBoxes[row]->SetText(path);
            return;
        }
    mMissingSamples.push_back({paramId, path});

    auto button = std::make_unique<IButton>("", nullptr, std::vector<DeclarativeUI::ParamId>{});
    button->SetText(mCopyNoRelocate ? "Reimport" : "Locate");
    button->SetContext(GetContext());
    button->SetMonostable(true);
    button->SetTextColour(mLooks.buttonText);
    button->SetBackgroundColour(mLooks.buttonBackground);
    const bool hover = mLooks.buttonHover != juce::Colour(kNoColour);
    if (hover)
        button->GetHoverDrawable().SetBackgroundColour(mLooks.buttonHover);
    button->SetRepaintOnMouseActivity(hover);
    button->SetFont(mLooks.buttonFont, true);

    auto box = std::make_unique<TextBox>("", TextBox::STextBoxAttribute{});
    box->SetTextShown(false);
    box->SetText(path);
    box->SetEditable(true);
    box->SetContext(GetContext());
    box->SetTextColour(mLooks.pathText);
    box->SetBackgroundColour(mLooks.pathBackground);
    box->SetFont(mLooks.pathFont, true);
    box->setInterceptsMouseClicks(true, true);

    // The popup hears the button's clicks through this; RemoveRow and the destructor undo it.
    button->AddListener(this);
    addAndMakeVisible(*button);
    addAndMakeVisible(*box);
    mLocateButtons.push_back(std::move(button));
    mPathBoxes.push_back(std::move(box));
    // Comes last because the layout indexes all three vectors by row, and a height change can lead
    // to a layout. They must have equal lengths by then.
    SetHeight(FittedHeight());
}

void SampleMissingPopup::RemoveRow(unsigned paramId)
{
    const auto found = std::find_if(mMissingSamples.begin(), mMissingSamples.end(),
                                    [paramId](const MissingSample& row) { return row.paramId == paramId; });
    if (found == mMissingSamples.end())
        return;
    // Turned into an index before the erase, which invalidates the iterator; the index then serves
    // the other two vectors.
    const auto row = found - mMissingSamples.begin();
    mMissingSamples.erase(found);
    // Detached before the erase on the next line destroys the button.
    mLocateButtons[static_cast<size_t>(row)]->RemoveListener(this);
    mLocateButtons.erase(mLocateButtons.begin() + row);
    mPathBoxes.erase(mPathBoxes.begin() + row);
    SetHeight(FittedHeight());
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTop = FindChild("SampleMissingPopup Top", true);
    mBottom = FindChild("SampleMissingPopup Bottom", true);
    if (mTop == nullptr || mBottom == nullptr)
        throw CException("Missing mandatory Top and/or Bottom part in SampleMissingPopup", __FILE__, __LINE__);
    // At least 1, so that a popup loaded without a width does not divide by zero.
    const auto width = static_cast<float>(std::max(getWidth(), 1));
    mTopRatio = static_cast<float>(mTop->getHeight()) / width;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / width;
    mOkButton = dynamic_cast<ButtonBase*>(FindChild("SampleMissingPopup Ok Button", true));
    if (mOkButton == nullptr)
        throw CException("Missing mandatory Ok Button in SampleMissingPopup", __FILE__, __LINE__);
    mOkButton->AddListener(this);
    // The ratios are taken once, at the loaded width, and later layouts scale from them. At a
    // loaded width of 2400 a row is 100 / 2400 of the width, which makes 50 at width 1200.
    mRowRatio = kRowUnits / width;
    mPathFontRatio = PointHeight(mLooks.pathFont) / width;
    mButtonFontRatio = PointHeight(mLooks.buttonFont) / width;
    LayoutChildren();
}

void SampleMissingPopup::LayoutChildren()
{
    ATopLevelComponent::LayoutChildren();
    // SetHeight below can bring control back here. The flag ends that nested pass, and the outer
    // one goes on with the new height. The null checks cover layouts that run before the children
    // are found.
    if (mLayingOut || mTop == nullptr || mBottom == nullptr)
        return;
    const int width = getWidth();
    const int height = FittedHeight();
    if (getHeight() != height) {
        mLayingOut = true;
        SetHeight(height);
        mLayingOut = false;
    }
    const auto w = static_cast<float>(width);
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), static_cast<int>(w * mTopRatio));
    const int bottom = static_cast<int>(w * mBottomRatio);
    // Bottom hangs from the lower edge, so the rows have the space between it and Top.
    mBottom->setBounds(mBottom->getX(), getHeight() - bottom, mBottom->getWidth(), bottom);
    if (!mMissingSamples.empty()) {
        // At width 2400, with rows 100 high, the margin is 70, the padding 10 and the box 1920
        // wide. The button starts at 70 + 1920 + 70 = 2060 and is 2400 - 70 - 2060 = 270 wide;
        // both are 80 high. Under a Top 240 high, row 0 starts at y 250 and row 1 at 350.
        const int margin = (width * 70) / 2400;
        const int rowHeight = static_cast<int>(mRowRatio * w);
        const int padding = rowHeight / 10;
        const int boxWidth = (4 * width) / 5;
        for (size_t row = 0; row < mMissingSamples.size(); ++row) {
            const int y = mTop->getY() + mTop->getHeight() + padding + static_cast<int>(row) * rowHeight;
            mPathBoxes[row]->setBounds(margin, y, boxWidth, rowHeight - 2 * padding);
            const int buttonX = margin + boxWidth + margin;
            mLocateButtons[row]->setBounds(buttonX, y, width - margin - buttonX, rowHeight - 2 * padding);
        }
    }
    // Computed from the stored ratio and not from the current size, so repeated resizing adds up
    // no rounding error. Rows created later take these fonts.
    mLooks.pathFont = mLooks.pathFont.withPointHeight(mPathFontRatio * w);
    mLooks.buttonFont = mLooks.buttonFont.withPointHeight(mButtonFontRatio * w);
}

void SampleMissingPopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e)
{
    auto* button = dynamic_cast<IButton*>(component);
    // The null check on the left matters: if the Ok button were not an IButton, its cast would be
    // null too and would match a click from any other kind of component.
    if (button != nullptr && button == dynamic_cast<IButton*>(mOkButton)) {
        Close();
        return;
    }
    for (size_t row = 0; button != nullptr && row < mLocateButtons.size(); ++row)
        if (mLocateButtons[row].get() == button) {
            // The message carries copies of the id and the path, because rows may have moved or
            // gone before it is handled. JUCE takes ownership of the posted object.
            postMessage(new LocateMessage(static_cast<int>(mMissingSamples[row].paramId), mMissingSamples[row].path));
            return;
        }
    ATopLevelComponent::onSmartComponentClicked(component, e);
}

void SampleMissingPopup::handleMessage(const juce::Message& message)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&message))
        Locate(static_cast<unsigned>(locate->paramId), locate->path);
}

void SampleMissingPopup::Locate(unsigned paramId, const std::string& oldPath)
{
    ISamplesManager* manager = ManagerOf(paramId);
    if (manager == nullptr) {
        OLOG("sample", CLog::kError, "No samples manager lists the missing sample parameter ", paramId);
        return;
    }
    // Extensions ".wav" and ".aif" give "*.wav;*.aif"; an empty list gives an empty filter.
    std::string filter;
    for (const std::string& extension : manager->GetSampleExtensions())
        filter += (filter.empty() ? "*" : ";*") + extension;
    const juce::File missing(juce::String::fromUTF8(oldPath.c_str()));
    FileDialogRunner::Request request;
    request.title = "Locate Sample " + missing.getFileName().toStdString();
    request.start = missing;
    request.patterns = filter;
    request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    // The dialog answers later, when the popup may be deleted; the SafePointer is null then. The
    // path is captured by value because the reference points into a message that JUCE deletes
    // after handling it. An empty choice changes nothing.
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    FileDialogRunner::Show(request, [self, oldPath](const juce::Array<juce::File>& chosen) {
        if (self != nullptr && !chosen.isEmpty())
            self->Relocate(oldPath, chosen.getFirst());
    });
}

void SampleMissingPopup::Relocate(const std::string& oldPath, const juce::File& chosen)
{
    std::string newPath = chosen.getFullPathName().toStdString();
    if (mCopyNoRelocate) {
        // The copy keeps the chosen file's own name: with "/a/kick.wav" missing and "/b/snare.wav"
        // chosen, it becomes "/a/snare.wav". If copying fails, newPath stays the chosen file and
        // that one is loaded.
        const juce::File folder = juce::File(juce::String::fromUTF8(oldPath.c_str())).getParentDirectory();
        if (!folder.isDirectory())
            folder.createDirectory();
        const juce::File destination = folder.getChildFile(chosen.getFileName());
        if (chosen.copyFileTo(destination))
            newPath = destination.getFullPathName().toStdString();
    }
    // Loading can remove or change rows through OnSampleState, so the loop runs over a copy of the
    // matching ones.
    std::vector<MissingSample> rows;
    std::copy_if(mMissingSamples.begin(), mMissingSamples.end(), std::back_inserter(rows),
                 [&oldPath](const MissingSample& row) { return row.path == oldPath; });
    for (const MissingSample& row : rows) {
        ISamplesManager* manager = ManagerOf(row.paramId);
        if (manager == nullptr)
            continue;
        // Cleared before each load. If the manager calls OnSampleState during the load, the flag
        // is set and the result is not handled twice; otherwise the returned code is passed on by
        // hand.
        mStateReceived = false;
        const unsigned code = manager->LoadSampleFromPath(newPath, row.paramId, true);
        if (!mStateReceived)
            OnSampleState(row.paramId, code, newPath);
    }
}

} // namespace Ondrel::JuceOndrelLib
