// The key light guide of NKS keyboards: key states as notes play, and the
// colours the instrument's keyboard parameters give each key.
#include "VST3/controller/BaseController.h"

#include "GUI/StandalonePortSettings.h"
#include "Params/ParamIds.h"
#include "ControllerEditorState.h"
#include "VST3/host/NKSHostNotifier.h"
#include "VST3/parameters/ReservedParamIds.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::WrapperLib {
namespace {

// MIDI note numbers run from 0 to 127, so 128 is also the exclusive end of a range that covers the
// whole keyboard.
constexpr int kKeyCount = 128;
// The colour numbers of the light guide (their meaning is the host's).
constexpr uint8_t kPlayable = 1;
constexpr uint8_t kUpperZone = 6;
constexpr uint8_t kLowerZone = 10;
constexpr uint8_t kWholeKeyboard = 16;
constexpr uint8_t kUnused = 17;
constexpr int kCommonTable = 0;
constexpr int kNoteSource = 3;

// The keys of one change and the colour they get, in order.
class KeyPainter {
public:
    explicit KeyPainter(NKSHostNotifier& notifier) : mNotifier(notifier) {}
    // Keys first to last - 1.
    void Paint(int first, int last, uint8_t colour)
    {
        // Both ends are clamped, so a caller may pass a range that hangs over the keyboard, and
        // the cast to uint8_t loses nothing. A range whose first key is not below its last sends
        // nothing.
        for (int key = std::max(first, 0); key < std::min(last, kKeyCount); ++key)
            mNotifier.SendKeyColour(static_cast<uint8_t>(key), colour);
    }

private:
    NKSHostNotifier& mNotifier;
};

// Rounding instead of truncating keeps a float product just under a whole number, such as
// 2.9999998, on 3. Ties go away from zero, so 2.5 gives 3.
int RoundHalfAway(float value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

Steinberg::int32 PLUGIN_API BaseController::vendorSpecific(Steinberg::int32 code, Steinberg::int64 value,
                                                          void* pointer, float /*option*/)
{
    return GetNksNotifier().HandleVendorQuery(code, value, pointer);
}

// Each source's key state goes to the NKS host, but only notes from kNoteSource reach the console.
// Any value above zero counts as on.
void BaseController::SendKeyStateToNksHost(int note, float value, uint32_t source)
{
    const bool on = value > 0.0f;
    GetNksNotifier().SendKeyState(static_cast<uint8_t>(note), on ? 1 : 0);
    // The console's noteplayed reads what the engine reports playing.
    RemoteController* console = Editor().remoteConsole.get();
    if (source == static_cast<uint32_t>(kNoteSource) && console != nullptr)
        console->NotesPlayed().set(static_cast<size_t>(note), on);
}

// The numbered cases are tried in order and the first that matches returns, so their order decides
// which parameter wins. With -1 no single parameter is meant: case 1 answers if the instrument has
// a first playable note, otherwise case 3 does.
void BaseController::UpdateKeyColours(int paramId)
{
    ++Editor().keyColourUpdates;
    const auto id = static_cast<uint32_t>(paramId);
    const auto reserved = [this](const char* name) {
        return ReservedIdOf(kCommonTable, ReservedParamIds::CommonIndex(name));
    };
    // Tested before an id is compared or read, so a reserved parameter the instrument lacks cannot
    // match by accident.
    const auto exists = [](uint32_t reservedId) { return reservedId != ParamIds::kInvalid; };
    // A missing parameter and one whose value is not a float both read as 0, which the cases below
    // treat as off.
    const auto valueOf = [this](uint32_t reservedId) {
        const ParamInterface* parameter = GetParamInterface(reservedId);
        return parameter != nullptr && parameter->GetValue().IsFloat() ? parameter->GetValue().GetFloat() : 0.0f;
    };
    // Turns a normalised value into an item number by truncation. With 128 items 0.5 gives 64, and
    // 1.0 would give 128, so the clamp brings it back to 127. A parameter without items gives 0.
    const auto indexOf = [this, &valueOf](uint32_t reservedId) {
        const ParamInterface* parameter = GetParamInterface(reservedId);
        const size_t count = parameter != nullptr ? parameter->GetItemCount() : 0;
        if (count < 1)
            return 0;
        const auto index = static_cast<long long>(valueOf(reservedId) * static_cast<float>(count));
        return static_cast<int>(std::clamp<long long>(index, 0, static_cast<long long>(count) - 1));
    };
    const bool all = paramId == -1;
    KeyPainter keys(GetNksNotifier());

    // 1: the notes below the first playable one are unused.
    if (const uint32_t first = reserved("FirstPlayableNote"); exists(first) && (all || id == first)) {
        // An index of 36 paints keys 0 to 35, while an index of 0 paints none. The playable keys
        // are not touched here.
        keys.Paint(0, indexOf(first), kUnused);
        return;
    }
    // 2: a key's own colour.
    if (const uint32_t noteColour = reserved("NoteColor1");
        !all && exists(noteColour) && id >= noteColour && id - noteColour < kKeyCount) {
        // The keys' colour parameters have 128 consecutive ids, so the distance from the first is
        // the key: the first id plus 60 is key 60. The test for id >= noteColour keeps the
        // unsigned subtraction from wrapping.
        const int key = static_cast<int>(id - noteColour);
        keys.Paint(key, key + 1, static_cast<uint8_t>(static_cast<int>(valueOf(id))));
        return;
    }
    // 3: split keyboards (key i ends in the upper zone).
    const uint32_t splitPoint = reserved("Split Point");
    const uint32_t splitMode = reserved("Split Mode");
    if (all || (exists(splitPoint) && id == splitPoint) || (exists(splitMode) && id == splitMode)) {
        if (!exists(splitPoint) || !exists(splitMode) || valueOf(splitMode) == 0.0f) {
            keys.Paint(0, kKeyCount, kWholeKeyboard);
        } else {
            // A split value of 0.5 gives key 64. Keys 0 to 64 are sent as playable, then 64 to 127
            // as upper zone, so key 64 is sent twice and the later colour stands. The cap keeps a
            // value of 1.0 on key 127.
            const int split = std::min(static_cast<int>(valueOf(splitPoint) * kKeyCount), kKeyCount - 1);
            keys.Paint(0, split + 1, kPlayable);
            keys.Paint(split, kKeyCount, kUpperZone);
        }
        return;
    }
    // 4: the bass range of an 88-key layout.
    const uint32_t bass = reserved("Bass On/Off");
    const uint32_t grey = reserved("Grey Keys");
    if ((exists(bass) && id == bass) || (exists(grey) && id == grey)) {
        // Keys 21 to 108 are the 88 keys of a full piano, and what lies outside them is marked
        // unused.
        keys.Paint(0, 21, kUnused);
        if (exists(bass) && valueOf(bass) != 0.0f) {
            // With the limit at 48, keys 21 to 47 are the bass range and 48 to 108 the upper zone.
            // A missing grey keys parameter counts as off.
            const int limit = exists(grey) && valueOf(grey) != 0.0f ? 60 : 48;
            keys.Paint(21, limit, kPlayable);
            keys.Paint(limit, 109, kUpperZone);
        } else {
            keys.Paint(21, 109, kWholeKeyboard);
        }
        keys.Paint(109, kKeyCount, kUnused);
        return;
    }
    // 5: MIDI modes with a lower and an upper split.
    const uint32_t mode = reserved("MIDI Mode");
    const uint32_t lower = reserved("Lower Split");
    const uint32_t upper = reserved("Upper Split");
    if (!exists(mode) || !exists(lower) || !exists(upper) || (id != mode && id != lower && id != upper))
        return;
    // Five modes are spread evenly over 0 to 1, so 0.25 is mode 1 and 0.5 is mode 2.
    const int midiMode = RoundHalfAway(valueOf(mode) * 4.0f);
    if (midiMode == 1) {
        keys.Paint(0, kKeyCount, kUnused);
        const auto lowerKey = static_cast<uint8_t>(RoundHalfAway(valueOf(lower) * 129.0f) - 1);
        const auto upperKey = static_cast<uint8_t>(RoundHalfAway(valueOf(upper) * 129.0f) - 1);
        const int j = std::max<int>(lowerKey, 36);
        keys.Paint(36, std::min(j, 49), kLowerZone);
        // With lowerKey 48 and upperKey 72, keys 36 to 47 become the lower zone, 48 to 71 playable
        // and 72 to 84 the upper zone. An upper value of 0 turns into 255 in the cast, so u is 85
        // and no upper zone is painted.
        const int u = std::min(std::max<int>(upperKey, 36), 85);
        keys.Paint(j, u, kPlayable);
        if (upperKey <= 84)
            keys.Paint(u, 85, kUpperZone);
        return;
    }
    // Outside mode 1 the split points have no influence on the colours, so moving them repaints
    // nothing.
    if (id != mode)
        return;
    // The whole keyboard is blanked first because the zones painted over it lie within keys 36 to
    // 84.
    keys.Paint(0, kKeyCount, kUnused);
    if (midiMode == 2)
        keys.Paint(36, 49, kLowerZone);
    else if (midiMode == 3)
        keys.Paint(36, 85, kPlayable);
    else
        keys.Paint(36, 85, kUpperZone);
}

} // namespace Ondrel::WrapperLib
