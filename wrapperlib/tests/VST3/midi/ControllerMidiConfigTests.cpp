// The RPN/NRPN assembler the controller's MIDI mapping relies on, and the
// store's generic controller names.
#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "Midi/MidiRPN.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Ondrel::JuceOndrelLib::MidiConfigManager;
using Ondrel::JuceOndrelLib::MidiRPN;
using Ondrel::JuceOndrelLib::RpnMessage;

namespace {

// One controller change as passed to ProcessCC. The channel is held per message, so a single
// sequence can switch channels midway.
struct Feed {
    int controller;
    uint8_t value;
    int32_t channel;
};

// The messages a sequence completes, as "RPN n=v ch" texts.
std::vector<std::string> Completed(MidiRPN& rpn, const std::vector<Feed>& sequence)
{
    std::vector<std::string> done;
    // The assembler keeps state between calls, so the feeds must go in order. A feed that
    // completes nothing adds no text, and a sequence without any message returns an empty list.
    for (const Feed& feed : sequence)
        if (const std::optional<RpnMessage> message = rpn.ProcessCC(feed.controller, feed.value, feed.channel))
            done.push_back(std::string(message->mIsNrpn != 0 ? "NRPN " : "RPN ") + std::to_string(message->mNumber) +
                           "=" + std::to_string(message->mValue) + " ch" + std::to_string(message->mChannel));
    return done;
}

TEST(MidiRpnAssembler, SequencesCompleteOnlyWithNumberAndBothDataBytes)
{
    struct Case {
        const char* what;
        std::vector<Feed> sequence;
        std::vector<std::string> expected;
    };
    // Numbers and values join two 7-bit halves, high half times 128 plus low half: 99=1 and 98=2
    // give 1*128+2=130, 6=3 and 38=4 give 3*128+4=388. The data halves may come in either order,
    // as the RPN case sends 38 before 6. After a channel switch the number stays valid, only the
    // data must be sent again, and the message carries the new channel.
    const std::vector<Case> cases = {
        {"NRPN", {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 0}}, {"NRPN 130=388 ch0"}},
        {"RPN", {{101, 0, 5}, {100, 2, 5}, {38, 0, 5}, {6, 64, 5}}, {"RPN 2=8192 ch5"}},
        {"data entry alone after construction is no message", {{6, 1, 2}, {38, 0, 2}, {6, 1, 2}, {38, 0, 2}}, {}},
        {"a second data pair needs the number again",
         {{101, 0, 0}, {100, 5, 0}, {6, 64, 0}, {38, 0, 0}, {6, 64, 0}, {38, 0, 0}},
         {"RPN 5=8192 ch0"}},
        {"a channel switch drops the pending data bytes",
         {{99, 1, 0}, {98, 2, 0}, {6, 3, 0}, {38, 4, 1}, {6, 3, 1}},
         {"NRPN 130=388 ch1"}},
        {"a new number drops the pending data byte",
         {{101, 0, 0}, {100, 0, 0}, {6, 9, 0}, {100, 1, 0}, {38, 2, 0}, {6, 3, 0}},
         {"RPN 1=386 ch0"}},
        {"other controllers take no part", {{7, 100, 0}, {1, 64, 0}}, {}},
    };
    for (const Case& c : cases) {
        // A fresh assembler for each case, as a number or data byte left pending would leak into
        // the next sequence.
        MidiRPN rpn;
        EXPECT_EQ(Completed(rpn, c.sequence), c.expected) << c.what;
    }
    for (const int controller : {6, 38, 98, 99, 100, 101})
        EXPECT_TRUE(MidiRPN::IsRpnController(controller)) << controller;
    // Mostly direct neighbours of the accepted numbers, to catch a range check that is too wide.
    for (const int controller : {0, 5, 32, 39, 97, 102, 129})
        EXPECT_FALSE(MidiRPN::IsRpnController(controller)) << controller;
}

TEST(MidiConfigNames, GenericControllerNames)
{
    for (const char* name : {"Generic 9 Knobs", "Generic 9 Knobs + 9 Faders", "Generic MIDI Controller"})
        EXPECT_TRUE(MidiConfigManager::IsGenericControllerName(name)) << name;
    // The match is case-sensitive, and the shared first word alone is not enough.
    for (const char* name : {"", "Generic", "generic midi controller", "Petrel 3"})
        EXPECT_FALSE(MidiConfigManager::IsGenericControllerName(name)) << name;
}

} // namespace
