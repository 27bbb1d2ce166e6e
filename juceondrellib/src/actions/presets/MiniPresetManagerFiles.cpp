// The mini preset files: value texts, writing, reading and the error popup.
#include "MiniPresetManager.h"

#include "buildinfo/BuildInfo.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "mapping/PotardMappingVariant.h"
#include "xml/XMLUtils.h"
#include "actions/params/ParamValueText.h"
#include "dialogs/MessagePopup.h"
#include "xml/xml_tools.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <sstream>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::IParameterController;
namespace fs = boost::filesystem;

namespace {

// The text as one whole float: no leading blank, nothing after the number.
bool ReadWholeFloat(const std::string& text, float& value)
{
    // The eof test accepts only text that the number uses up, so "0.5" passes and "0.5x" fails.
    // Empty text fails at the extraction itself, because noskipws and the float read find no
    // character.
    std::istringstream stream(text);
    stream >> std::noskipws >> value;
    return !stream.fail() && stream.eof();
}

// Takes the length from the attribute, so the copy does not depend on a terminating zero after the
// value.
std::string Text(const rapidxml::xml_attribute<char>* attribute)
{
    return {attribute->value(), attribute->value_size()};
}

} // namespace

// Picks the text form by parameter kind, and ReadAndNotifyValue has to undo the same choice. A
// sample path is a data parameter too, so it is told apart first; other data becomes Base64, and
// the rest is written as its mapped value rather than its 0 to 1 position. Changing one form here
// without its reader breaks presets already saved.
std::string MiniPresetManager::GetValueAsText(const IParameterController& controller) const
{
    if (controller.IsDataParam())
        return controller.IsSamplePath()
                   ? ParamValueText::StoredSamplePath(controller.GetValueAsString(), mSamplesRootFolder, true)
                   : ParamValueText::ToBase64(controller.GetData());
    return ParamValueText::MappedValue(controller);
}

// Finds the parameter by key and sets it from text, the reverse of GetValueAsText. With duplicate
// keys in the declaration the first entry wins. An unknown key or a parameter without a controller
// counts as success, so a preset holding extra keys still loads.
int MiniPresetManager::ReadAndNotifyValue(const std::string& key, const std::string& value)
{
    const auto param = std::find_if(mParams.begin(), mParams.end(), [&key](const auto& p) { return p.mKey == key; });
    if (param == mParams.end())
        return 0;
    IParameterController* controller = FindParameterController(param->mParamId);
    if (controller == nullptr)
        return 0;
    if (controller->IsDataParam()) {
        if (controller->IsSamplePath()) {
            const std::string path = ParamValueText::RestoredSamplePath(value, mSamplesRootFolder);
            controller->SetData(path.data(), static_cast<int32_t>(path.size()), false);
            return 0;
        }
        std::vector<char> bytes;
        // The decoder gets the parameter's own data size along with the text. When it fails
        // nothing is set, and the parameter keeps the value it had before this call.
        if (!ParamValueText::FromBase64(value, controller->GetDataSize(), bytes)) {
            OLOG(kLogCategory, CLog::kError, "ReadAndNotifyValue", " cannot decode data for key ", key);
            return 3;
        }
        controller->SetData(bytes.data(), static_cast<int32_t>(bytes.size()), false);
        return 0;
    }
    // Discrete parameters are stored by item text, so a preset follows an item that moves in the
    // list. A text no longer in the list selects the first item. The index is then spread over 0
    // to 1: item 2 of 5 becomes 2 / 4 = 0.5.
    if (controller->IsDiscrete()) {
        const std::vector<std::string> items = controller->GetItemList();
        const auto found = std::find(items.begin(), items.end(), value);
        const std::size_t index = found == items.end() ? 0 : static_cast<std::size_t>(found - items.begin());
        const int count = controller->GetItemCount();
        // A list with one item or none would divide by zero or less, so it gets position 0.
        controller->SetValue(false, count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f);
        return 0;
    }
    float read = 0.0f;
    if (!ReadWholeFloat(value, read)) {
        OLOG(kLogCategory, CLog::kError, "ReadAndNotifyValue", " cannot decode float value for key ", key);
        return 3;
    }
    // The file holds the mapped value, which the mapping turns back into a position. NaN needs its
    // own test because std::clamp compares with less-than and would hand it through unchanged;
    // other results outside the range are pulled to 0 or 1.
    const float position = controller->GetMapping().ValueToPosition(read);
    controller->SetValue(false, std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, 1.0f));
    return 0;
}

