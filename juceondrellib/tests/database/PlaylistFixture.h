#pragma once

// A playlist controller over real preset files, playlist files and a real
// database, with a recording view and menu and the posted work kept.
#include "PresetFilesFixture.h"

#include "HardwareAndPlaylistFakes.h"
#include "PlaylistViewFakes.h"
#include "Json/PlaylistFile.h"
#include "PresetBrowser/playlists/PlaylistController.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

namespace PlaylistTesting {

using namespace PresetFilesTesting;
using Ondrel::JuceOndrelLib::PlaylistController;
using Ondrel::JuceOndrelLib::PlaylistEntry;
using Ondrel::JuceOndrelLib::PlaylistFile;
using Ondrel::JuceOndrelLib::PlaylistItem;
using Ondrel::JuceOndrelLib::SqlValue;
using PlaylistFakes::RecordingMenu;
using PlaylistFakes::RecordingView;

// What a playlist file holds, as the tables of edits check it: its songs' names, its entries' count.
using FileCheck = std::function<bool(const nlohmann::json& file)>;
inline FileCheck SongsAre(std::set<std::string> expected)
{
    return [expected](const nlohmann::json& file) {
        std::set<std::string> held;
        for (const auto& song : file["songs"])
            held.insert(song["name"].get<std::string>());
        return held == expected;
    };
}
inline size_t EntriesIn(const nlohmann::json& file)
{
    size_t held = 0;
    for (const auto& song : file["songs"])
        held += song["presets"].size();
    return held;
}
inline FileCheck EntriesAre(size_t count)
{
    return [count](const nlohmann::json& file) { return EntriesIn(file) == count; };
}

class PlaylistFixture : public PresetFilesFixture {
protected:
    PlaylistFixture()
    {
        CSingleton<CLog>::GetInstance()->SetCategoryLevel("playlists", CLog::kDebug);
        Use<PlaylistController>();
    }
    ~PlaylistFixture() override { mPlaylists.reset(); }

    // The controller under test becomes one of that class, set up alike.
    template <class Controller>
    Controller& Use()
    {
        mPlaylists.reset();
        auto controller = std::make_unique<Controller>(&mManager, &mBrowser, true);
        Controller& used = *controller;
        mPlaylists = std::move(controller);
        mPlaylists->SetPoster([this](std::function<void()> work) { mPosted.push_back(std::move(work)); });
        mPlaylists->SetMenu(&mMenu);
        mPlaylists->AddView(&mView);
        mPlaylists->SetImportTimerEnabled(false);
        return used;
    }

    // A playlist whose last (first) song holds the presets.
    void Create(std::string name, const std::vector<std::string>& presets = {})
    {
        std::string error;
        ASSERT_TRUE(mPlaylists->CreatePlaylist(name, error, false, presets)) << error;
    }
    // A playlist of "Alpha<run>" and "Beta<run>", listed and shown; the preset "Gamma<run>" written
    // beside it for an edit to add comes back.
    std::string CreateShown(const std::string& name, int run)
    {
        const std::string mark = std::to_string(run);
        Create(name, {WritePreset("Alpha" + mark), WritePreset("Beta" + mark)});
        const std::string added = WritePreset("Gamma" + mark);
        mPlaylists->ReloadPlaylists();
        mPlaylists->SetPlaylist(name);
        EXPECT_EQ(mPlaylists->GetItems().size(), 3u);
        return added;
    }
    std::string FilePath(const std::string& name) const
    {
        return mFolder.Path() + "/Orvex V3/Playlists/" + name + "/" + name + ".json";
    }
    std::string FileText(const std::string& name) const
    {
        std::ifstream file(FilePath(name));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    nlohmann::json FileJson(const std::string& name) const { return nlohmann::json::parse(FileText(name)); }
    std::string RowIndex(const std::string& name)
    {
        std::string text;
        mBrowser.GetModel().GetDatabase().execute("SELECT idx FROM Playlists_V2 WHERE name = ?", {name},
                                                  Database::RowToText, &text);
        return text;
    }
    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (const PlaylistEntry& entry : mPlaylists->GetPlaylists())
            names.push_back(entry.name);
        return names;
    }
    std::vector<std::string> ItemTexts() const
    {
        std::vector<std::string> texts;
        for (const PlaylistItem& item : mPlaylists->GetItems())
            texts.push_back(item.isSong ? "[" + item.songName + "]" : item.entry.name);
        return texts;
    }
    // Every playlist's index is its place: in memory, in its file, in its row.
    void ExpectIndexesArePlaces()
    {
        const auto& listed = mPlaylists->GetPlaylists();
        for (size_t place = 0; place < listed.size(); ++place) {
            EXPECT_EQ(listed[place].idx, static_cast<int>(place)) << listed[place].name;
            EXPECT_EQ(FileJson(listed[place].name)["idx"], static_cast<int>(place)) << listed[place].name;
            EXPECT_EQ(RowIndex(listed[place].name), std::to_string(place)) << listed[place].name;
        }
    }

    // The import as the timer would see it through; the completion's result.
    bool RunImport(const std::string& archive)
    {
        bool result = false;
        bool completed = false;
        EXPECT_TRUE(mPlaylists->Import(archive, [&](bool ok) {
            result = ok;
            completed = true;
            mNamesAtCompletion = ListedNames();
        }));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!mPlaylists->PollImport() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(completed) << archive;
        return result;
    }

    std::vector<std::string> mNamesAtCompletion;
    RecordingView mView;
    RecordingMenu mMenu;
    std::unique_ptr<PlaylistController> mPlaylists;
    std::vector<std::function<void()>> mPosted;
};

} // namespace PlaylistTesting
