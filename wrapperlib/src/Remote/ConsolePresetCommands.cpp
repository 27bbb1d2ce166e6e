/*
 * Carries out the console's preset commands: stepping through the browser's result list, loading a
 * preset by name into the main slot or a part, listing presets, and reporting or changing the
 * loading state. Text arguments are first resolved to a bank, an instrument and a single file, and
 * only then is the browser asked to load. Commands that browse or load go through Browser(), which
 * throws when there is no browser; the status commands ask the preset manager directly and answer
 * its absence with text. A refused load is explained by WhyNotLoaded.
 */
#include "Remote/ConsolePresetCommands.h"

#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/data/PresetData.h"
#include "Preset/manager/IPresetManager.h"
#include "PresetBrowser/database/connection/JoinStrings.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/controller/PresetLoader.h"
#include "Remote/ConsoleCommandTable.h"
#include "Remote/ConsolePresetAccess.h"

#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {

const char* const kNoBrowser = "The preset Browser Controller hasn't been created yet";
const char* const kLoadFailed = "Error: failed to load preset";
const char* const kNoPresetManager = "Error: no access to preset manager.";
// How the console loads a preset file into a part (read options of the browser).
constexpr int kLoadReadOptions = 3;

// The part names are passed in because the load and get_preset families share this test. A name
// that matches neither means the main slot.
std::uint32_t PartOf(const std::string& command, const char* part1, const char* part2)
{
    if (command == part1)
        return 1;
    if (command == part2)
        return 2;
    return 0;
}

// Why a preset the browser found was not loaded, in the user's words: its file tells (gone, not
// readable, not a preset), else what held the load back.
std::string WhyNotLoaded(JuceOndrelLib::PresetBrowserController& browser, const std::string& path)
{
    std::string resolved = path;
    // Passing an error_code keeps exists from throwing; a path that cannot be examined then counts
    // as not existing. The resolved form replaces the given path only when the given one is not
    // there and the resolved one is.
    std::error_code error;
    // A path in the stored form names a file below the data root (or the factory folder).
    if (const std::string stored = browser.GetModel().ResolveStoredPresetPath(path);
        !std::filesystem::exists(path, error) && std::filesystem::exists(stored, error))
        resolved = stored;
    // The file is read again only to learn the reason, and the probe is thrown away. The file's
    // own failure goes first, as it explains the refusal better than the state of the panel. A
    // failed read that left no reason falls through to the causes below.
    PresetData probe;
    if (!PresetData::ReadPresetFile(resolved, probe, kReadPlain) && !PresetData::LastReadFailure().empty())
        return PresetData::LastReadFailure();
    IPresetManager* manager = browser.GetPresetManager();
    if (manager != nullptr && manager->IsInfoPanelEditing())
        return "the preset information panel is being edited";
    return "the preset loader refused " + resolved;
}

} // namespace

ConsolePresetCommands::ConsolePresetCommands(const ConsoleCommandTable& commands, ConsolePresetAccess& access)
    : mCommands(commands)
    , mAccess(access)
{
}

void ConsolePresetCommands::Register(ConsoleCommandTable& table)
{
    for (const char* name : {"next", "prev"})
        table.Bind(name, [this](const ConsoleTokens& tokens) { return LoadNeighbourPreset(tokens); });
    for (const char* name : {"load", "load1", "load2"})
        table.Bind(name, [this](const ConsoleTokens& tokens) { return LoadPresetByName(tokens); },
            [this](const ConsoleTokens& tokens, unsigned long index) { return CompleteLoad(tokens, index); });
    table.Bind("list", [this](const ConsoleTokens& tokens) { return ListAllPresets(tokens); });
    table.Bind("list_presets", [this](const ConsoleTokens& tokens) { return ListPresetsFiltered(tokens); });
    for (const char* name : {"get_preset", "get_preset1", "get_preset2"})
        table.Bind(name, [this](const ConsoleTokens& tokens) { return GetPreset(tokens); });
    table.Bind("is_loading_preset", [this](const ConsoleTokens& tokens) { return IsLoadingPreset(tokens); });
    table.Bind("smooth_preset_transition", [this](const ConsoleTokens& tokens) { return SetSmoothPresetTransition(tokens); });
}

// Asked for anew at each use, since the manager is null until the controller's start-up has made
// it. The handlers and the completer that call this do not catch the exception, so it leaves them
// and must be handled by whoever runs the command.
JuceOndrelLib::PresetBrowserController& ConsolePresetCommands::Browser()
{
    IPresetManager* manager = mAccess.PresetManager();
    JuceOndrelLib::PresetBrowserController* browser = manager != nullptr ? manager->GetPresetBrowserController() : nullptr;
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    return *browser;
}

