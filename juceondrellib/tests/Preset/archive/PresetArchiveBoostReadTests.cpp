/*
 * Writes a filled PresetData with PresetArchive, loads the text through
 * boost::archive::text_iarchive into two mirror structs and compares the values. The mirrors list
 * their members in archive order, so a member added, dropped or moved on the writing side shows up
 * here as a failed load or a wrong value.
 */
#include <gtest/gtest.h>

#include <boost/archive/text_iarchive.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <sstream>

#include "Preset/archive/PresetArchive.h"

// The written form is the one Boost.Serialization's own text archive reads:
// a reader built on the installed library, with the version-7 member order,
// takes the archive as it is.
namespace {

// The order in serialize is what counts, not the order of declaration: the text carries no member
// names. PresetData fields without a member here, such as type and characteristics, arrive as
// entries of metadata.
struct BoostIdentity {
    std::string name, bank, soundDesigner, category, comment, instrumentVersion, extraInfo;
    int instrumentId = 0, mode = 0, variation = 0;
    std::list<std::string> tags;
    bool isFactory = false, favorite = false;
    uint64_t timestamp = 0;
    unsigned char flagA = 0, flagB = 0, flagC = 0;
    std::vector<int> storeProductIds;
    std::map<std::string, std::string> metadata;

    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        if (version != 7)
            throw std::runtime_error("identity version");
        archive & name & bank & instrumentId & soundDesigner & category & tags & isFactory & favorite & comment &
            timestamp & instrumentVersion & flagA & flagB & flagC & mode & variation & storeProductIds & extraInfo &
            metadata;
    }
};

struct BoostRecord {
    BoostIdentity id;
    std::list<BoostIdentity> slots;
    std::list<std::list<BoostIdentity>> slotGroups;
    std::map<std::string, float> parameters;
    std::map<std::string, std::string> textParameters;

    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        if (version != 7)
            throw std::runtime_error("record version");
        archive & id & slots & slotGroups & parameters & textParameters;
    }
};

} // namespace

// Boost refuses a class version above the one the program declares, and the default is 0, so
// without these lines the stored 7 would be rejected. The macro specialises a Boost template and
// therefore stands outside the anonymous namespace.
BOOST_CLASS_VERSION(BoostIdentity, 7)
BOOST_CLASS_VERSION(BoostRecord, 7)

TEST(PresetArchiveBoostRead, TheInstalledLibraryReadsTheWrittenForm)
{
    Ondrel::PresetData record;
    record.id.name = "Cross";
    record.id.bank = "B";
    record.id.tags = {"x", "y"};
    // Above 127, so a reader or writer that took the byte as signed would not give 200 back.
    record.id.flagA = 200;
    record.id.storeProductIds = {3, 4};
    record.id.type = "Pad";
    record.id.characteristics = {{"S", {"a", "b"}}};
    Ondrel::PresetDataId slot;
    slot.name = "S1";
    slot.tags = {"q"};
    record.slots = {slot, {}};
    record.slotGroups = {{slot}, {}, {slot, slot}};
    // 1e-40F is below the smallest normal float, so it shows that subnormal values are neither
    // flushed to 0 nor refused.
    record.parameters = {{"a", 0.5F}, {"b", 1.0F / 3.0F}, {"c", 1e-40F}, {"d", -2e10F}};
    record.textParameters = {{"t", "two words"}, {"e", ""}};

    std::istringstream in(Ondrel::PresetArchive::Write(record));
    boost::archive::text_iarchive archive(in);
    BoostRecord read;
    archive >> read;

    EXPECT_EQ(10, archive.get_library_version());
    EXPECT_EQ("Cross", read.id.name);
    EXPECT_EQ((std::list<std::string>{"x", "y"}), read.id.tags);
    EXPECT_EQ(200, read.id.flagA);
    EXPECT_EQ((std::vector<int>{3, 4}), read.id.storeProductIds);
    EXPECT_EQ("Pad", read.id.metadata.at("Type"));
    // Form of the entry: name, comma, values joined by a bar, closing semicolon.
    EXPECT_EQ("S,a|b;", read.id.metadata.at("Characteristics"));
    ASSERT_EQ(2U, read.slots.size());
    EXPECT_EQ("S1", read.slots.front().name);
    ASSERT_EQ(3U, read.slotGroups.size());
    EXPECT_EQ(std::list<std::string>{"q"}, read.slotGroups.back().back().tags);
    EXPECT_FLOAT_EQ(1.0F / 3.0F, read.parameters.at("b"));
    EXPECT_EQ(1e-40F, read.parameters.at("c"));
    EXPECT_EQ(-2e10F, read.parameters.at("d"));
    EXPECT_EQ("two words", read.textParameters.at("t"));
    EXPECT_EQ("", read.textParameters.at("e"));
}
