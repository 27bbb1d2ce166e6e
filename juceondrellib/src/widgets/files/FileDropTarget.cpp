/*
 * Decides whether files dragged over a widget may be dropped there, changes its look while they
 * hover, and passes the dropped paths on as signals. The element's attributes are read once into a
 * set of rules that the widget inherits. The resting colour and text are saved, and the optional
 * overlay is built, once the children have loaded, so that step has to come before the first drag.
 * After it, isInterestedInFileDrag tests the paths, fileDragEnter and fileDragExit switch the
 * look, and filesDropped restores it before it emits.
 */
#include "widgets/files/FileDropTarget.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/displays/OpenGLRenderedSmartComponent.h"

#include <boost/filesystem/operations.hpp>
#include <rapidxml/rapidxml.hpp>

#include <string_view>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr std::string_view kWildcardSpecials = "\\^.$()[]*+?/;";

// Turns a std::regex_error into a CException. The message quotes shown, the text as written in the
// XML, because expression may be the converted form: a bad wildcard is reported as "*.wav", not as
// ".*\.wav".
std::regex Compile(const std::string& expression, const std::string& what, const std::string& shown)
{
    try {
        return std::regex(expression, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        throw CException("Bad " + what + " in filedroptarget: \"" + shown + "\" : " + error.what(), __FILE__,
                         __LINE__);
    }
}

// The kinds a drop may name: anything else (devices, pipes, sockets) is refused whatever the rules.
bool IsDroppableKind(boost::filesystem::file_type type)
{
    using boost::filesystem::file_type;
    switch (type) {
    // These first two kinds matter when both files and folders are accepted: with just one of them
    // accepted, AcceptsPath has already insisted on that exact kind.
    case file_type::status_error:
    case file_type::file_not_found:
    case file_type::regular_file:
    case file_type::directory_file:
    case file_type::symlink_file:
        return true;
    default:
        return false;
    }
}

} // namespace

// Works one character at a time: "*", "?" and ";" become ".*", "." and "|", other characters from
// kWildcardSpecials get a backslash, and the rest are copied. "take?.wav" gives "take.\.wav".
std::string FileDropTargetAttributes::WildcardToRegex(const std::string& wildcard)
{
    std::string out;
    // Twice the input length is enough, since no character grows to more than two.
    out.reserve(wildcard.size() * 2);
    for (const char c : wildcard) {
        if (kWildcardSpecials.find(c) == std::string_view::npos)
            out += c;
        else if (c == '*')
            out += ".*";
        else if (c == '?')
            out += '.';
        else if (c == ';')
            out += '|';
        else {
            out += '\\';
            out += c;
        }
    }
    return out;
}

FileDropTargetAttributes ReadFileDropTargetAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                                      bool acceptFileDefault)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    FileDropTargetAttributes attributes;
    attributes.mAcceptFiles = acceptFileDefault;
    // An attribute found neither on the node nor in the style leaves value alone, so the struct's
    // defaults and acceptFileDefault stand.
    const auto readBool = [&](const char* name, bool& value) {
        if (const auto* attribute = XMLUtils::GetAttribute(name, node, style))
            // The reader names the attribute as its node in the error text.
            value = XMLUtils::ResolveConstantReference(std::string_view(attribute->value(), attribute->value_size()),
                                                       name, name, shared.mNumericConstants);
    };
    readBool("accept-file", attributes.mAcceptFiles);
    readBool("accept-folder", attributes.mAcceptFolders);
    readBool("accept-multiple", attributes.mAcceptMultiple);
    readBool("use-bg-color", attributes.mUseBackgroundColour);
    readBool("use-opengl-overlay", attributes.mUseOpenGLOverlay);

    const std::string wildcard = XMLUtils::GetAttributeString(shared, "wildcard", node, style, {});
    const std::string regex = XMLUtils::GetAttributeString(shared, "regex", node, style, {});
    // Empty text counts as not given, so an element can blank one pattern and use the other.
    if (!wildcard.empty() && !regex.empty())
        throw CException("filedroptarget: pattern and regex are mutually exclusive.", __FILE__, __LINE__);
    if (!regex.empty())
        attributes.mPattern = Compile(regex, "regex", regex);
    else if (!wildcard.empty())
        attributes.mPattern = Compile(FileDropTargetAttributes::WildcardToRegex(wildcard), "wildcard", wildcard);

    if (const auto colour = AColour::GetOptionalColourAttribute("fg-color-drag", node, style, shared))
        attributes.mDragColour = *colour;
    attributes.mDragText = XMLUtils::GetAttributeString(shared, "drag-text", node, style, {});
    return attributes;
}

FileDropTarget::FileDropTarget(const std::string& name, FileDropTargetAttributes attributes)
    : SmartComponentOver(name), FileDropTargetAttributes(std::move(attributes))
{
}

// Defined here because the header only forward-declares NamedSignal, and the unique_ptr members
// need the complete type to delete it.
FileDropTarget::~FileDropTarget() = default;

std::unique_ptr<FileDropTarget> FileDropTarget::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    return std::make_unique<FileDropTarget>(name, ReadFileDropTargetAttributes(node, shared, true));
}

// Takes the component as an argument so that the target and its overlay get the same choice of
// fill from one place.
FilledDrawable& FileDropTarget::DragFill(DeclarativeUI::SmartComponent& component) const
{
    return mUseBackgroundColour ? component.Background() : component.Foreground();
}

