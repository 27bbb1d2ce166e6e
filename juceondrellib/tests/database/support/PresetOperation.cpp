// One operation of the preset browser on a data folder, run as the plug-in's controller runs it,
// for the tables of faults (the fault shim preloaded): the browser starts and fills, the fault is
// armed (ORVEX_FAULT_ARM, "<kind> <step> <place>", written to the shim's plan file
// ORVEX_FAULT_PLAN), the operation runs, the fault is taken away, and its answer is printed:
// "done", "done; <what it left undone>" or "failed: <why>". Under kill the process ends before it.
// "startrename" arms the fault before the start instead (see below), then renames the preset.
// Before a fault of one read ("eioread"), another connection changes the file, as another instance
// does: the browser reads its pages from the file again. "work" is one of several instances at work
// (see Work), its timer served; "listall" lists every user bank as a start of the plug-in does, in the background,
// however recently the database was filled; "filled" tells what the start's filling answered and listed;
// "checked" tells what a start that fills (its checks of the files met by the fault) left listed;
// "discard" drops what the start made, as the plug-in does when its start fails.
#include "BrowserTimerServing.h"
#include "log/CLog.h"
#include "log/ConsoleReport.h"
#include "FileLogSink.h"
#include "Preset/data/PresetData.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/database/connection/Database.h"
#include "PresetBrowser/controller/SelectedPresetsInfo.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Ondrel::JuceOndrelLib::PresetBrowserController;
using Ondrel::JuceOndrelLib::SelectedPresetsInfo;
namespace fs = std::filesystem;

void Arm(bool on)
{
    const char* plan = std::getenv("ORVEX_FAULT_PLAN");
    const char* fault = std::getenv("ORVEX_FAULT_ARM");
    if (plan == nullptr || fault == nullptr)
        return;
    std::error_code ignored;
    if (!on) {
        fs::remove(plan, ignored);
        return;
    }
    const std::string written = std::string(plan) + ".new";
    std::ofstream(written) << fault << '\n';
    fs::rename(written, plan, ignored);
}

// Another instance's change of the file (a status row written again).
void ChangeFromElsewhere(const std::string& database)
{
    const char* fault = std::getenv("ORVEX_FAULT_ARM");
    if (fault == nullptr || std::string(fault).rfind("eioread ", 0) != 0)
        return;
    Ondrel::JuceOndrelLib::Database other(database, 1000);
    other.execute("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES ('Elsewhere', '1', '0')");
}

