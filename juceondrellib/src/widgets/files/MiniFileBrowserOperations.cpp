// The mini file browser's file operations: the popups it borrows, Save As,
// Delete and Open.
#include "widgets/files/MiniFileBrowser.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "PresetBrowser/database/queries/PresetTexts.h"
#include "dialogs/MessagePopup.h"
#include "dialogs/TextInputPopup.h"
#include "Utils/FileDialogRunner.h"

#include <boost/filesystem.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace fs = boost::filesystem;

namespace {

template <class Popup>
Popup* FindPopup(const DeclarativeUI::SShared& shared, const std::string& name)
{
    const auto found = shared.mComponents.find(name);
    return found == shared.mComponents.end() ? nullptr : dynamic_cast<Popup*>(found->second);
}

} // namespace

void MiniFileBrowser::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    ComboboxView::InitAfterAllGUILoaded(shared);
    const auto has = [this](SubNodeType type) {
        return std::any_of(mSubNodes.begin(), mSubNodes.end(), [type](const SubNode& sub) { return sub.type == type; });
    };
    if (has(SubNodeType::SaveAs)) {
        mTextInputPopup = FindPopup<TextInputPopup>(shared, "TextInputPopup");
        if (mTextInputPopup == nullptr)
            throw CException("Mandatory component TextInputPopup not found", __FILE__, __LINE__);
        if (SaveAsFolder().empty())
            throw CException("[MiniFileBrowser] You're adding a SaveAs option but all folders are read only.",
                             __FILE__, __LINE__);
    }
    mMessagePopup = FindPopup<MessagePopup>(shared, "MessagePopup");
    if (mMessagePopup == nullptr && has(SubNodeType::Delete))
        throw CException("Mandatory component MessagePopup not found", __FILE__, __LINE__);
    RefreshFileSet();
}

std::string MiniFileBrowser::SaveAsFolder() const
{
    const auto found = std::find_if(mSubNodes.rbegin(), mSubNodes.rend(), [](const SubNode& sub) {
        return sub.type == SubNodeType::Folder && (sub.flags & kReadOnly) == 0;
    });
    return found == mSubNodes.rend() ? std::string() : found->text;
}

void MiniFileBrowser::EmitSaveAndSelect(const std::string& path)
{
    DeclarativeUI::EmitOwnedSignal(mSaveFile, path);
    SelectFile(path);
}

void MiniFileBrowser::onSaveAsSelected(const std::string& extension)
{
    if (mTextInputPopup == nullptr)
        return;
    const std::string initial = mCurrentFilePath.empty() ? std::string() : fs::path(mCurrentFilePath).stem().string();
    mTextInputPopup->Setup(
        [self = SafePointer<MiniFileBrowser>(this), extension](const std::string& typed) {
            return self != nullptr && self->SaveAs(typed, extension);
        },
        initial, "Save As", "", mMaxFileNameLength);
    mTextInputPopup->Open();
}

bool MiniFileBrowser::SaveAs(const std::string& typed, const std::string& extension)
{
    if (typed.empty())
        return false;
    const std::string path = (fs::path(SaveAsFolder()) / (typed + extension)).string();
    if (ValidateName(typed) != 0)
        return false;
    boost::system::error_code error;
    if (fs::exists(path, error) && mMessagePopup != nullptr) {
        mMessagePopup->SetPopupType(IMessagePopup::Save);
        if (auto* title = mMessagePopup->GetTitleComponent())
            title->SetText("Save As");
        mMessagePopup->SetMessage("File '" + typed + "' already exists. Do you want to replace it?");
        const SafePointer<MiniFileBrowser> self(this);
        mMessagePopup->SetButton(0, "Ok", [self, path] {
            if (self != nullptr)
                self->EmitSaveAndSelect(path);
            return true;
        }, true, true);
        mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
        mMessagePopup->Open();
        return true;
    }
    EmitSaveAndSelect(path);
    return true;
}

void MiniFileBrowser::onDeleteSelected()
{
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Delete);
    mMessagePopup->SetMessage("Are you sure you want to remove this file?");
    const SafePointer<MiniFileBrowser> self(this);
    mMessagePopup->SetButton(0, "Ok", [self] {
        if (self == nullptr)
            return true;
        boost::system::error_code error;
        if (!fs::remove(self->mCurrentFilePath, error) || error) {
            if (!error)
                error = boost::system::errc::make_error_code(boost::system::errc::no_such_file_or_directory);
            OLOG("MiniFileBrowser", CLog::kError, "Failed to remove file ", self->mCurrentFilePath, " Error code: ",
                 error.message());
        }
        self->ApplyFilePath({});
        return true;
    }, true, true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true, true);
    mMessagePopup->Open();
}

std::string MiniFileBrowser::OpenPatterns() const
{
    std::string patterns;
    for (const std::string& extension : mExtensions)
        patterns += (patterns.empty() ? "*" : ";*") + extension;
    return patterns;
}

void MiniFileBrowser::onOpenSelected()
{
    FileDialogRunner::Request request;
    request.title = "Find a file";
    request.patterns = OpenPatterns();
    request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    FileDialogRunner::Show(request, [self = SafePointer<MiniFileBrowser>(this)](const juce::Array<juce::File>& files) {
        if (self != nullptr && !files.isEmpty())
            self->SelectFile(files.getFirst().getFullPathName().toStdString());
    });
}

} // namespace Ondrel::JuceOndrelLib