void FileDropTarget::UpdateAfterChildrenLoading()
{
    SmartComponentOver::UpdateAfterChildrenLoading();
    // This is the look fileDragExit puts back when there is no overlay; with one, the target's own
    // fill and text are not touched by a drag.
    mSavedColour = DragFill(*this).GetColour();
    mSavedText = GetText();
    if (!mUseOpenGLOverlay)
        return;

    auto overlay = std::make_unique<OpenGLRenderedSmartComponent>(getName().toStdString() + "_OpenGLOverlay");
    if (overlay->getWidth() == 0 && overlay->getHeight() == 0)
        overlay->setBounds(overlay->getX(), overlay->getY(), getWidth(), getHeight());
    // The search starts at the target itself, so its own context wins over an ancestor's, and it
    // ends at the nearest component that has one.
    for (auto* ancestor = static_cast<juce::Component*>(this); ancestor != nullptr;
         ancestor = ancestor->getParentComponent())
        if (auto* smart = dynamic_cast<DeclarativeUI::SmartComponent*>(ancestor); smart && smart->GetContext()) {
            overlay->SetContext(smart->GetContext());
            break;
        }
    // The drawable look the overlay shares with the target.
    overlay->Background().SetColour(Background().GetColour());
    overlay->Foreground().SetColour(Foreground().GetColour());
    overlay->SetTextColour(GetTextColour());
    overlay->Text().SetBaseFont(Text().GetBaseFont());
    overlay->Text().SetJustification(Text().GetJustification());
    overlay->SetCornerRadius(GetCornerRadius());
    overlay->SetCornerFlags(GetCornerFlags());
    if (const ComponentFXStack* effects = GetFXStack())
        effects->CopyTo(*overlay);
    // Has to follow the copying above, which would otherwise put the resting colour back over the
    // drag colour.
    DragFill(*overlay).SetColour(mDragColour);
    overlay->SetText(mDragText);
    overlay->setVisible(false);
    // Taken before the move, which empties the local pointer. The member does not own the overlay.
    mOverlay = overlay.get();
    AddSmartChild(std::move(overlay));
    mOverlay->Close();
}

bool FileDropTarget::AcceptsPath(const std::string& path) const
{
    // With an error code, status reports a failed lookup through its result instead of throwing.
    // It follows links, so a link is judged by what it points to.
    boost::system::error_code error;
    const boost::filesystem::file_type type = boost::filesystem::status(path, error).type();
    if (mAcceptFiles && !mAcceptFolders && type != boost::filesystem::regular_file)
        return false;
    if (mAcceptFolders && !mAcceptFiles && type != boost::filesystem::directory_file)
        return false;
    if (!IsDroppableKind(type))
        return false;
    // The pattern applies to regular files alone; a folder passes whatever its name. regex_match
    // has to cover the whole path, not just the file name: "*.wav" fits "/kits/a.wav" because ".*"
    // also runs across the slashes.
    return type != boost::filesystem::regular_file || !mPattern || std::regex_match(path, *mPattern);
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;
    if ((!mAcceptFiles && !mAcceptFolders) || (files.size() >= 2 && !mAcceptMultiple))
        return false;
    // One refused path refuses the whole drag; there is no partial drop.
    for (const juce::String& file : files)
        if (!AcceptsPath(file.toStdString()))
            return false;
    return true;
}

void FileDropTarget::fileDragEnter(const juce::StringArray&, int, int)
{
    if (mOverlay != nullptr) {
        mOverlay->Open();
        return;
    }
    FilledDrawable& fill = DragFill(*this);
    if (!fill.GetOwnColour() || *fill.GetOwnColour() != mDragColour)
        fill.SetColour(mDragColour);
    SetText(mDragText);
    repaint();
}

void FileDropTarget::fileDragExit(const juce::StringArray&)
{
    if (mOverlay != nullptr) {
        mOverlay->Close();
        return;
    }
    DragFill(*this).SetColour(mSavedColour);
    SetText(mSavedText);
    repaint();
}

void FileDropTarget::filesDropped(const juce::StringArray& files, int x, int y)
{
    // Restores the resting look first, so that slots run on a target that no longer shows the
    // drag.
    fileDragExit(files);
    // Becomes null when the component is deleted, which is how the loop notices that a slot has
    // destroyed this object and its signals.
    juce::Component::SafePointer<FileDropTarget> alive(this);
    std::string joined;
    for (const juce::String& file : files) {
        const std::string path = file.toStdString();
        DeclarativeUI::EmitOwnedSignal(mFileDropped, path);
        DeclarativeUI::EmitOwnedSignal(mFileDroppedCoords, path, x, y);
        // A slot may have removed this target.
        if (alive == nullptr)
            return;
        // Separators go between paths, with none at the end: two files give "a.wav;b.wav", a
        // single one just "a.wav".
        joined += (joined.empty() ? "" : ";") + path;
    }
    // The last two signals come once per drop, after the signals for the single files, and also
    // when just one file was dropped.
    DeclarativeUI::EmitOwnedSignal(mFileDroppedVoid);
    if (alive != nullptr)
        DeclarativeUI::EmitOwnedSignal(mMultipleFilesDropped, joined);
}

// A signal object is made when its name is registered; names not known here go on to the base
// class.
bool FileDropTarget::RegisterSignalImpl(const std::string& name)
{
    using namespace DeclarativeUI;
    if (name == "FileDropped")
        return MakeOwnedSignal(mFileDropped, *this, name, e_void_string);
    if (name == "FileDroppedCoords")
        return MakeOwnedSignal(mFileDroppedCoords, *this, name, e_void_string_int_int);
    if (name == "FileDroppedVoid")
        return MakeOwnedSignal(mFileDroppedVoid, *this, name, e_void_void);
    if (name == "MultipleFilesDropped")
        return MakeOwnedSignal(mMultipleFilesDropped, *this, name, e_void_string);
    return SmartComponentOver::RegisterSignalImpl(name);
}

} // namespace Ondrel::JuceOndrelLib
