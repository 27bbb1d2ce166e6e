/*
 * Turns one path text into four strings and sends each through its own signal. The text arrives
 * either from the bound data parameter, read by UpdateViewFromModel, or through the slot; both
 * ways end in FormatFilePath, which has NormalPath settle the path before it is cut into pieces.
 * Create sets the fallback texts and the existence check after construction, so the constructor
 * formats nothing, and a bound parameter is first shown from onAllGUILoaded.
 */
#include "FilePathFormatter.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <functional>
#include <string_view>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

namespace fs = boost::filesystem;

namespace {

// The name up to its last "."; the name itself without a dot, and for "." and "..".
std::string Stem(const std::string& fileName)
{
    // Cutting at the last dot would turn "." into an empty text and ".." into ".".
    if (fileName == "." || fileName == "..")
        return fileName;
    // "take.1.wav" gives "take.1"; a name whose only dot comes first, such as ".cfg", gives an
    // empty text.
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

} // namespace

FilePathFormatter* FilePathFormatter::Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                             SShared& shared)
{
    auto* element = const_cast<rapidxml::xml_node<char>*>(node);
    std::vector<ParamId> ids;
    // Without the attribute the list stays empty and the generator is passed as null, which is the
    // case in which the constructor registers the slot.
    if (node->first_attribute("param") != nullptr)
        ids.push_back(ParametersAttributes::ReadParameterAttributes(element, name, shared, "param").paramId);
    // std::move is only a cast and the constructor takes a reference, so ids.empty() still sees
    // the full list whichever argument is evaluated first.
    auto formatter = std::make_unique<FilePathFormatter>(name, ids.empty() ? nullptr : shared.mGenerator,
                                                         std::move(ids));
    formatter->SetEmptyFileName(XMLUtils::GetAttributeString(shared, "empty-path-file-name", node, nullptr, {}));
    formatter->SetEmptyParentFolderName(
        XMLUtils::GetAttributeString(shared, "empty-path-parent-folder-name", node, nullptr, {}));
    // An absent attribute leaves the member's default, true, in place.
    if (const auto* check = node->first_attribute("check-if-path-exists"))
        formatter->SetCheckIfPathExists(XMLUtils::ResolveConstantReference(
            std::string_view(check->value(), check->value_size()), "check-if-path-exists", "file-path-formatter",
            shared.mNumericConstants));
    // Until here the unique_ptr frees the object if reading an attribute throws.
    return formatter.release();
}

FilePathFormatter::FilePathFormatter(const std::string& formatterName, IParameterControllerGenerator* generator,
                                     std::vector<ParamId>&& parameterIds)
    : IViewControlled(generator, parameterIds, nullptr),
      mFilePath(std::make_unique<NamedSignal<void(const std::string&)>>()),
      mFileNameWithExt(std::make_unique<NamedSignal<void(const std::string&)>>()),
      mFileName(std::make_unique<NamedSignal<void(const std::string&)>>()),
      mParentFolderName(std::make_unique<NamedSignal<void(const std::string&)>>())
{
    name = formatterName;
    if (HasController()) {
        // The type is checked once at construction, so UpdateViewFromModel can treat the
        // parameter's data as text without asking again.
        IParameterController& controller = GetParameterController(kNoParamId);
        if (!controller.IsDataParam())
            throw Ondrel::CException("[FilePathFormatter] Parameter " + controller.GetName() + " is not a data.",
                                     "FilePathFormatter", __LINE__);
    } else if (GetEntries().empty()) {
        RegisterSlot("FormatFilePath", e_void_string, std::function<void(const std::string&)>([this](const std::string& path) {
                         FormatFilePath(std::string(path));
                     }));
    }
    // The signals are registered by raw pointer while the members own them, so they have to live
    // as long as the registration does.
    RegisterSignal("FilePath", e_void_string, mFilePath.get());
    RegisterSignal("FileNameWithExt", e_void_string, mFileNameWithExt.get());
    RegisterSignal("FileName", e_void_string, mFileName.get());
    RegisterSignal("ParentFolderName", e_void_string, mParentFolderName.get());
}

FilePathFormatter::~FilePathFormatter()
{
    // Comes before the members are destroyed, because the slot's function captures this and uses
    // them.
    EndSlotConnections();
}

void FilePathFormatter::onAllGUILoaded()
{
    if (HasController())
        UpdateViewFromModel(kNoParamId);
}

void FilePathFormatter::UpdateViewFromModel(ParamId)
{
    if (!HasController())
        return;
    // A null pointer or a size of zero or less counts as an empty path; strnlen keeps the read
    // within the size when no zero byte ends the text.
    const auto [data, size] = GetParameterController(kNoParamId).GetData();
    const char* bytes = static_cast<const char*>(data);
    // A data parameter's text is padded with zero bytes up to its size.
    FormatFilePath(bytes == nullptr || size <= 0 ? std::string()
                                                 : std::string(bytes, strnlen(bytes, static_cast<std::size_t>(size))));
}

std::string FilePathFormatter::NormalPath(const std::string& text) const
{
    const fs::path given(text);
    // Neither kind can be confirmed on the disk, so with the check on the result is empty. With it
    // off, "a/./b/../c" becomes "a/c" by text alone.
    if (!given.is_absolute() || text.size() > kMaxLookedUpPathLength)
        return mCheckIfPathExists ? std::string() : given.lexically_normal().string();
    // weakly_canonical accepts a path whose last parts do not exist: it resolves the existing
    // front and normalises the rest. The error_code form reports failure without throwing.
    boost::system::error_code error;
    const fs::path canonical = fs::weakly_canonical(given, error);
    // A failed look-up does not prove the path missing, so the written form is kept even when the
    // check is on.
    if (error)
        return given.lexically_normal().string();
    if (!mCheckIfPathExists)
        return canonical.string();
    // The type is tested rather than the error code, because a missing file may set the code as
    // well. Only file_not_found empties the path; status_error means that existence is unknown and
    // falls back to the lexical form.
    const fs::file_status status = fs::status(canonical, error);
    if (status.type() == fs::file_not_found)
        return {};
    return status.type() == fs::status_error ? given.lexically_normal().string() : canonical.string();
}

void FilePathFormatter::FormatFilePath(const std::string& path)
{
    // Bytes after a zero byte never reach the disk: they must not reach the display either.
    const fs::path normal(NormalPath(path.substr(0, path.find('\0'))));
    (*mFilePath)(normal.string());
    // For "/kits/snare.wav" the signals carry "/kits/snare.wav", "snare.wav", "snare" and "kits".
    // An empty path sends an empty "FilePath" and the fallback texts for the rest.
    const std::string fileName = normal.filename().string();
    (*mFileNameWithExt)(fileName.empty() ? mEmptyFileName : fileName);
    (*mFileName)(fileName.empty() ? mEmptyFileName : Stem(fileName));
    // A bare relative name such as "snare.wav" has no parent, so it gets the fallback folder name
    // too.
    const fs::path parent = normal.parent_path();
    (*mParentFolderName)(parent.empty() ? mEmptyParentFolderName : parent.filename().string());
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
