/*
 * Fills four store tables through parameterised inserts, going from genres and subgenres to packs
 * and their links, so that a row names only keys written before it. The pack number alone sets a
 * pack's date, prices and subgenres, so equal arguments give equal rows.
 */
#pragma once

// The store tables of the store benchmarks: packs of the own instrument in genres of three
// subgenres each, every pack in two subgenres; some packs cost more, some are discounted, some free.
#include "Catalogue/InstrumentCatalogue.h"
#include "PresetBrowser/database/connection/Database.h"

#include <cstdint>
#include <string>

namespace OrvexBench {

inline void FillStoreTables(Ondrel::JuceOndrelLib::Database& database, int packs, int genres, int subgenresPerGenre)
{
    const auto ownId = static_cast<int32_t>(Ondrel::InstrumentCatalogue::kOwnInstrumentId);
    for (int genre = 0; genre < genres; ++genre) {
        database.execute("INSERT INTO Genres (key_id, name) VALUES (?, ?)", {genre, "Genre " + std::to_string(genre)});
        for (int sub = 0; sub < subgenresPerGenre; ++sub) {
            // Keys run on across the genres: with three subgenres each, genre 2 gets keys 6, 7 and
            // 8.
            const int key = genre * subgenresPerGenre + sub;
            database.execute("INSERT INTO SubGenres (key_id, genre_id, name) VALUES (?, ?, ?)",
                             {key, genre, "Sub " + std::to_string(key)});
        }
    }
    const int subgenres = genres * subgenresPerGenre;
    for (int pack = 0; pack < packs; ++pack) {
        // The periods 7, 11 and 13 overlap only at times: pack 0 meets all three, pack 77 the
        // first two.
        database.execute("INSERT INTO Purchasable_Packs (product_id, instrument_id, name, baseline, description, "
                         "issued_on, price, base_price, discount, is_free, parents, sound_designer) VALUES (?, ?, "
                         "?, 'line', 'about', ?, '$10', ?, ?, ?, '1,Parent', 'Ann')",
                         {pack, ownId, "Pack " + std::to_string(pack), "2024-" + std::to_string(1 + pack % 12) + "-01",
                          pack % 7 == 0 ? "$20" : "$10", pack % 11 == 0 ? "-10%" : "", pack % 13 == 0 ? 1 : 0});
        // Needs at least one subgenre once there is a pack, as the remainder by zero is undefined.
        const int sub = pack % subgenres;
        // The second link wraps round: of 12 subgenres, pack 11 takes 11 and 0. With a single
        // subgenre both links would be the same.
        database.execute("INSERT INTO Purchasable_Packs_SubGenres VALUES (?, ?), (?, ?)",
                         {pack, sub, pack, (sub + 1) % subgenres});
    }
}

} // namespace OrvexBench
