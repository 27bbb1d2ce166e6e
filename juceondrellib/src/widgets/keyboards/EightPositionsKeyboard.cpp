/*
 * Builds a playable keyboard from a folder of key pictures and turns mouse presses and drags into
 * parameter edits. Create reads the XML node and scans the folder into mKeys, which must be filled
 * before InitAsynchronouslyAtTheEnd makes the key parts from it. The parts sit in mKeyLayer at
 * picture-pixel coordinates, and one transform fits that layer to the widget. Mouse callbacks go
 * through NoteOnMouse and NoteOffMouse, which share mHeld: it maps the key where a press began to
 * the note now sounding, so that a drag can pass from key to key.
 */
#include "widgets/keyboards/EightPositionsKeyboard.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "threads/CSingleton.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "images/OndrelImageManager.h"
#include "files/Resources.h"
#include "text/StringUtils.h"
#include "xml/XMLUtils.h"
#include "widgets/keyboards/EightPositionsKeyboardKey.h"
#include "widgets/keyboards/KeyStacking.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kSource = "juceondrellib/src/widgets/EightPositionsKeyboard";
constexpr const char* kNameError =
    "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";

std::vector<std::string> Tokens(const std::string& text)
{
    std::vector<std::string> tokens;
    StringUtils::Split(text, tokens, "_", false);
    return tokens;
}

// The entries of a folder in byte order of their names, so that a walk does not depend on the file system.
std::vector<std::filesystem::directory_entry> SortedEntries(const std::filesystem::path& folder)
{
    // A folder that is missing or can't be opened makes the iterator throw a filesystem_error,
    // which passes through FillMapKeysInfos to the caller of Create.
    std::vector<std::filesystem::directory_entry> entries(std::filesystem::directory_iterator(folder), {});
    // Byte order puts "key_100" before "key_21". That does no harm to the key order, because mKeys
    // is a map sorted by note number.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
    return entries;
}