int MiniPresetManager::ReadFile(const std::string& fullPath)
{
    // rapidxml nodes can point into the text they were parsed from, so buffer has to stay in scope
    // for as long as the nodes are read.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    std::string buffer;
    rapidxml::xml_node<char>* root = nullptr;
    try {
        boost::system::error_code error;
        // The error_code overload reports a missing file without throwing. The size is tested
        // before ParseFile in the same condition, so an oversized file is never parsed.
        const auto size = fs::file_size(fullPath, error);
        if (!error && size <= kMaxFileBytes && xml_tools::ParseFile(fullPath, document, buffer, true))
            root = document->first_node("rootnode");
    } catch (const std::exception& error) {
        OLOG(kLogCategory, CLog::kError, "LoadInternal", " ", error.what());
    }
    // A missing file, one over the limit, a parse error and a document without "rootnode" all end
    // here with the same code.
    if (root == nullptr)
        return 2;
    // Has to stay below the check above: a file that cannot be read then leaves the parameters as
    // they were.
    ResetResettable();
    // The elements as written: a file from outside gets none of the GUI language's loops and conditions.
    int code = 0;
    for (const auto* param = root->first_node("param"); param != nullptr; param = param->next_sibling("param")) {
        // The try block sits inside the loop, so an element with a missing attribute or a throwing
        // value is logged and the elements after it are still applied.
        try {
            const auto* key = param->first_attribute("key");
            XMLUtils::ThrowIfAttributeMissing(key, __FILE__, __LINE__, "key", kLogCategory);
            const auto* value = param->first_attribute("value");
            XMLUtils::ThrowIfAttributeMissing(value, __FILE__, __LINE__, "value", kLogCategory);
            code = ReadAndNotifyValue(Text(key), Text(value));
        } catch (const std::exception& error) {
            OLOG(kLogCategory, CLog::kError, "LoadInternal", " ", error.what());
            code = 3;
        }
    }
    return code;
}

// Builds the document in memory first and touches the disk only afterwards. Returns 0 on success,
// 4 when the content cannot be made and 5 when the folder or file cannot be written, the codes
// ShowFileError turns into messages.
int MiniPresetManager::WriteFile(const std::string& path)
{
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    rapidxml::xml_node<char>* root = xml_tools::AddDeclaration(document);
    if (root == nullptr) {
        OLOG(kLogCategory, CLog::kError, "SaveInternal", " Error on creating XML document.");
        return 4;
    }
    // ReadFile looks only at "param" elements, so this version is information for a reader of the
    // file and is not checked on load.
    xml_tools::AddAttribute(*document, xml_tools::AddNode(*document, "instrument_version", root), "value",
                            BuildInfo::Version());
    for (const MiniPresetParam& param : mParams) {
        const IParameterController* controller = FindParameterController(param.mParamId);
        // A parameter whose conditions are not met is left out of the file, so a later load has no
        // element to set it from.
        if (controller == nullptr || !AreSaveConditionsMet(param.mConditions))
            continue;
        auto* node = xml_tools::AddNode(*document, "param", root);
        xml_tools::AddAttribute(*document, node, "key", param.mKey);
        xml_tools::AddAttribute(*document, node, "value", GetValueAsText(*controller));
        // The position is written beside the mapped value for parameters that hold no data.
        // ReadFile takes "value" alone, so editing "normalized" by hand changes nothing on load.
        if (!controller->IsDataParam())
            xml_tools::AddAttribute(*document, node, "normalized", ParamValueText::Fixed(controller->GetValue()));
    }
    // A folder that cannot be made is a file that cannot be written.
    try {
        // A bare file name has an empty parent path, which cannot be created as a folder, so that
        // case goes straight to saving.
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty() && fs::status(folder).type() == fs::file_not_found)
            fs::create_directories(folder);
    } catch (const std::exception& error) {
        OLOG(kLogCategory, CLog::kError, "SaveInternal", " Failed to save preset ", path, " : ", error.what());
        return 5;
    }
    try {
        // An empty path is caught before SaveFile is called and reported like a failed write.
        if (path.empty() || !xml_tools::SaveFile(path, document)) {
            OLOG(kLogCategory, CLog::kError, "SaveInternal", " Failed to save preset ", path);
            return 5;
        }
    } catch (const std::exception& error) {
        // The printer refuses a text that is not UTF-8: the content cannot be made.
        OLOG(kLogCategory, CLog::kError, "SaveInternal", " ", error.what());
        return 4;
    }
    return 0;
}

void MiniPresetManager::SaveInternal(const std::string& path)
{
    if (const int code = WriteFile(path); code != 0)
        ShowFileError(code, path);
}

// Codes 2 and 3 come from loading, 4 and 5 from saving; with any other code, 0 included, no popup
// opens.
void MiniPresetManager::ShowFileError(int code, const std::string& path)
{
    std::string message;
    switch (code) {
    case 2:
        message = "An error occurred when loading file " + path + ". File could not be opened.";
        break;
    case 3:
        message = "An error occurred when loading file " + path + ". File content is corrupted.";
        break;
    case 4:
        message = "An error occurred when saving file " + path + ". File content could not be created.";
        break;
    case 5:
        message = "An error occurred when saving file " + path + ". File could not be written on disk.";
        break;
    default:
        return;
    }
    // The popup is looked up on the first error and then kept. While none is found the pointer
    // stays null, so the next error searches again, and the current message is not shown.
    if (mMessagePopup == nullptr && mRootComponent != nullptr)
        mMessagePopup = dynamic_cast<MessagePopup*>(mRootComponent->FindChild(MessagePopup::kTypeName, true));
    if (mMessagePopup == nullptr)
        return;
    mMessagePopup->SetPopupType(IMessagePopup::Error);
    mMessagePopup->SetMessage(message);
    mMessagePopup->Open();
}

} // namespace Ondrel::JuceOndrelLib