// Tells three cases apart: 0 for an empty token, meaning any instrument, an id from 1 up for a
// known name, and nullopt for a name that is unknown or too long. The loop starts at 1 because 0
// is taken by "any". Catalogue names win over full names, which are tried only when the caller
// allows them.
std::optional<int> ConsolePresetCommands::InstrumentId(const std::string& token, bool fullNames)
{
    if (token.empty())
        return 0;
    if (token.size() > kMaxNameLength)
        return std::nullopt;
    for (std::uint32_t id = 1; id < InstrumentCatalogue::kEntryCount; ++id)
        if (InstrumentCatalogue::GetName(id) == token)
            return static_cast<int>(id);
    if (fullNames) {
        if (const std::uint32_t id = InstrumentCatalogue::GetIdFromFullName(token); id != 0)
            return static_cast<int>(id);
    }
    return std::nullopt;
}

std::string ConsolePresetCommands::LoadNeighbourPreset(const ConsoleTokens& tokens)
{
    const long step = tokens.Get(0) == "next" ? 1 : -1;
    JuceOndrelLib::PresetBrowserController& browser = Browser();
    // Without an editor nothing has finished the browser's start-up, and its result list would
    // never be filled: browsing finishes it, as the hardware controllers' browsing does.
    browser.FinishInitialization();
    const auto rows = static_cast<long>(browser.GetModel().ResultRows().size());
    if (rows == 0)
        return std::string(kLoadFailed) + ": the preset list shows no preset";
    // Wraps at both ends; a list without a selection starts from its ends.
    const long current = std::max(-1L, static_cast<long>(browser.GetModel().GetCurrentRow()));
    // In C++ the remainder keeps the sign of its left side, so rows is added before the second
    // one. With 5 rows, next from row 4 gives 5 % 5 = 0, and prev from row 0 gives (-1 + 5) % 5 =
    // 4.
    const long target = ((current + step) % rows + rows) % rows;
    if (!browser.LoadResultRow(static_cast<int>(target))) {
        // The rows are fetched again and the index checked against them, so a list that shrank
        // during the attempt is not read past its end.
        const auto& shown = browser.GetModel().ResultRows();
        const std::string path = static_cast<size_t>(target) < shown.size() ? shown[static_cast<size_t>(target)].filePath
                                                                            : std::string();
        return std::string(kLoadFailed) + ": " + (path.empty() ? std::string("its row in the list names no file")
                                                               : WhyNotLoaded(browser, path));
    }
    // The load itself ends later; the browser has made the row's preset its current one.
    return "Loaded preset: " + browser.GetModel().GetCurrentPreset().name;
}

std::string ConsolePresetCommands::LoadPresetByName(const ConsoleTokens& tokens)
{
    // The command takes one to three arguments, in the order name, bank, instrument.
    if (tokens.Size() < 2 || tokens.Size() > 4)
        return mCommands.ArgumentCountError(tokens.Get(0));
    const std::uint32_t part = PartOf(tokens.Get(0), "load1", "load2");
    JuceOndrelLib::PresetBrowserController& browser = Browser();
    const std::string& name = tokens.Get(1);
    const std::string& bank = tokens.Get(2);
    const std::optional<int> instrument = InstrumentId(tokens.Get(3), true);
    if (!instrument)
        return "Error: unknown instrument " + tokens.Get(3);
    // The length is tested first, so an overlong bank name never reaches the database look-up.
    if (!bank.empty() && (bank.size() > kMaxNameLength || !browser.BankExists(bank)))
        return "Error: unknown bank " + bank;
    // This has to come before the search, where empty arguments would be used as search terms.
    // "load1" with an empty name and nothing else empties Part 1; the main slot has no such form
    // and goes on to the search.
    if (part != 0 && name.empty() && bank.empty() && *instrument == 0) {
        // An empty reference empties the part.
        browser.LoadPresetFromPath(0, static_cast<int>(part), "", kLoadReadOptions);
        return {};
    }
    if (name.size() > kMaxNameLength)
        return "Error: preset not found.";
    // Each match pairs a file path with the instrument id that is compared further down.
    std::vector<std::pair<std::string, int>> matches;
    browser.FindPresetFiles(matches, name, bank, *instrument);
    if (matches.empty())
        return "Error: preset not found.";
    // Nothing is loaded when several files match. Listing their paths shows the user which bank or
    // instrument to add to narrow the search.
    if (matches.size() > 1) {
        std::vector<std::string> paths;
        for (const auto& match : matches)
            paths.push_back(match.first);
        return "Error: ambiguous preset. Could be:\n" + JuceOndrelLib::JoinStrings("\n", paths);
    }
    // A preset of this instrument goes only into the main slot, so load1 and load2 refuse it
    // before the loader is asked.
    if (part != 0 && matches.front().second == static_cast<int>(InstrumentCatalogue::kPolyvaneId)) {
        std::string refused = "Error: can't load an ";
        refused += InstrumentCatalogue::PresetLibraryHostName;
        return refused += " preset in a part.";
    }
    if (browser.LoadPresetFromPath(0, static_cast<int>(part), matches.front().first, kLoadReadOptions))
        return {};
    return std::string(kLoadFailed) + ": " + WhyNotLoaded(browser, matches.front().first);
}