bool IsDecimal(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The generator is a plain pointer that is kept and handed to the key parts later, in
// InitAsynchronouslyAtTheEnd, so it has to be valid beyond this call.
EightPositionsKeyboard::EightPositionsKeyboard(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const Options& options)
    : SmartComponent(name), mGenerator(generator), mOptions(options), mKeyLayer(name + "_Transformed")
{
    ISmartComponentListener::name = name + "_Listener";
}

// The part pointers in mKeys are still good here, as members are destroyed after the destructor
// body has run.
EightPositionsKeyboard::~EightPositionsKeyboard()
{
    RemoveKeyListeners();
}

// Works on the plain pointers in mKeys, whose parts belong to mKeyLayer, so it has to run before
// the layer lets go of them. A black key has no lower part, hence the null test.
void EightPositionsKeyboard::RemoveKeyListeners()
{
    for (auto& [note, infos] : mKeys)
        for (EightPositionsKeyboardKey* part : {infos.upperKey, infos.lowerKey})
            if (part != nullptr)
                part->RemoveListener(this);
}

std::unique_ptr<EightPositionsKeyboard> EightPositionsKeyboard::Create(rapidxml::xml_node<char>* node,
                                                                       const std::string& name,
                                                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const auto* imgPath = node->first_attribute("img-path");
    XMLUtils::ThrowIfAttributeMissing(imgPath, kSource, __LINE__, "img-path", "");
    const auto* midiFirst = node->first_attribute("midi-first");
    XMLUtils::ThrowIfAttributeMissing(midiFirst, kSource, __LINE__, "midi-first", "");
    const auto* nbKeys = node->first_attribute("nb-keys");
    XMLUtils::ThrowIfAttributeMissing(nbKeys, kSource, __LINE__, "nb-keys", "");
    Options options;
    options.firstParamId =
        parameters.paramId == DeclarativeUI::kNoParamId ? -1 : static_cast<int>(parameters.paramId);
    if (const auto* scale = node->first_attribute("scale-keys-pos-x"))
        options.keyPositionScale = static_cast<float>(std::atof(scale->value()));
    // Only a number above zero turns this on: "1" does, while "0" and "true" do not, since atoi
    // gives 0 for text that is not a number.
    if (const auto* transparency = node->first_attribute("transparency"))
        options.transparency = std::atoi(transparency->value()) > 0;
    options.firstNote = std::atoi(midiFirst->value());
    const int keyCount = std::atoi(nbKeys->value());

    auto keyboard = std::make_unique<EightPositionsKeyboard>(name, shared.mGenerator, options);
    keyboard->FillMapKeysInfos(shared.ReplaceConstants(imgPath->value()), keyCount);
    keyboard->mHeld.clear();
    const std::map<uint32_t, KeyInfos>& keys = keyboard->mKeys;
    // Notes outside the requested range were skipped by the scan, so a difference here means that
    // some key of the range has no pictures. With midi-first 36 and nb-keys 61 the range is 36 to
    // 96, and one absent folder gives 60 entries and throws.
    if (static_cast<int>(keys.size()) != keyCount)
        throw Ondrel::CException("Nb keys in xml (" + std::to_string(keyCount) + ") is different of nb resources files (" +
                                     std::to_string(keys.size()) + ")",
                                 kSource, __LINE__);
    if (!keys.empty() && static_cast<int>(keys.begin()->first) != options.firstNote)
        throw Ondrel::CException("Midi Note found in xml (" + std::to_string(options.firstNote) +
                                     ") is not in the file (" + std::to_string(keys.begin()->first) + ")",
                                 kSource, __LINE__);
    keyboard->mLayoutMode = ByScale;
    if (const auto* blackHeight = node->first_attribute("black-key-height"))
        keyboard->SetBlackKeyHeight(std::atoi(blackHeight->value()));
    return keyboard;
}

// Marking the ratio as known keeps a later click from measuring it on the picture. The ratio
// itself is worked out in UpdateAfterChildrenLoading, which has the widget's height to divide by.
void EightPositionsKeyboard::SetBlackKeyHeight(int height)
{
    mBlackKeyHeight = height;
    mBlackRatioKnown = true;
}

void EightPositionsKeyboard::FillMapKeysInfos(const std::string& imgPath, int keyCount)
{
    auto& images = *CSingleton<OndrelImageManager>::GetInstance();
    const std::string resolved = StringUtils::ReplaceAll(imgPath, "__SIZE__", images.ImageRootPath());
    std::string info;
    // The file info.txt serves to locate the folder: its resolved path is what counts here, and
    // its content is not read.
    CSingleton<Resources>::GetInstance()->FindFile(resolved + "/info.txt", info, false, true);
    const std::filesystem::path folder = std::filesystem::path(info).parent_path();
    mKeys.clear();
    for (const auto& entry : SortedEntries(folder)) {
        // Loose files beside the key folders, such as info.txt itself, are passed over.
        if (!entry.is_directory())
            continue;
        const std::string folderName = entry.path().filename().string();
        const std::vector<std::string> tokens = Tokens(folderName);
        // A folder with another prefix ends the scan instead of being skipped. Keys read before it
        // stay in mKeys, and the count test in Create throws if that leaves the range incomplete.
        if (tokens.empty() || tokens[0] != "key") {
            OLOG("gui", CLog::kError, "Folder found in EightPositionsKeyboard path is not a key : ", folderName);
            break;
        }
        // "key_60" gives 60. A name without a second token throws out_of_range, and a second token
        // that does not start with a number makes stoi throw invalid_argument.
        const int note = std::stoi(tokens.at(1));
        if (note < mOptions.firstNote || note >= mOptions.firstNote + keyCount)
            continue;
        // The map entry is made by operator[] once a picture is met, so an empty key folder adds
        // no key and shows up in Create's count test.
        for (const auto& picture : SortedEntries(entry.path()))
            AddPositionPicture(mKeys[static_cast<uint32_t>(note)], picture.path().string());
    }
}

// Files one picture under its position. "lower_pos_3_x_120.png" goes to lowerPaths[2] with x[2] =
// 120, and "pos_3_x_120.png" to upperPaths[2]; a prefix other than "lower" also counts as upper.
// Positions run from 1 to 8 in names and from 0 to 7 in the arrays.
void EightPositionsKeyboard::AddPositionPicture(KeyInfos& infos, const std::string& fullPath)
{
    const std::vector<std::string> tokens = Tokens(std::filesystem::path(fullPath).stem().string());
    // "pos_N_x_X" (an upper picture) or "<part>_pos_N_x_X".
    const std::size_t at = !tokens.empty() && tokens[0] == "pos" ? 0 : 1;
    const bool wellFormed = tokens.size() >= at + 4 && tokens[at] == "pos" && tokens[at + 2] == "x" &&
                            IsDecimal(tokens[at + 1]) && tokens[at + 1].size() == 1 && tokens[at + 1][0] >= '1' &&
                            tokens[at + 1][0] <= '8';
    if (!wellFormed) {
        // The infos reference points into mKeys, so it must not be used after this line; the throw
        // leaves at once.
        mKeys.clear();
        throw Ondrel::CException(kNameError + fullPath, kSource, __LINE__);
    }
    const auto index = static_cast<std::size_t>(tokens[at + 1][0] - '1');
    // The size folder is named in the picture folder's path only: numbers in the key folder or file
    // name that happen to read like it stay as they are.
    const std::string& root = CSingleton<OndrelImageManager>::GetInstance()->ImageRootPath();
    // Two levels up from the picture is the folder that holds the key folders. With root "big",
    // "/res/big/kb/key_60/pos_1_x_0.png" is stored as "/res/__SIZE__/kb/key_60/pos_1_x_0.png": the
    // replacement touches the part before the key folder, and the rest is appended unchanged.
    const std::string folder = std::filesystem::path(fullPath).parent_path().parent_path().string();
    const std::string stored = root.empty() ? fullPath
                                            : StringUtils::ReplaceAll(folder, root, "__SIZE__") +
                                                  fullPath.substr(folder.size());
    (at == 1 && tokens[0] == "lower" ? infos.lowerPaths : infos.upperPaths)[index] = stored;
    // Upper and lower pictures of a position share one x, and the file read last sets it. In the
    // sorted walk "lower_" comes before "pos_" and "upper_", so the upper picture decides.
    infos.x[index] = std::stoi(tokens[at + 3]);
}

// Turns the height given in the XML into a share of the widget: 120 in a widget 200 high gives
// 0.6. A height of zero leaves the ratio as it was, which avoids a division by zero.
void EightPositionsKeyboard::UpdateAfterChildrenLoading()
{
    if (mBlackRatioKnown && getHeight() > 0)
        mBlackKeyHeightRatio = static_cast<float>(mBlackKeyHeight) / static_cast<float>(getHeight());
}

// Gives the size from the image manager's record when it has one, and otherwise reads it from the
// file and records it for the next call. A recorded width of 0 counts as not yet known. On false
// the outputs keep the caller's values.
bool EightPositionsKeyboard::CachedImageSize(const std::string& path, int& width, int& height)
{
    auto& images = *CSingleton<OndrelImageManager>::GetInstance();
    const auto cached = images.Images().find(path);
    if (cached != images.Images().end() && cached->second.width > 0) {
        width = cached->second.width;
        height = cached->second.height;
        return true;
    }
    const auto size = OndrelImageManager::ReadImageSize(path);
    if (!size)
        return false;
    images.RecordImageSize(path, size->width, size->height);
    width = size->width;
    height = size->height;
    return true;
}

// A z-order of -1 puts the part in front of its siblings and 0 puts it behind them. Call this
// while the unique_ptr still holds the part, since its ownership is moved to the layer right
// afterwards.
void EightPositionsKeyboard::AddPart(EightPositionsKeyboardKey& part, bool front)
{
    part.AddListener(this);
    part.setVisible(true);
    mKeyLayer.addChildComponent(part, front ? -1 : 0);
}

void EightPositionsKeyboard::InitAsynchronouslyAtTheEnd()
{
    // Listeners go first, while the pointers in mKeys still lead to live parts. After the layer is
    // emptied those pointers must not be used until the loop below sets them again.
    RemoveKeyListeners();
    RemoveAllSmartChildren();
    mKeyLayer.RemoveAllSmartChildren();
    mHeld.clear();
    // A width below 1 makes UpdateKeysLayout return early, so a layout call before the pictures
    // are measured does nothing.
    mLayerWidth = -1;
    const std::string name = getName().toStdString();
    std::vector<std::pair<std::unique_ptr<EightPositionsKeyboardKey>, std::unique_ptr<EightPositionsKeyboardKey>>>
        created;
    int rank = 0;
    for (auto& [note, infos] : mKeys) {
        // Parameters follow the keys in ascending note order, black and white alike: with a first
        // id of 100, notes 36, 37 and 38 get 100, 101 and 102. Both parts of a key share one id.
        const auto paramId = static_cast<DeclarativeUI::ParamId>(mOptions.firstParamId + rank++);
        const std::string prefix = name + "_" + std::to_string(note) + "_";
        std::unique_ptr<EightPositionsKeyboardKey> lower;
        if (!IsBlackNote(static_cast<int>(note)) && !infos.lowerPaths[0].empty())
            lower = std::make_unique<EightPositionsKeyboardKey>(prefix + "Lower", static_cast<int>(note), mGenerator,
                                                                paramId);
        auto upper =
            std::make_unique<EightPositionsKeyboardKey>(prefix + "Upper", static_cast<int>(note), mGenerator, paramId);
        // Stops at the first position without an upper picture, so that mPositionPaths stays
        // indexed by position. With pictures for 1, 2 and 4, the fourth is not used.
        for (int k = 0; k < kPositions; ++k) {
            const auto i = static_cast<std::size_t>(k);
            if (infos.upperPaths[i].empty())
                break;
            upper->mPositionPaths.push_back(infos.upperPaths[i]);
            // Starts from the stored width, because a failed size lookup leaves it untouched. The
            // path has to be appended before the lookup, which asks the part for path k.
            int width = infos.width[i];
            if (CachedImageSize(upper->GetKeyPositionImagePath(k), width, infos.upperHeight[i]))
                infos.width[i] = width;
            // Ends up as the rightmost picture edge over the keys and their positions: a last key
            // at x 1400 with width 40 gives 1440.
            mLayerWidth = std::max(mLayerWidth, infos.x[i] + infos.width[i]);
            if (lower != nullptr && !infos.lowerPaths[i].empty()) {
                lower->mPositionPaths.push_back(infos.lowerPaths[i]);
                if (CachedImageSize(lower->GetKeyPositionImagePath(k), width, infos.lowerHeight[i]))
                    infos.width[i] = width;
            }
        }
        // These pointers do not own the parts. Ownership stays in created until the second loop
        // moves it to the layer; created follows the order of mKeys, so rank finds the matching
        // pair there.
        infos.upperKey = upper.get();
        infos.lowerKey = lower.get();
        created.emplace_back(std::move(upper), std::move(lower));
    }
    mKeyLayer.setVisible(true);
    addChildComponent(mKeyLayer, -1);

    const int count = static_cast<int>(created.size());
    rank = 0;
    for (auto& [note, infos] : mKeys) {
        auto& [upper, lower] = created[static_cast<std::size_t>(rank)];
        // With transparency on, the lower half of the keys is added in front and the rest behind.
        // The division drops the remainder: of 61 keys, ranks 0 to 29 go in front and 30 to 60
        // behind.
        const bool front = mOptions.transparency && rank < count / 2;
        AddPart(*upper, front);
        UpdateKey(note);
        mKeyLayer.AddSmartChild(std::move(upper));
        if (lower != nullptr) {
            AddPart(*lower, front);
            mKeyLayer.AddSmartChild(std::move(lower));
        }
        ++rank;
    }
    const float scale = GetScale();
    // The layer is as wide as the pictures reach, and its height is the widget's with the scale
    // taken out: 300 at scale 1.5 becomes 200. A scale of zero or less is treated as 1 so that the
    // division stays defined.
    mKeyLayer.setBounds(0, 0, std::max(0, mLayerWidth),
                        static_cast<int>(static_cast<float>(getHeight()) / (scale > 0.0f ? scale : 1.0f)));
    UpdateKeysLayout();
    // The callback hands out a part by note, and null for a note without an entry or a key without
    // a lower part.
    StackKeysFromBothEnds(mOptions.firstNote, count, [this](int note, bool lower) -> juce::Component* {
        const auto found = mKeys.find(static_cast<uint32_t>(note));
        if (found == mKeys.end())
            return nullptr;
        return lower ? found->second.lowerKey : found->second.upperKey;
    });
    mLayoutMode = RelativeToParent;
}

// Picks the key's current picture position first, because the bounds depend on it: x, width and
// height are stored per position. The upper part's position sets the bounds of both parts, which
// keeps them aligned. Values are picture pixels; the layer's transform does the scaling.
void EightPositionsKeyboard::UpdateKey(uint32_t note)
{
    const auto found = mKeys.find(note);
    if (found == mKeys.end() || found->second.upperKey == nullptr)
        return;
    KeyInfos& infos = found->second;
    infos.upperKey->RefreshPosition();
    if (infos.lowerKey != nullptr)
        infos.lowerKey->RefreshPosition();
    const auto p = static_cast<std::size_t>(infos.upperKey->mPosition);
    infos.upperKey->setBounds(infos.x[p], 0, infos.width[p], infos.upperHeight[p]);
    if (infos.lowerKey != nullptr)
        infos.lowerKey->setBounds(infos.x[p], 0, infos.width[p], infos.lowerHeight[p]);
}

// Runs on layout and on a change of scale. It places the parts and loads their pictures again,
// then fits the layer. The early return also protects the division by mLayerWidth below.
void EightPositionsKeyboard::UpdateKeysLayout()
{
    if (mLayerWidth < 1)
        return;
    for (auto& [note, infos] : mKeys) {
        UpdateKey(note);
        for (EightPositionsKeyboardKey* part : {infos.upperKey, infos.lowerKey})
            if (part != nullptr)
                part->LoadPositionImage();
    }
    // A widget 720 wide over a layer of 1440 gives 0.5. The transform uses one factor for both
    // axes and no offset, so pictures keep their proportions and stay at the top left.
    mXScale = static_cast<float>(getWidth()) / static_cast<float>(mLayerWidth);
    const float s = LayerScale();
    mKeyLayer.setTransform(juce::AffineTransform(s, 0.0f, 0.0f, 0.0f, s, 0.0f));
    mKeyLayer.repaint();
    repaint();
}

void EightPositionsKeyboard::LayoutChildren()
{
    UpdateKeysLayout();
}

void EightPositionsKeyboard::RefreshScaledContent()
{
    UpdateKeysLayout();
}

// Gives null for a component of another type and for a null pointer, so the callbacks can test the
// result alone.
EightPositionsKeyboardKey* EightPositionsKeyboard::AsKey(SmartComponent* component) const
{
    return dynamic_cast<EightPositionsKeyboardKey*>(component);
}

// Measures how far down the key the press was. For a black key the part's height is first cut by
// the ratio, as the picture can have an empty area below the key: y 90 in height 200 with ratio
// 0.6 is 90 / 120 = 0.75. A height of zero counts as a full share.
int EightPositionsKeyboard::GetVelocity(int blackKey, bool flag, const int& y, const int& height)
{
    float h = static_cast<float>(height);
    if (blackKey != 0 && !flag)
        h *= mBlackKeyHeightRatio;
    return VelocityOfShare(h > 0.0f ? static_cast<float>(y) / h : 1.0f);
}

// Looks for the lower edge of the drawn key: the first fully transparent row below some content,
// starting at row 10. In a picture 200 high whose content ends at row 119, row 120 gives 0.6. An
// invalid image, or one without such a row, gives 1. The result then applies to the other black
// keys too.
void EightPositionsKeyboard::MeasureBlackRatio(const juce::Image& image)
{
    float ratio = 1.0f;
    if (image.isValid()) {
        bool seenContent = false;
        for (int row = 10; row < image.getHeight(); ++row) {
            bool empty = true;
            for (int column = 0; column < image.getWidth() && empty; ++column)
                empty = image.getPixelAt(column, row).getAlpha() == 0;
            if (!empty) {
                seenContent = true;
            } else if (seenContent) {
                ratio = static_cast<float>(row) / static_cast<float>(image.getHeight());
                break;
            }
        }
    }
    mBlackKeyHeightRatio = ratio;
    mBlackRatioKnown = true;
}

void EightPositionsKeyboard::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    EightPositionsKeyboardKey* part = AsKey(component);
    if (part == nullptr)
        return;
    const int note = part->mNote;
    const bool black = IsBlackNote(note);
    if (!mBlackRatioKnown && black)
        MeasureBlackRatio(part->mImage);
    const juce::Point<int> at = e.getPosition();
    NoteOnMouse(static_cast<uint32_t>(note), GetVelocity(black ? 1 : 0, false, at.y, part->getHeight()), note);
    // The press point is kept in layer coordinates, not in those of the part, so that a drag can
    // compare it with points over other keys. NoteOnMouse has already set the sounding note in
    // this entry.
    HeldNote& held = mHeld[note];
    held.x = part->getX() + at.x;
    held.y = part->getY() + at.y;
}

