/*
 * Collects the tutorial XML files of a folder and turns each one into a Tutorial made of steps.
 * GetTutosAndParams sorts the files and gives each to its own FileParse, which walks the children
 * of "rootnode" in document order. A "set" node and the "screen" after it fill the same Action,
 * and only a finished screen moves on to the next one. Bad content is logged and marks the file as
 * failed while reading mostly goes on, so one pass can report several problems; a failed file is
 * left out of the list. Parameter ids, the news tutorial name and the category flag go straight to
 * the caller's variables.
 */
#include "Tutorials/TutorialFileReader.h"

#include "files/BoundedFile.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Preset/data/PresetFolders.h"
#include "text/StringUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/xml_tools.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <set>
#include <system_error>

namespace Ondrel::JuceOndrelLib::Tutorials {

// Logs a reading problem and marks the file as failed.
#define TUTORIAL_READ_FAIL(...)                             \
    do {                                                    \
        mError = true;                                      \
        OLOG(kTutorialLogCategory, CLog::kError, __VA_ARGS__); \
    } while (0)

namespace {

namespace fs = std::filesystem;
using Node = rapidxml::xml_node<char>;

constexpr const char* kTutorialLogCategory = "gui";
constexpr const char* kTutorialDefaultCategory = "Main Panel";

// The comparison is case-sensitive, so "intro.XML" is not listed. The size test comes first
// because the subtraction would wrap around on a path shorter than four characters.
bool EndsWithXml(const std::string& path)
{
    constexpr std::string_view kExtension = ".xml";
    return path.size() >= kExtension.size() &&
           path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) == 0;
}

const rapidxml::xml_attribute<char>* Attribute(const Node* node, const char* name)
{
    return node->first_attribute(name);
}

// Takes the attribute text as written, without the shared constants. A missing attribute and an
// empty one both give an empty string, so callers that must tell them apart test Attribute for
// null first.
std::string RawText(const Node* node, const char* name)
{
    const auto* attribute = Attribute(node, name);
    return attribute == nullptr ? std::string() : std::string(attribute->value(), attribute->value_size());
}

// Needed because std::from_chars, unlike atof, does not accept leading white space. The cast to
// unsigned char keeps std::isspace defined for bytes above 127.
std::string_view SkipLeadingBlanks(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])) != 0)
        ++start;
    return text.substr(start);
}

// The leading decimal number, the way atof reads it; 0 when there is none.
double ReadLeadingDecimal(std::string_view text)
{
    text = SkipLeadingBlanks(text);
    // std::from_chars does not accept a plus sign either, so it is removed by hand: " +0.5 dB"
    // gives 0.5. A number out of range gives 0, the same as no number.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

int ReadLeadingInteger(const std::string& text)
{
    return StringUtils::ToIntLikeAtoi(text);
}

// A base-10 int that must be there (trailing text ignored); throws otherwise.
int ReadStrictInteger(const std::string& text, std::string_view name)
{
    std::string_view digits = SkipLeadingBlanks(text);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Fails both when no digit is found and when the value does not fit an int. "12px" gives 12,
    // "px" throws. The exception leaves FileParse::Read, so it ends the reading of the whole file.
    if (result.ec != std::errc())
        throw Ondrel::CException("Attribute " + std::string(name) + " is not a number: " + text, __FILE__, __LINE__);
    return value;
}

// Turns the two characters backslash and n into one line feed. A backslash before another
// character, or at the very end of the text, is kept as it is.
std::string ReplaceEscapedLineFeeds(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 1 < text.size() && text[index + 1] == 'n') {
            result += '\n';
            ++index;
        } else {
            result += text[index];
        }
    }
    return result;
}

// The reading of one file into one tutorial; the shared by-products are the caller's.
class FileParse {
public:
    FileParse(const TutorialFile& file, DeclarativeUI::SShared& shared, std::vector<uint32_t>& paramIds,
              std::string& newsTutoName, const std::string& presetsFolder)
        : mShared(shared), mParamIds(paramIds), mNewsTutoName(newsTutoName), mPresetsFolder(presetsFolder)
    {
        mTutorial.name = file.name;
        mTutorial.path = file.path;
    }

