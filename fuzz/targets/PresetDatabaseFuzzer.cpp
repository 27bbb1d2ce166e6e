// The preset database file on any bytes: opening it, bringing its schema up
// to date and the reads the browser starts with end, whatever the file holds.
#include "FuzzSupport.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using Ondrel::JuceOndrelLib::Database;
using Ondrel::JuceOndrelLib::PresetBrowserModel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string root = OrvexFuzz::ScratchFolder("orvex-fuzz-db");
    const std::string path = root + "/db.db3";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path + suffix);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        PresetBrowserModel model(path, 50);
        model.EnsureSchema();
        std::string value;
        uint64_t timestamp = 0;
        model.GetStatus("DBUpdate", value, timestamp);
        PresetBrowserModel::LookupTables tables;
        model.LoadLookupTables(tables);
        Database::TextRows rows;
        model.GetDatabase().execute("SELECT key_id, name, file_path FROM Preset_Id LIMIT 100", Database::RowsToTextList,
                                    &rows);
    } catch (const std::exception&) {
    }
    return 0;
}
