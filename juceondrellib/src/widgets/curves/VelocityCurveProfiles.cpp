/*
 * Lists, reads, writes and deletes named point lists stored as XML files in two folders under one
 * base. The object holds only the base path and looks at the disk anew on each call, so there is
 * no cached list to refresh after a save or a deletion. Folder queries use error codes and parsing
 * sits inside try blocks, which turns those failures into log lines and return values. Deletion is
 * static and goes through the resources' look-up instead of the base path.
 */
#include "widgets/curves/VelocityCurveProfiles.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "files/PathUtils.h"
#include "files/Resources.h"
#include "xml/xml_tools.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace Ondrel::JuceOndrelLib {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRootName = "rootnode";
constexpr const char* kPointName = "velocity-curve-point";
constexpr const char* kFolderCategory = "description";

// A folder query that fails counts as a missing folder; the failure is logged.
bool FolderExists(const std::string& folder)
{
    std::error_code error;
    // The error-code overload does not report a merely missing folder as an error, so only real
    // query failures are logged.
    const bool exists = fs::exists(folder, error);
    if (error)
        OLOG(kFolderCategory, CLog::kError, "Cannot query the profile folder ", folder, " : ", error.message());
    return exists && !error;
}

// The regular files of a folder (links followed), in the enumeration's order.
std::vector<fs::path> RegularFiles(const std::string& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    // A failure part-way ends the loop but keeps the files gathered so far.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // Has its own error code, so one entry that cannot be queried is skipped without ending
        // the enumeration.
        std::error_code status;
        if (entries->is_regular_file(status) && !status)
            files.push_back(entries->path());
    }
    if (error)
        OLOG(kFolderCategory, CLog::kError, "Cannot read the profile folder ", folder, " : ", error.message());
    return files;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (fs::path(folder) / name).string();
}

} // namespace

VelocityCurveProfiles::VelocityCurveProfiles(std::string baseFolder) : mBase(std::move(baseFolder)) {}

VelocityCurveProfiles VelocityCurveProfiles::FromResources()
{
    const std::string resources =
        PathUtils::RemoveTrailingSeparators(CSingleton<Resources>::GetInstance()->GetResourcesFolder());
    // The relative folder ends in a slash, so the base does too; joining "Factory" or "User" to it
    // later adds no second one.
    return VelocityCurveProfiles(Join(resources, kRelativeFolder));
}

std::string VelocityCurveProfiles::FactoryFolder() const
{
    return Join(mBase, "Factory");
}

std::string VelocityCurveProfiles::UserFolder() const
{
    return Join(mBase, "User");
}

std::vector<VelocityCurveProfiles::Entry> VelocityCurveProfiles::List() const
{
    std::vector<Entry> entries;
    if (!FolderExists(mBase) || !FolderExists(FactoryFolder()))
        return entries;
    const std::string extension = std::string(".") + kExtension;
    const auto add = [&](const std::string& folder, bool user) {
        // The extension must match exactly, case included: "soft.vel" is listed as "soft", while
        // "soft.VEL" is left out.
        for (const fs::path& file : RegularFiles(folder))
            if (file.extension().string() == extension)
                entries.push_back({file.stem().string(), user});
    };
    add(FactoryFolder(), false);
    // The user folder is optional, since Save creates it on first use.
    if (FolderExists(UserFolder()))
        add(UserFolder(), true);
    return entries;
}