    // False when the file ended silently (unreadable, empty, no rootnode).
    bool Read(bool& hasCategory)
    {
        // A FIFO or device would stop the editor's opening: refused before it is opened.
        if (BoundedFile::Check(mTutorial.path, TutorialFileReader::kMaxFileBytes) == BoundedFile::Status::kNotRegular)
            throw Ondrel::CException("The file is not a regular file", __FILE__, __LINE__);
        std::error_code error;
        const std::uintmax_t size = fs::file_size(mTutorial.path, error);
        // A failure to get the size is not reported here; ParseFile then decides, with the same
        // byte limit.
        if (!error && size > TutorialFileReader::kMaxFileBytes)
            throw Ondrel::CException("The file is too large: " + std::to_string(size) + " bytes", __FILE__, __LINE__);
        const xml_tools::DocumentPtr document = std::make_unique<xml_tools::Document>();
        // The rapidxml nodes point into the parsed text rather than owning a copy, so buffer and
        // document must both stay alive until WalkRoot returns. Anything kept in the tutorial is
        // copied into strings or numbers.
        std::string buffer;
        if (!xml_tools::ParseFile(mTutorial.path, document, buffer, false, TutorialFileReader::kMaxFileBytes))
            return false;
        Node* root = document->first_node("rootnode");
        if (root == nullptr)
            return false;
        WalkRoot(*root, hasCategory);
        return true;
    }

    bool HasError() const { return mError; }
    Tutorial& GetTutorial() { return mTutorial; }

private:
    int IntegerAttribute(const Node& node, const char* name) const
    {
        return XMLUtils::GetAttribute<int>(name, &node, nullptr, mShared.mNumericConstants, 0, INT_MAX);
    }

    void WalkRoot(Node& root, bool& hasCategory)
    {
        std::string previous;
        for (Node* node : XMLUtils::GetNamedChildren(&root, "")) {
            if (IntegerAttribute(*node, "skip") >= 1)
                continue;
            const std::string name(node->name(), node->name_size());
            // previous is left unchanged here, so after a "set" each further node is reported
            // until a screen has been read. The node is dropped, because its content would
            // otherwise mix with the step the set has begun.
            if (previous == "set" && name != "screen") {
                TUTORIAL_READ_FAIL("Tutorials - The node 'Set' isn't followed by a node 'Screen'");
                continue;
            }
            if (mCurrent + 1 > TutorialFileReader::kMaxSteps) {
                TUTORIAL_READ_FAIL("Tutorials - Too many steps in ", mTutorial.name);
                return;
            }
            // Makes room for the step being filled. mCurrent moves only when a screen completes,
            // so for "set" then "screen" the second resize changes nothing and both write to the
            // same Action. CurrentAction is valid only after this line.
            mTutorial.actions.resize(mCurrent + 1);
            bool done = true;
            if (name == "set") {
                ReadSet(*node);
            } else if (name == "category") {
                mTutorial.category = RawText(node, "title");
                hasCategory = true;
            } else if (name == "screen") {
                done = ReadScreen(*node);
            }
            // An abandoned screen does not count as the one that must follow a set: previous stays
            // "set", and the next screen fills the same Action.
            if (done)
                previous = name;
        }
    }

    Action& CurrentAction() { return mTutorial.actions[mCurrent]; }

    // count is the number already stored, so exactly kMaxItemsPerStep items fit and the next one
    // fails. Going over the limit rejects the whole file, not just the extra item.
    bool CheckRoom(std::size_t count, const char* what)
    {
        if (count < TutorialFileReader::kMaxItemsPerStep)
            return true;
        TUTORIAL_READ_FAIL("Tutorials - Too many ", what, " in a step of ", mTutorial.name);
        return false;
    }

    void ReadSet(Node& set)
    {
        struct Entry {
            int id;
            std::string title;
        };
        std::vector<Entry> entries;
        DeclarativeUI::UIBuilderUtils::ForEachChildNode(
            &set, mShared, "",
            [&](Node* child) {
                if (std::string_view(child->name(), child->name_size()) != "multiple_params")
                    return;
                const auto parameter = DeclarativeUI::ParametersAttributes::GetParameterAttribute(
                    child, mTutorial.name, Attribute(child, "param"), mShared);
                std::string title = XMLUtils::GetRequiredAttributeString(mShared, "title", child);
                // An id of -1 is skipped without an error. The title has been read by then, so it
                // is required even for such a node.
                if (parameter.id != -1)
                    entries.push_back(Entry{parameter.id, std::move(title)});
            },
            0);
        for (const Entry& entry : entries) {
            if (!CheckRoom(CurrentAction().params.size(), "parameters"))
                break;
            // The title carries the command and the value around the first colon:
            // "SetToMapped:0.5" has its colon at 11, giving the value 0.5 and the mapped flag. Any
            // other word before the colon gives an unmapped value.
            const std::size_t colon = entry.title.find(':');
            if (colon != std::string::npos)
                CurrentAction().params.push_back(
                    ParamSetting{static_cast<uint32_t>(entry.id),
                                 static_cast<float>(ReadLeadingDecimal(std::string_view(entry.title).substr(colon + 1))),
                                 entry.title.compare(0, colon, "SetToMapped") == 0});
            // Done even when the title has no colon: the parameter then gets no setting in this
            // step, but its id is still handed to the caller. Duplicates are not filtered here.
            mParamIds.push_back(static_cast<uint32_t>(entry.id));
        }
        for (Node* signal : XMLUtils::GetNamedChildren(&set, "signal"))
            AddPreSignal(*signal);
    }

