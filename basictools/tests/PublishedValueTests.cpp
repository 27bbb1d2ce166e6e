// A value read on any thread while another replaces it: a reader keeps the version it entered with,
// whole, however many versions come meanwhile; replaced versions go once no reader is inside.
#include "threads/PublishedValue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// Counts the versions alive; a freed one's text is cleared.
struct Version {
    explicit Version(std::string text = "") : text(std::move(text)) { ++alive; }
    Version(const Version& other) : text(other.text) { ++alive; }
    ~Version()
    {
        text.clear();
        --alive;
    }
    std::string text;
    static inline std::atomic<int> alive{0};
};

TEST(PublishedValue, AReaderKeepsItsVersionWholeUntilItLeavesThenReplacedOnesGo)
{
    Ondrel::PublishedValue<Version> value(Version("first"));
    std::atomic<bool> entered{false};
    std::atomic<bool> leave{false};
    std::string readInside;
    std::thread reader([&] {
        value.With([&](const Version& version) {
            entered.store(true);
            while (!leave.load())
                std::this_thread::yield();
            readInside = version.text;
        });
    });
    while (!entered.load())
        std::this_thread::yield();
    value.Publish(Version("second"));
    value.Publish(Version("third"));
    EXPECT_EQ(value.Copy().text, "third") << "a reader entering now finds the newest";
    EXPECT_EQ(value.RetiredCount(), 2u) << "a reader is inside: nothing replaced may go";
    leave.store(true);
    reader.join();
    EXPECT_EQ(readInside, "first");
    value.Publish(Version("fourth"));
    EXPECT_EQ(value.RetiredCount(), 0u);
    EXPECT_EQ(Version::alive.load(), 1) << "only the newest lives on";
    EXPECT_EQ(value.Own().text, "fourth");
}

} // namespace