// JUCE sends the release to the component where the press began, so the part's note is the key of
// mHeld even after a drag. The entry is erased last because NoteOffMouse reads the sounding note
// from it.
void EightPositionsKeyboard::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent&)
{
    EightPositionsKeyboardKey* part = AsKey(component);
    if (part == nullptr)
        return;
    NoteOffMouse(static_cast<uint32_t>(part->mNote));
    mHeld.erase(part->mNote);
}

void EightPositionsKeyboard::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& e)
{
    EightPositionsKeyboardKey* source = AsKey(component);
    if (source == nullptr)
        return;
    // Drag events keep coming to the pressed part, so the key under the pointer has to be searched
    // for. Part position plus event position is the layer point; the layer's scale turns it into a
    // widget point: 400 + 60 = 460, at 0.5 gives 230.
    const juce::Point<int> inLayer = source->getPosition() + e.getPosition();
    const float s = LayerScale();
    const juce::Point<int> inWidget(static_cast<int>(static_cast<float>(inLayer.x) * s),
                                    static_cast<int>(static_cast<float>(inLayer.y) * s));
    EightPositionsKeyboardKey* target = AsKey(dynamic_cast<SmartComponent*>(getComponentAt(inWidget)));
    // Over a gap or outside the keys nothing changes, and the held note goes on sounding.
    if (target == nullptr)
        return;
    const int p = source->mNote;
    const auto held = mHeld.find(p);
    if (held == mHeld.end())
        return;
    // The sounding note differs from the pressed key once an earlier drag has moved on: p stays
    // the key of the entry, h is what has to be left.
    const int h = held->second.soundingNote;
    const int t = target->mNote;
    const int mx = inLayer.x;
    const int my = inLayer.y - target->getY();
    const bool targetBlack = IsBlackNote(t);
    const bool heldBlack = IsBlackNote(h);
    // The pointer must have moved toward the new key since the last recorded point: right for a
    // higher note, left for a lower one, up to reach a black key and down to leave it. From 60 at
    // x 410, note 61 at x 425 starts. When target and held note are the same, none of the
    // conditions holds, so the note is not struck again.
    const bool move = (t > h && mx > held->second.x) || (t < h && mx < held->second.x) ||
                      (targetBlack && !heldBlack && my < held->second.y) ||
                      (!targetBlack && heldBlack && my > held->second.y);
    if (!move)
        return;
    held->second.x = mx;
    held->second.y = inLayer.y;
    OLOG("gui_event", CLog::kNotice, "Drag kbd - release note ", h);
    // The release must come before the new note. NoteOnMouse overwrites the sounding note of entry
    // p, and after that NoteOffMouse would stop the new note and leave the old one on.
    NoteOffMouse(static_cast<uint32_t>(p));
    float height = static_cast<float>(target->getHeight());
    if (targetBlack)
        height *= mBlackKeyHeightRatio;
    const int velocity = VelocityOfShare(height > 0.0f ? static_cast<float>(my) / height : 1.0f);
    OLOG("gui_event", CLog::kNotice, "Drag event from ", p, " to ", t, "(velo:", velocity, ")");
    // Passing p as the parent keeps the record under the key where the press began, which is the
    // one the mouse release will ask for.
    NoteOnMouse(static_cast<uint32_t>(t), velocity, p);
}