    // Serves both the signals of a "set" and those of a "screen". They share one list and one
    // limit per step, and those of the set come first because it is read first.
    void AddPreSignal(const Node& node)
    {
        if (!CheckRoom(CurrentAction().preSignals.size(), "signals"))
            return;
        PreSignal signal;
        signal.dest = XMLUtils::GetRequiredAttributeString(mShared, "dest", &node);
        signal.slot = XMLUtils::GetRequiredAttributeString(mShared, "slot", &node);
        signal.value = XMLUtils::GetAttributeString(mShared, "value", &node, nullptr, {});
        CurrentAction().preSignals.push_back(std::move(signal));
    }

    bool PresetExists(const std::string& value)
    {
        // The folder is looked up at the first preset only, and not at all if the caller gave one.
        // The separate flag keeps an empty result from being looked up again.
        if (!mPresetsFolderKnown) {
            if (mPresetsFolder.empty())
                mPresetsFolder = PresetFolders::GetPresetsFolder();
            mPresetsFolderKnown = true;
        }
        std::error_code error;
        // The folder and the value are joined without adding a separator. The value is then tried
        // alone, which accepts a full path. A file system error counts as not found.
        return fs::exists(mPresetsFolder + value, error) || fs::exists(value, error);
    }

    // False when the screen is abandoned.
    bool ReadScreen(Node& node)
    {
        Screen screen;
        screen.title = mTutorial.name;
        // An unknown condition abandons the screen at once. A missing or empty one lets the
        // reading continue, so that the other problems of the screen are logged too before the
        // check at the end.
        if (const auto* cond = Attribute(&node, "cond")) {
            const std::string value(cond->value(), cond->value_size());
            if (value == "next") {
                screen.condition = ConditionKind::Next;
            } else if (!value.empty()) {
                TUTORIAL_READ_FAIL("Tutorials - The specified condition is unknown", value, " ", mTutorial.name);
                return false;
            }
        }
        if (Attribute(&node, "title") != nullptr) {
            screen.title = XMLUtils::GetRequiredAttributeString(mShared, "title", &node);
            screen.texts.push_back(TextItem{0, screen.title});
        }
        // Each marked screen overwrites the name, so among several marked tutorials the last one
        // in sorted file order wins.
        if (const auto* news = Attribute(&node, "is-news-tuto")) {
            if (xml_tools::GetBoolAttribute(news, "screen"))
                mNewsTutoName = mTutorial.name;
        }
        if (Attribute(&node, "preset") != nullptr) {
            const std::string preset = XMLUtils::GetRequiredAttributeString(mShared, "preset", &node);
            if (!PresetExists(preset)) {
                TUTORIAL_READ_FAIL("Tutorials - Preset not found  : ", preset, " ", mTutorial.name);
                return false;
            }
            CurrentAction().preset = preset;
        }
        // Texts keep a fixed order: the title with style 0, this attribute with style 2, then the
        // "body" children in document order.
        if (Attribute(&node, "text") != nullptr)
            screen.texts.push_back(TextItem{2, RawText(&node, "text")});
        screen.components = RawText(&node, "components");
        ReadBodiesAndSignals(node, screen);
        ReadZones(node, screen);
        ReadTooltips(node, screen);
        if (screen.condition != ConditionKind::Next)
            TUTORIAL_READ_FAIL("Tutorials - No condition has been specified to go to the next step : ", screen.title, " ",
                 mTutorial.name);
        CurrentAction().screen = std::move(screen);
        // Must come after the screen is stored, since CurrentAction uses this index. It also
        // happens for a screen without a condition, so the following nodes go to a new step.
        ++mCurrent;
        return true;
    }