VelocityCurveProfiles::Loaded VelocityCurveProfiles::Load(const Entry& entry, std::size_t maxPoints) const
{
    const std::string folder = entry.user ? UserFolder() : FactoryFolder();
    if (!FolderExists(folder))
        return {};
    // The last file of that stem, whatever its extension.
    std::string path;
    for (const fs::path& file : RegularFiles(folder))
        if (file.stem().string() == entry.name)
            path = file.string();
    // A default Loaded carries kUnchanged and no points, which is how each early return here says
    // that there is nothing to load.
    if (path.empty())
        return {};
    try {
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        // rapidxml nodes point into the text they were parsed from, so the buffer is declared
        // outside the call and lives as long as the nodes are read.
        std::string buffer;
        const xml_tools::Node* root = xml_tools::ParseFileAndGetRootNode(path, document, buffer, false);
        if (root == nullptr) {
            OLOG("midi", CLog::kError, " Error on opening XML file : filename_plug_prefmidi = ", path);
            return {};
        }
        // Points collect in this local value, and its outcome turns to kLoaded only after the last
        // check. A bad point half-way therefore hands no partial curve to the caller.
        Loaded loaded;
        for (const xml_tools::Node* point = root->first_node(kPointName); point != nullptr;
             point = point->next_sibling(kPointName)) {
            const xml_tools::Attribute* x = point->first_attribute("x");
            const xml_tools::Attribute* y = point->first_attribute("y");
            if (x == nullptr || y == nullptr)
                return {};
            // The strings are built from the stored length, because rapidxml values need not end
            // in a zero. Text that is no number, or is out of range for a float, makes stof throw,
            // which leads to kFailed below.
            loaded.points.emplace_back(std::stof(std::string(x->value(), x->value_size())),
                                       std::stof(std::string(y->value(), y->value_size())));
        }
        // Exactly maxPoints is still accepted: with a limit of 10, ten points load and eleven
        // throw. The exception goes to the handler below, so this case is logged like a parse
        // error.
        if (loaded.points.size() > maxPoints)
            throw std::length_error("Velocity curve editor - Trying to load too many points");
        loaded.outcome = LoadOutcome::kLoaded;
        return loaded;
    } catch (const std::exception& e) {
        OLOG(kFolderCategory, CLog::kError, "[XML] Error on parse midi config file ", path, " : ", e.what());
    } catch (...) {
        OLOG(kFolderCategory, CLog::kError, "[XML] Error on parse midi config file ", path);
    }
    // Both handlers end here.
    return {LoadOutcome::kFailed, {}};
}

bool VelocityCurveProfiles::Save(const std::string& name, const Points& points) const
{
    const std::string folder = UserFolder();
    if (!FolderExists(folder)) {
        std::error_code error;
        // Creates the last folder level only. If the base folder is missing too, this fails and
        // nothing is saved.
        fs::create_directory(folder, error);
        if (error) {
            OLOG(kFolderCategory, CLog::kError, "Cannot create the profile folder ", folder, " : ", error.message());
            return false;
        }
    }
    const std::string path = Join(folder, name + "." + kExtension);
    try {
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        xml_tools::Node* root = xml_tools::AddDeclaration(document);
        if (root == nullptr) {
            OLOG("midi", CLog::kError, " Error on opening XML document.");
            return false;
        }
        for (const auto& [x, y] : points) {
            xml_tools::Node* point = xml_tools::AddNode(*document, kPointName, root);
            // to_string writes six decimals, so 0.3333333 is stored as 0.333333 and a reloaded
            // point may differ slightly from the saved one.
            xml_tools::AddAttribute(*document, point, "x", std::to_string(x));
            xml_tools::AddAttribute(*document, point, "y", std::to_string(y));
        }
        if (!xml_tools::SaveFile(path, document)) {
            OLOG("midi", CLog::kError, " Failed to save midi config pref on file ", path);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        OLOG(kFolderCategory, CLog::kError, "[XML] Error on write midi config file ", path, " : ", e.what());
    } catch (...) {
        OLOG(kFolderCategory, CLog::kError, "[XML] Error on write midi config file ", path);
    }
    return false;
}

bool VelocityCurveProfiles::DeleteUserProfile(const std::string& name)
{
    // As the resources' look-up takes it: the double slash after the folder is accepted.
    std::string relative(kRelativeFolder);
    // For "soft" this gives "resources/vel_profiles//User/soft.vel". The extension is spelled out
    // here and has to stay in step with kExtension, or saved profiles would no longer be found.
    relative.append("/User/").append(name).append(".vel");
    std::string found;
    if (!CSingleton<Resources>::GetInstance()->FindFile(relative, found, false, true))
        return false;
    // The result of the removal is not looked at; the return value only tells that the look-up
    // found the file.
    std::remove(found.c_str());
    return true;
}

} // namespace Ondrel::JuceOndrelLib
