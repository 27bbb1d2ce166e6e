#include "VST3/controller/GuiBrowserSettings.h"

#include "PresetBrowser/controller/FileCheckMemo.h"
#include "files/BoundedFile.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <mutex>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {
namespace {

using Stamps = std::vector<JuceOndrelLib::FileCheckMemo::Stamp>;

GuiBrowserSettings ReadSettings(const std::string& path)
{
    GuiBrowserSettings settings;
    // The preset database reads the whole file; here only its nodes for the browser matter.
    std::string text;
    const BoundedFile::Status status = BoundedFile::Read(path, xml_tools::kMaxXmlFileBytes, text);
    settings.hasRootNode = status == BoundedFile::Status::kRead && text.find("<rootnode") != std::string::npos;
    if (!settings.hasRootNode) {
        settings.refusal = status != BoundedFile::Status::kRead
                               ? BoundedFile::Refusal(path, status, xml_tools::kMaxXmlFileBytes)
                               : path + " holds no GUI description";
        return settings;
    }
    // Parsed from the bytes just read: the file is read once. One that does not parse stops the start.
    const auto document = xml_tools::ParseString(std::move(text), false);
    const auto* root = document->Document().first_node("rootnode", 8);
    settings.parsed = root != nullptr;
    if (!settings.parsed) {
        settings.refusal = path + " holds no GUI description";
        return settings;
    }
    const auto* database = root->first_node("database");
    settings.hasDatabaseNode = database != nullptr;
    if (database != nullptr)
        if (const auto* instruments = database->first_attribute("instruments"))
            settings.instruments = std::string(instruments->value());
    return settings;
}

} // namespace

GuiBrowserSettings GuiBrowserSettings::Of(const std::string& path)
{
    static std::mutex lock;
    static std::optional<std::pair<Stamps, GuiBrowserSettings>> kept;
    const std::optional<Stamps> before = JuceOndrelLib::FileCheckMemo::StampsOf({path});
    if (before) {
        const std::lock_guard<std::mutex> guard(lock);
        if (kept && kept->first == *before)
            return kept->second;
    }
    GuiBrowserSettings settings = ReadSettings(path);
    // Kept only when the file did not change while it was read.
    if (before && JuceOndrelLib::FileCheckMemo::StampsOf({path}) == before) {
        const std::lock_guard<std::mutex> guard(lock);
        kept.emplace(*before, settings);
    }
    return settings;
}

} // namespace Ondrel::WrapperLib