void EightPositionsKeyboard::onSmartComponentToggled(SmartComponent* component)
{
    EightPositionsKeyboardKey* part = AsKey(component);
    if (part == nullptr)
        return;
    part->RefreshPosition();
    const int n = part->mNote;
    UpdateKey(static_cast<uint32_t>(n));
    const bool black = IsBlackNote(n);
    // Finds the key to the right whose picture depends on this one. Black 61 affects 62; white 60
    // skips black 61 and also affects 62; white 64 has a white key next to it and affects 65.
    const int neighbour = black || !IsBlackNote(n + 1) ? n + 1 : n + 2;
    const auto found = mKeys.find(static_cast<uint32_t>(neighbour));
    // The last key has no right neighbour in mKeys, so there is nothing more to update.
    if (found == mKeys.end())
        return;
    const bool down = part->GetToggleState();
    bool changed = false;
    for (EightPositionsKeyboardKey* side : {found->second.upperKey, found->second.lowerKey}) {
        if (side == nullptr)
            continue;
        // A white key keeps separate marks for the black and the white key on its left, because
        // they can be down independently. A mark that already matches is skipped, which spares a
        // second layout when the other part of the same key reports the same state.
        bool& bit = black ? side->mLeftBlackKeyDown : side->mLeftWhiteKeyDown;
        if (bit == down)
            continue;
        bit = down;
        side->RefreshPosition();
        changed = true;
    }
    if (changed)
        UpdateKey(static_cast<uint32_t>(neighbour));
}