    void ReadBodiesAndSignals(const Node& node, Screen& screen)
    {
        for (Node* child : XMLUtils::GetNamedChildren(&node, "")) {
            if (IntegerAttribute(*child, "hide") >= 1)
                continue;
            const std::string_view name(child->name(), child->name_size());
            if (name == "signal") {
                // Signals go directly into the current Action, while the texts wait in the local
                // screen until ReadScreen stores it.
                AddPreSignal(*child);
                continue;
            }
            if (name != "body")
                continue;
            const std::string styleName = RawText(child, "style");
            int32_t style = 0;
            if (!FindTextStyle(styleName, style)) {
                TUTORIAL_READ_FAIL("Tutorials - Style doesn't exists  : ", styleName, " ", mTutorial.name);
                continue;
            }
            if (!CheckRoom(screen.texts.size(), "texts"))
                continue;
            constexpr int32_t kImageStyle = 8;
            // An image body names its file in "path"; the other styles take their content from
            // "text". The attribute is required in both cases.
            screen.texts.push_back(TextItem{
                style, XMLUtils::GetRequiredAttributeString(mShared, style == kImageStyle ? "path" : "text", child)});
        }
    }

    void ReadZones(const Node& node, Screen& screen)
    {
        for (Node* child : XMLUtils::GetNamedChildren(&node, "zone")) {
            // Checked before "hide", so even a hidden zone needs all four attributes. The return
            // gives up the remaining zones of the step, but ReadScreen goes on with the tooltips.
            if (Attribute(child, "x") == nullptr || Attribute(child, "y") == nullptr ||
                Attribute(child, "w") == nullptr || Attribute(child, "h") == nullptr) {
                TUTORIAL_READ_FAIL("Tutorials - A zone is missing a mandatory argument for step ", screen.title, " ",
                     mTutorial.name);
                return;
            }
            if (IntegerAttribute(*child, "hide") != 0)
                continue;
            if (!CheckRoom(screen.zones.size(), "zones"))
                return;
            Zone zone;
            zone.x = ReadLeadingInteger(RawText(child, "x"));
            zone.y = ReadLeadingInteger(RawText(child, "y"));
            zone.w = ReadLeadingInteger(RawText(child, "w"));
            zone.h = ReadLeadingInteger(RawText(child, "h"));
            zone.id = RawText(child, "id");
            if (Attribute(child, "parent") != nullptr) {
                zone.parent = RawText(child, "parent");
                // "offset-y" is looked at only together with "parent". Unlike the four coordinates
                // it must start with a number, otherwise the whole file is refused.
                if (Attribute(child, "offset-y") != nullptr)
                    zone.offsetY = ReadStrictInteger(RawText(child, "offset-y"), "offset-y");
            }
            screen.zones.push_back(std::move(zone));
        }
    }

    void ReadTooltips(const Node& node, Screen& screen)
    {
        std::size_t count = 0;
        for (Node* child : XMLUtils::GetNamedChildren(&node, "tooltip")) {
            if (Attribute(child, "id") == nullptr || Attribute(child, "text") == nullptr) {
                TUTORIAL_READ_FAIL("Tutorials - A tooltip is missing a mandatory argument for step ", screen.title, " ",
                     mTutorial.name);
                return;
            }
            // Counts the tooltips of the whole step, because they are spread over one group per id
            // and no single group's size gives the total.
            if (!CheckRoom(count++, "tooltips"))
                return;
            Tooltip tooltip;
            tooltip.zone.id = RawText(child, "id");
            tooltip.text = ReplaceEscapedLineFeeds(RawText(child, "text"));
            std::vector<Tooltip>& group = screen.tooltips[tooltip.zone.id];
            // A position needs x, y and w together; with only x and y given, the tooltip counts as
            // having no coordinates. The height is not read from the file and is set to 1.
            if (Attribute(child, "x") != nullptr && Attribute(child, "y") != nullptr &&
                Attribute(child, "w") != nullptr) {
                tooltip.zone.x = ReadLeadingInteger(RawText(child, "x"));
                tooltip.zone.y = ReadLeadingInteger(RawText(child, "y"));
                tooltip.zone.w = ReadLeadingInteger(RawText(child, "w"));
                tooltip.zone.h = 1;
            } else {
                // One id may have several positioned tooltips but only one without coordinates. A
                // second one marks the file as failed.
                const bool emptyTaken = std::any_of(group.begin(), group.end(),
                                                    [](const Tooltip& other) { return other.noCoords; });
                if (emptyTaken)
                    TUTORIAL_READ_FAIL("Tutorials - This tooltip already has empty coords ", screen.title, " ", mTutorial.name);
                tooltip.noCoords = true;
            }
            group.push_back(std::move(tooltip));
        }
    }