// An instance at work on the data folder for `seconds` (argument) with the other instances: it
// copies presets of "Bank" into banks of its own (made as the menu's "+ New Bank" makes them,
// deleted now and then) and renames presets of "Bank" that the others rename too. One line per
// operation answered done: "copy <bank>/<name>", "rename <old> <new>"; "tried <old> <new>" for each
// rename that failed, "deletebank <bank>" for each delete tried.
std::string Work(PresetBrowserController& browser, const std::string& root, int index, double seconds)
{
    std::mt19937 random(static_cast<unsigned>(7919 * (index + 1)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string claims;
    int generation = 0;
    std::string bank;
    // The browser's timer, served between operations as the plug-in's message thread serves it.
    OrvexTest::BrowserTimerServing timer(browser);
    for (long step = 0; std::chrono::steady_clock::now() < end; ++step) {
        timer.TickIfDue();
        const std::vector<Ondrel::PresetDataId> listed = browser.GetPresetsByTypesAndPacks(2, "Bank", 1, "", 5, "", {}, false);
        const int pick = std::uniform_int_distribution<int>(0, 99)(random);
        if (listed.empty() || pick >= 85) {
            if (bank.empty())
                continue;
            // Tried: a delete that failed may have taken some of the bank's files.
            browser.DeleteBank(bank);
            claims += "deletebank " + bank + "\n";
            bank.clear();
            continue;
        }
        const Ondrel::PresetDataId& preset = listed[std::uniform_int_distribution<size_t>(0, listed.size() - 1)(random)];
        const std::string path = root + "/Orvex V3/User/Bank/" + preset.name;
        if (pick < 50) {
            if (bank.empty()) {
                bank = "C" + std::to_string(index) + "_" + std::to_string(++generation);
                std::error_code ignored;
                fs::create_directories(root + "/Orvex V3/User/" + bank, ignored);
                browser.GetModel().GetOrAddPack(bank, false);
            }
            if (browser.CopyPresetsToBank(bank, {path}))
                claims += "copy " + bank + "/" + preset.name + "\n";
            continue;
        }
        const std::string key = browser.GetModel().GetPresetKeyFromPath(path);
        if (key.empty())
            continue;
        SelectedPresetsInfo edit;
        edit.name = "R" + std::to_string(index) + "_" + std::to_string(step);
        bool done = false;
        try {
            done = browser.UpdatePresetFileFromInfo(edit, key, false);
        } catch (const std::exception&) {
        }
        // A rename that failed may still be the one a start keeps (its answer says when). What it
        // renamed is the row as the rename read it: another instance may have renamed the listed
        // preset meanwhile.
        const std::string from = fs::path(browser.GetLastEditOrigin()).filename().string();
        claims += (done ? "rename " : "tried ") + (from.empty() ? preset.name : from) + " " + edit.name + "\n";
    }
    return claims;
}

// The browser's timer served as the plug-in's message thread serves it, until the filling (its own,
// or none when the database was filled a moment ago) is over; "unfinished:the filling" when it never is.
void ServeUntilFilled(PresetBrowserController& browser, std::string& answer)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    OrvexTest::BrowserTimerServing timer(browser);
    while ((browser.IsPopulating() || browser.IsAwaitingPopulation() || browser.IsDatabaseUpdating()) &&
           std::chrono::steady_clock::now() < bound)
        timer.Serve();
    if (browser.IsPopulating() || browser.IsAwaitingPopulation() || browser.IsDatabaseUpdating())
        answer += "unfinished:the filling\n";
}

std::string Answer(bool done, const std::string& why)
{
    if (!done)
        return "failed: " + why;
    return why.empty() ? "done" : "done; " + why;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: " << argv[0] << " database log operation preset [argument]\n";
        return 2;
    }
    const std::string database = argv[1];
    const std::string operation = argv[3];
    const std::string name = argv[4];
    const std::string argument = argc > 5 ? argv[5] : "";
    FileLogSink sink(argv[2]);
    std::ostringstream swallowed;
    std::streambuf* out = std::cout.rdbuf(swallowed.rdbuf()); // the logger's console copy
    CLog& log = *CSingleton<CLog>::GetInstance();
    log.SetConsoleOutput(true);
    log.SetCategoryLevel("database", CLog::kWarning);
    log.SetCategoryLevel("preset", CLog::kWarning);
    log.SetOutput(&sink);

    std::string answer;
    // "startrename": the fault meets the start itself (its settling of the data folder and its
    // filling) and is taken away once it is over; what the start lists of "Bank" comes first, one
    // "listed:<name>" line each, then the rename's answer.
    const bool faultedStart = operation == "startrename";
    std::string listedAtStart;
    // ORVEX_FAULT_AT_START: the fault meets the start as the plug-in starts (filling in the
    // background, its timer served) and is taken away before the operation.
    const char* atStart = std::getenv("ORVEX_FAULT_AT_START");
    const bool faultAtStart = atStart != nullptr && *atStart != '\0';
    // "filled": the database is one whose last filling was cut short, so the start fills it.
    if (operation == "filled" || operation == "checked")
        Ondrel::JuceOndrelLib::Database(database, 1000).execute("UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'");
    if (faultedStart || faultAtStart)
        Arm(true);
    {
        PresetBrowserController browser(database, nullptr, {"Orvex V3"});
        if (faultAtStart) {
            browser.CheckCriticalFiles();
            browser.Initialize(true, true, false);
            // A start undone is undone at once, as a host's failed initialize undoes it.
            if (operation != "discard")
                ServeUntilFilled(browser, answer);
            Arm(false);
        } else if (operation == "listall") {
            // As the plug-in starts: in the background, its timer served until the filling (its own,
            // or none when the database was filled a moment ago) is over.
            browser.Initialize(true, true, false);
            ServeUntilFilled(browser, answer);
        } else {
            browser.Initialize(true, false, false);
        }
        const std::string root = fs::path(database).parent_path().string();
        const std::string path = root + "/Orvex V3/User/Bank/" + name;
        std::string key = browser.GetModel().GetPresetKeyFromPath(path);
        if (faultedStart) {
            Arm(false);
            // The preset is the row listed under its name, as a click in the list picks it.
            for (const Ondrel::PresetDataId& row : browser.GetPresetsByTypesAndPacks(2, "Bank", 2, "", 5, "", {}, false)) {
                listedAtStart += "listed:" + row.name + "\n";
                if (row.name == name)
                    key = browser.GetModel().GetPresetKeyFromPath(browser.GetModel().GetPresetFilePath(row, true));
            }
        }
        if (operation == "copy") {
            // Into a user bank made beforehand, as the menu's "+ New Bank" makes it.
            fs::create_directories(root + "/Orvex V3/User/" + argument);
            browser.GetModel().GetOrAddPack(argument, false);
        }
        if (operation == "deleteselected") {
            // As the list's delete: the preset's row listed and selected before the fault.
            browser.filterPresetList(true, true);
            const auto& rows = browser.GetModel().ResultRows();
            for (size_t row = 0; row < rows.size(); ++row)
                if (rows[row].identity.name == name)
                    browser.GetModel().SelectedRows() = {static_cast<int>(row)};
        }
        if (!faultedStart && !faultAtStart) {
            ChangeFromElsewhere(database);
            Arm(true);
        }
        if (operation == "delete") {
            const bool done = browser.DeletePreset(key, path);
            answer = Answer(done, browser.GetLastDeleteFailure());
        } else if (operation == "deleteselected") {
            const bool done = browser.DeleteSelectedPresets();
            answer = Answer(done, done ? browser.GetLastDeleteNote() : browser.GetLastDeleteFailure());
        } else if (operation == "rename" || operation == "move" || faultedStart) {
            SelectedPresetsInfo edit;
            (operation == "move" ? edit.packName : edit.name) = argument;
            try {
                const bool done = browser.UpdatePresetFileFromInfo(edit, key, false);
                answer = Answer(done, done ? browser.GetLastEditNote() : "its file cannot be read");
            } catch (const std::exception& error) {
                answer = Answer(false, error.what());
            }
        } else if (operation == "copy") {
            const bool done = browser.CopyPresetsToBank(argument, {path});
            answer = Answer(done, done ? browser.GetLastBankNote() : browser.GetLastBankFailure());
        } else if (operation == "renamebank") {
            const std::string refusal = browser.BankRenameRefusal(name, argument);
            const bool done = refusal.empty() && browser.RenameBank(name, argument);
            answer = Answer(done, done ? browser.GetLastBankNote() : refusal);
        } else if (operation == "renameplaylist") {
            auto* playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController*>(browser.GetPlaylistController());
            std::string error = "no playlists";
            const bool done = playlists != nullptr && playlists->RenamePlaylist(name, argument, error);
            answer = Answer(done, done ? "" : error);
        } else if (operation == "deleteplaylist") {
            auto* playlists = dynamic_cast<Ondrel::JuceOndrelLib::PlaylistController*>(browser.GetPlaylistController());
            const bool done = playlists != nullptr && playlists->DeletePlaylist(name);
            answer = Answer(done, playlists != nullptr ? playlists->GetLastDeleteFailure() : "no playlists");
        } else if (operation == "filled") {
            // After the start's filling (ORVEX_FAULT_AT_START): "filled" when the database is answered
            // filled, else "claim left"; then each preset of "Bank" this instance lists.
            std::string value;
            uint64_t time = 0;
            const bool read = browser.GetModel().GetStatus("DBUpdate", value, time) == 0;
            answer += read && value == "0" && time != 0 ? "filled\n" : "claim left\n";
            for (const Ondrel::PresetDataId& row : browser.GetPresetsByTypesAndPacks(2, "Bank", 1, "", 5, "", {}, false))
                answer += "listed:" + row.name + "\n";
        } else if (operation == "checked") {
            // Each row of "Bank" ("missing" when marked so), each playlist with its entry rows, and
            // each tag's presets.
            Ondrel::JuceOndrelLib::Database::TextRows rows;
            browser.GetModel().GetDatabase().execute(
                "SELECT 'row:' || pi.name || (CASE WHEN pi.missing = 0 THEN '' ELSE ':missing' END) FROM Preset_Id pi "
                "JOIN Packs p ON p.key_id = pi.pack WHERE p.name = 'Bank' "
                "UNION ALL SELECT 'playlist:' || p.name || ':' || (SELECT count(*) FROM Playlist_Presets pp "
                "WHERE pp.playlist_key = p.key_id) FROM Playlists_V2 p "
                "UNION ALL SELECT 'tag:' || t.name || ':' || pi.name FROM Preset_Tags_V2 pt "
                "JOIN Tags_V2 t ON t.key_id = pt.tag_key JOIN Preset_Id pi ON pi.key_id = pt.preset_key",
                Ondrel::JuceOndrelLib::Database::RowsToTextList, &rows);
            for (const std::string& line : rows.texts)
                answer += line + "\n";
        } else if (operation == "discard") {
            browser.DiscardCreatedFiles();
            answer = "done";
        } else if (operation == "work") {
            answer = Work(browser, root, std::stoi(name), std::stod(argument));
        } else if (operation == "listall") {
            // Each listed user preset of the own instrument as "<bank>/<name>" ("!" when it does not
            // load), and each listed as missing.
            for (const std::string& bank : browser.GetBankNames(1))
                for (const Ondrel::PresetDataId& row : browser.GetPresetsByTypesAndPacks(2, bank, 1, "", 5, "", {}, false)) {
                    Ondrel::PresetData record;
                    const bool loads =
                        Ondrel::PresetData::ReadPresetFile(browser.GetModel().GetPresetFilePath(row, true), record, 0);
                    answer += "in:" + std::string(loads ? "" : "!") + bank + "/" + row.name + "\n";
                }
            for (const std::string& bank : browser.GetBankNames(1)) {
                const std::vector<std::string> missing = browser.GetModel().MissingPresets(5, bank);
                for (size_t i = 0; i + 1 < missing.size(); i += 2)
                    answer += "missing:" + missing[i + 1] + "/" + missing[i] + "\n";
            }
        } else if (operation == "list") {
            // As a start lists: each preset of the two banks (with "!" when it does not load), those
            // listed as missing, each playlist (with "!" when its file is gone).
            for (const char* bank : {"Bank", "Moved"})
                for (const Ondrel::PresetDataId& row :
                     browser.GetPresetsByTypesAndPacks(2, bank, 2, "", 5, "", {}, false)) {
                    Ondrel::PresetData record;
                    const bool loads =
                        Ondrel::PresetData::ReadPresetFile(browser.GetModel().GetPresetFilePath(row, true), record, 0);
                    answer += std::string(bank) + ":" + (loads ? "" : "!") + row.name + "\n";
                }
            // A user preset listed as missing: its row without its file.
            for (const char* bank : {"Bank", "Moved"}) {
                const std::vector<std::string> missing = browser.GetModel().MissingPresets(5, bank);
                for (size_t i = 0; i + 1 < missing.size(); i += 2)
                    answer += "missing:" + missing[i + 1] + "/" + missing[i] + "\n";
            }
            // Each playlist, with "!" when its file is not in its folder.
            for (const std::string& playlist : browser.GetModel().GetPlaylistNames("5")) {
                std::error_code error;
                const bool whole =
                    fs::is_regular_file(root + "/Orvex V3/Playlists/" + playlist + "/" + playlist + ".json", error);
                answer += "playlist:" + std::string(whole ? "" : "!") + playlist + "\n";
            }
        } else {
            answer = "failed: no operation " + operation;
        }
        if (!faultAtStart)
            Arm(false);
    }
    log.SetOutput(nullptr);
    std::cout.rdbuf(out);
    const bool lines = operation == "list" || operation == "listall" || operation == "work" || operation == "filled" ||
                       operation == "checked";
    ConsoleReport() << listedAtStart << answer << (lines ? "" : "\n");
    return 0;
}