// Sounds inKeyNum on behalf of the press that began on inParentKey; the two differ during a drag.
// A note without a key, an upper part or a controller is logged and dropped before mHeld is
// touched.
void EightPositionsKeyboard::NoteOnMouse(uint32_t inKeyNum, int velocity, int inParentKey)
{
    const auto found = mKeys.find(inKeyNum);
    if (found == mKeys.end() || found->second.upperKey == nullptr || !found->second.upperKey->HasController()) {
        OLOG("midi", CLog::kError, "Midi Note sent not enabled on EightPositionsKeyboard",
             LogDetail::LogValue("inKeyNum", inKeyNum),
             LogDetail::LogValue("inParentKey", static_cast<uint32_t>(inParentKey)));
        return;
    }
    mHeld[inParentKey].soundingNote = static_cast<int>(inKeyNum);
    EightPositionsKeyboardKey& key = *found->second.upperKey;
    DeclarativeUI::IParameterController& controller = key.GetParameterController(DeclarativeUI::kNoParamId);
    const float value = static_cast<float>(velocity) * kVelocityStep;
    OLOG("gui_event", CLog::kNotice, "EightPositionsKeyboard key clicked, param:", controller.GetName(),
         " velocity:", value);
    // BeginEdit and EndEdit enclose the change so that it reaches the controller as one complete
    // edit; NoteOffMouse does the same.
    controller.BeginEdit();
    key.SetSelectedValue(true, value);
    controller.EndEdit();
}