    DeclarativeUI::SShared& mShared;
    std::vector<uint32_t>& mParamIds;
    std::string& mNewsTutoName;
    std::string mPresetsFolder;
    // Tells "not looked up yet" from "looked up and empty" for mPresetsFolder.
    bool mPresetsFolderKnown = false;
    Tutorial mTutorial;
    // Index of the Action being filled, which is also the number of screens completed so far.
    std::size_t mCurrent = 0;
    // Never reset: one problem anywhere is enough to keep the tutorial out of the list.
    bool mError = false;
};

} // namespace

// Adds to what files already holds, so it can be called for several folders in turn. An empty or
// missing folder adds nothing and logs nothing.
void TutorialFileReader::ListTutorialFiles(std::vector<TutorialFile>& files, const std::string& folder)
{
    if (folder.empty())
        return;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    // Paths found by an earlier call are loaded first, so the same path is not listed twice. They
    // are compared as text.
    std::set<std::string> known;
    for (const TutorialFile& file : files)
        known.insert(file.path);
    // Directory links are not followed, so a link loop cannot make the walk endless.
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    // The error_code form of increment is used so that a failing folder does not throw. An error
    // ends the walk, and the files found until then are kept.
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        // Entries directly in the folder have depth 0. An entry at kMaxFolderDepth is still
        // examined, but a folder at that depth is not entered.
        if (entry.depth() >= kMaxFolderDepth)
            entry.disable_recursion_pending();
        const std::string path = entry->path().string();
        if (!EndsWithXml(path) || known.count(path) != 0)
            continue;
        // The limit covers the whole list, including files from earlier calls.
        if (files.size() >= kMaxFiles) {
            OLOG(kTutorialLogCategory, CLog::kError, "Tutorials - Too many tutorial files in ", folder);
            return;
        }
        const std::string fileName = entry->path().filename().string();
        // Drops the four characters of the extension: "intro.xml" has 9, so the first 5 remain and
        // the tutorial is named "intro".
        files.push_back(TutorialFile{fileName.substr(0, fileName.size() >= 4 ? fileName.size() - 4 : 0), path});
        known.insert(path);
    }
}

void TutorialFileReader::GetTutosAndParams(std::vector<TutorialFile>& files, std::vector<Tutorial>& tutorials,
                                           bool& hasCategory, std::vector<uint32_t>& paramIds,
                                           std::string& newsTutoName, DeclarativeUI::SShared& shared,
                                           const std::string& presetsFolder)
{
    // Directory order is not specified, and the category carried from file to file depends on the
    // order. Sorting by name, with the path to settle equal names, makes the result repeatable.
    // The caller's list itself is reordered.
    std::sort(files.begin(), files.end(), [](const TutorialFile& left, const TutorialFile& right) {
        return left.name != right.name ? left.name < right.name : left.path < right.path;
    });
    OLOG(kTutorialLogCategory, CLog::kNotice, "Parsing tutorials");
    // Only this flag is reset; tutorials and parameter ids are added to what the caller passes in.
    hasCategory = false;
    std::string carriedCategory;
    for (const TutorialFile& file : files) {
        FileParse parse(file, shared, paramIds, newsTutoName, presetsFolder);
        try {
            // A silent end skips the file without changing the carried category. The try block is
            // inside the loop so that one broken file does not stop the others.
            if (!parse.Read(hasCategory))
                continue;
        } catch (const std::exception& exception) {
            OLOG(kTutorialLogCategory, CLog::kError, "Tutorials - Error parsing the XML document ", file.name, "\n",
                 exception.what());
            continue;
        }
        Tutorial& tutorial = parse.GetTutorial();
        // A file without a category takes that of the file before it: if "01" has "Mixer" and "02"
        // has none, "02" is put under "Mixer" as well. Before any category is known, the default
        // is used and then carried on.
        if (tutorial.category.empty())
            tutorial.category = carriedCategory.empty() ? std::string(kTutorialDefaultCategory) : carriedCategory;
        // Set before the error test, so a file with logged problems still passes its category on
        // to the next files.
        carriedCategory = tutorial.category;
        if (!parse.HasError())
            tutorials.push_back(tutorial);
    }
}

#undef TUTORIAL_READ_FAIL

} // namespace Ondrel::JuceOndrelLib::Tutorials
