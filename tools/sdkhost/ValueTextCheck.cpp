/*
 * Checks that a knob's texts follow a switch. Both parameters are found by title; then each round
 * reads the knob in full and adds its joined texts to a set, while the switch is stepped through
 * its items either between rounds or by a second thread. Two different entries in the set are a
 * pass. The two threads share only atomics: flips and roundsRead pace the setting thread, and
 * reading ends it.
 */
#include "ValueTextCheck.h"

#include "CheckOptions.h"
#include "CheckedPlugIn.h"
#include "HostCallDepth.h"
#include "PlainInstance.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>

using namespace Steinberg;

namespace {

// Eleven positions step the normalized value by 0.1, from 0.0 to 1.0 with both ends included.
constexpr int kPositions = 11;
// After its rounds the host reads on, bounded, until it has seen the knob under two of the switch's items.
constexpr auto kSeenLimit = std::chrono::seconds(60);

struct Found {
    Vst::ParamID id = Vst::kNoParamId;
    int32 index = -1;
    int32 steps = 0;
};

// Answers the first parameter whose title matches exactly, or nullopt. Each UTF-16 unit is
// narrowed to one char, so titles are compared as plain ASCII.
std::optional<Found> FindByTitle(Vst::IEditController& controller, const std::string& title)
{
    for (int32 index = 0; index < controller.getParameterCount(); ++index) {
        Vst::ParameterInfo info{};
        if (controller.getParameterInfo(index, info) != kResultOk)
            continue;
        std::string seen;
        for (const Vst::TChar* c = info.title; *c != 0; ++c)
            seen.push_back(static_cast<char>(*c));
        if (seen == title)
            return Found{info.id, index, info.stepCount};
    }
    return std::nullopt;
}

// One round of the host's reads of the knob: every value text and plain value, each read back, its
// information and value. Answers the texts, end to end: what the knob showed in that round.
std::string ReadKnob(Vst::IEditController& controller, const Found& knob, long& reads)
{
    const HostCallDepth call;
    std::string shown;
    for (int position = 0; position < kPositions; ++position) {
        const double normalized = position / static_cast<double>(kPositions - 1);
        Vst::String128 text{};
        controller.getParamStringByValue(knob.id, normalized, text);
        Vst::ParamValue parsed = 0.0;
        controller.getParamValueByString(knob.id, text, parsed);
        const Vst::ParamValue plain = controller.normalizedParamToPlain(knob.id, normalized);
        (void)controller.plainParamToNormalized(knob.id, plain);
        for (const Vst::TChar* c = text; *c != 0; ++c)
            shown.push_back(static_cast<char>(*c));
        // The separator keeps neighbouring texts apart: without it "1" then "12" would look the
        // same as "11" then "2".
        shown.push_back('|');
        reads += 4;
    }
    Vst::ParameterInfo info{};
    controller.getParameterInfo(knob.index, info);
    for (const Vst::TChar* c = info.units; *c != 0; ++c)
        shown.push_back(static_cast<char>(*c));
    (void)controller.getParamNormalized(knob.id);
    // With 4 reads at each of 11 positions, these 2 bring a round to 46.
    reads += 2;
    return shown;
}

} // namespace

int RunValueTextCheck(const CheckOptions& options)
{
    const std::string switchTitle = options.Text("switch", "Osc 1 Range");
    const std::string knobTitle = options.Text("knob", "Osc 1 Coarse Tune");
    const bool fromOther = options.Text("from", "host") == "other";
    const int rounds = options.Number("rounds", 200000, 1, 10000000);
    CheckedPlugIn plugIn(options.Bundle(), nullptr);
    PlainInstance& instance = plugIn.Instance();
    if (const int refused = plugIn.Open("VALUETEXT"))
        return refused;
    Vst::IEditController& controller = instance.Controller();
    const std::optional<Found> switched = FindByTitle(controller, switchTitle);
    const std::optional<Found> knob = FindByTitle(controller, knobTitle);
    // A step count of 0 means a continuous parameter, which has no items to flip through; refusing
    // it here also keeps flip from dividing by zero.
    if (!switched || !knob || switched->steps < 1) {
        std::printf("VALUETEXT no switch \"%s\" with items or no knob \"%s\"\n", switchTitle.c_str(), knobTitle.c_str());
        plugIn.Close();
        return 4;
    }
    std::atomic<long> flips{0};
    const auto flip = [&] {
        const long next = flips.fetch_add(1) + 1;
        // Marked as a set, since the handler does not count calls arriving from inside a set as
        // inside a host call.
        const HostCallDepth call(HostCallDepth::Kind::kSet);
        // With 2 steps there are 3 items, and successive flips give 0.5, 1.0, 0.0 and then 0.5
        // again.
        controller.setParamNormalized(switched->id, static_cast<double>(next % (switched->steps + 1)) / switched->steps);
    };
    // The other thread keeps a set or two ahead of the reads, no more: the plug-in's queue stays short.
    std::atomic<bool> reading{true};
    std::atomic<long> roundsRead{0};
    // Started in both modes so that the join below needs no case of its own; with --from=host it
    // ends at once.
    std::thread other([&] {
        while (fromOther && reading.load()) {
            // Before the first round is read this allows flips 1 and 2, then yields until
            // roundsRead moves on.
            if (flips.load() <= roundsRead.load() + 1)
                flip();
            else
                std::this_thread::yield();
        }
    });
    long reads = 0;
    std::set<std::string> shown;
    const auto readRound = [&] {
        if (!fromOther)
            flip();
        shown.insert(ReadKnob(controller, *knob, reads));
        roundsRead.fetch_add(1);
    };
    for (int round = 0; round < rounds; ++round)
        readRound();
    const auto limit = std::chrono::steady_clock::now() + kSeenLimit;
    // How the two threads interleave is up to the scheduler, so the fixed rounds may all have met
    // the same item.
    while (shown.size() < 2 && std::chrono::steady_clock::now() < limit) {
        readRound();
        std::this_thread::yield();
    }
    // Must be cleared before the join, or the other thread would never leave its loop.
    reading.store(false);
    other.join();
    const bool good = shown.size() >= 2;
    std::printf("VALUETEXT %s: \"%s\" set %ld times from the %s thread, %ld reads of \"%s\" (texts, plain values, "
                "information) in %d rounds; the knob showed %zu different sets of texts\n",
                good ? "PASS" : "FAIL", switchTitle.c_str(), flips.load(), fromOther ? "other" : "host's", reads,
                knobTitle.c_str(), rounds, shown.size());
    plugIn.Close();
    return good ? 0 : 1;
}