std::string ConsolePresetCommands::CompleteLoad(const ConsoleTokens& tokens, unsigned long index)
{
    if (index < 1 || index > 3)
        return {};
    // All three arguments are measured whichever one is being completed, because the other two
    // serve as filters in the look-ups.
    for (std::size_t i = 1; i <= 3; ++i)
        if (tokens.Get(i).size() > kMaxNameLength)
            return {};
    JuceOndrelLib::PresetBrowserController& browser = Browser();
    // Names the database does not know do not narrow the others.
    const std::string preset = browser.PresetNameExists(tokens.Get(1)) ? tokens.Get(1) : std::string();
    const std::string bank = browser.BankExists(tokens.Get(2)) ? tokens.Get(2) : std::string();
    // An unknown or half-typed instrument counts as 0, any instrument, where LoadPresetByName
    // would answer with an error.
    const int instrument = InstrumentId(tokens.Get(3), true).value_or(0);
    std::vector<std::string> names;
    if (index == 1)
        browser.CompletePresetNames(names, tokens.Get(1), bank, instrument);
    else if (index == 2)
        browser.CompleteBankNames(names, tokens.Get(2), preset, instrument);
    else
        browser.CompleteInstrumentNames(names, tokens.Get(3), preset, bank);
    return JuceOndrelLib::JoinStrings("\n", names);
}

std::string ConsolePresetCommands::ListAllPresets(const ConsoleTokens& tokens)
{
    return mAccess.ListPresets(tokens.Get(1) == "factory_only" ? 0 : 2, "", 0);
}

std::string ConsolePresetCommands::ListPresetsFiltered(const ConsoleTokens& tokens)
{
    const std::string& kind = tokens.Get(1);
    // Any other word, or none, lists both user and factory presets.
    const int mode = kind == "user" ? 1 : kind == "factory" ? 0 : 2;
    // Full names are not accepted here, unlike in the load commands.
    const std::optional<int> instrument = InstrumentId(tokens.Get(3), false);
    if (!instrument)
        return "Could not find instrument " + tokens.Get(3);
    return mAccess.ListPresets(mode, tokens.Get(2), *instrument);
}

std::string ConsolePresetCommands::GetPreset(const ConsoleTokens& tokens)
{
    if (tokens.Size() >= 2)
        return "Error: You don't need to provide arguments to this command.\n";
    const IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    const PresetData& current = manager->GetCurrentPreset();
    const std::uint32_t part = PartOf(tokens.Get(0), "get_preset1", "get_preset2");
    if (part == 0)
        return current.id.name + "\n" + current.id.bank;
    // Checked before indexing because a preset may hold fewer slots than there are parts: with one
    // slot, get_preset2 answers with an empty reply. Part 1 is slot 0.
    if (current.slots.size() < part)
        return {};
    const PresetDataId& slot = current.slots[part - 1];
    return slot.name + "\n" + slot.bank;
}

std::string ConsolePresetCommands::IsLoadingPreset(const ConsoleTokens& /*tokens*/)
{
    IPresetManager* manager = mAccess.PresetManager();
    if (manager == nullptr)
        return kNoPresetManager;
    // Loading counts as over only when the loader is idle, the manager reports no load and the
    // audio thread has finished switching engines. A script waiting on this command needs all
    // three, since one may end before another.
    const bool loading = manager->GetPresetLoader().IsBusy() || manager->IsPresetLoading() || mAccess.IsSlotChangePending();
    return loading ? "true" : "false";
}

std::string ConsolePresetCommands::SetSmoothPresetTransition(const ConsoleTokens& tokens)
{
    const std::string& choice = tokens.Get(1);
    if (choice == "on") {
        const std::uint32_t configured = mAccess.ConfiguredTransitionKind();
        // Kind 0 means no transition, so passing an unconfigured 0 through would turn "on" into
        // "off"; the default kind takes its place.
        mAccess.SetPresetTransitionKind(configured != 0 ? configured : kDefaultTransitionKind);
        return "Successfully enabled smooth preset transition";
    }
    if (choice == "off") {
        mAccess.SetPresetTransitionKind(0);
        return "Successfully disabled smooth preset transition";
    }
    return "Error: invalid parameter, please use 'on' or 'off'";
}

} // namespace Ondrel::WrapperLib