// Takes the key where the press began, not the note to stop: after a drag from 60 to 64, passing
// 60 releases 64. The entry in mHeld is left in place for the caller, which erases it on mouse up
// or reuses it in a drag.
void EightPositionsKeyboard::NoteOffMouse(uint32_t inParentKey)
{
    const auto held = mHeld.find(static_cast<int>(inParentKey));
    // With no held entry the note is -1, which is kept away from the map lookup and ends in the
    // error branch; the log then shows it as 4294967295 because of the unsigned cast.
    const int sounding = held == mHeld.end() ? -1 : held->second.soundingNote;
    const auto found = sounding < 0 ? mKeys.end() : mKeys.find(static_cast<uint32_t>(sounding));
    if (found == mKeys.end() || found->second.upperKey == nullptr || !found->second.upperKey->HasController()) {
        OLOG("midi", CLog::kError, "Midi Note sent not enabled on EightPositionsKeyboard",
             LogDetail::LogValue("key", static_cast<uint32_t>(sounding)));
        return;
    }
    EightPositionsKeyboardKey& key = *found->second.upperKey;
    DeclarativeUI::IParameterController& controller = key.GetParameterController(DeclarativeUI::kNoParamId);
    OLOG("gui_event", CLog::kNotice, "EightPositionsKeyboard key clicked, param:", controller.GetName(),
         " velocity:", 0);
    controller.BeginEdit();
    // A release is the value 0; the first argument stays true, as for a note that starts.
    key.SetSelectedValue(true, 0.0f);
    controller.EndEdit();
}

} // namespace Ondrel::JuceOndrelLib
