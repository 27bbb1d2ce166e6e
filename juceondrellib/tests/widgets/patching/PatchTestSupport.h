/*
 * Routes parameter changes from controllers, the host and undo through PatchParameters::Set, so a
 * test can check what a CableManager writes, undoes and displays. A controller made by
 * PatchBuilder hands its write to the table, which stores the value, logs it, records it in
 * PatchUndo and then calls back the bindings of that id. Host changes and undo take the same path
 * but leave no log or undo entry. Ids are positions in the table, so parameters are added before
 * the GUI is built, and the table must outlive the builder and its controllers. SmallPatch
 * performs these steps in order.
 */
#pragma once

// A small patch bay built through the UI builder: discrete parameters whose
// controllers record every write and call their bindings back (as the
// plug-in's do), an undo system that groups writes into transactions and
// undoes them, and the GUI file of the manager and its jacks.
#include "BuildPassTestSupport.h"
#include "ButtonTestSupport.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "Preset/manager/StubPresetManager.h"
#include "Undo/IUndoSystem.h"
#include "widgets/patching/CableManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace OrvexTest {

struct PatchParameter {
    std::string name;
    std::vector<std::string> items; // empty: a continuous parameter
    // Normalised: item k of n is stored as k / (n - 1), and PatchController::GetItemIndex turns it
    // back into k.
    float value = 0.0f;
};

struct PatchWrite {
    int id;
    float value;
    // The tolerance absorbs float rounding, so a test can compare a write with a value it computed
    // another way.
    bool operator==(const PatchWrite& other) const { return id == other.id && std::abs(value - other.value) < 1e-6f; }
};

// Lets a failed GoogleTest comparison print the id and value instead of raw bytes.
inline std::ostream& operator<<(std::ostream& out, const PatchWrite& write)
{
    return out << "(" << write.id << ", " << write.value << ")";
}

// Transactions of (id, old value, new value) changes; Undo restores the old values.
class PatchUndo : public Ondrel::JuceOndrelLib::IUndoSystem {
public:
    struct Change {
        int id;
        float before;
        float after;
    };
    // Must be set before Undo is called, as an empty std::function throws. PatchParameters sets it
    // in its constructor.
    std::function<void(int, float)> restore;

    void Record(int id, float before, float after)
    {
        // Inside a transaction the change joins the group that BeginTransaction pushed. Outside
        // one it becomes a group of its own, so one Undo takes back just that change.
        if (mOpen)
            mTransactions.back().push_back({id, before, after});
        else
            mTransactions.push_back({{id, before, after}});
    }
    // The callbacks are dropped: Record is the only way a change enters this history.
    void AddChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool GetEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    // Index and count are equal because Undo removes the group instead of keeping it for a redo.
    int32_t GetCurrentIndex() const override { return static_cast<int32_t>(mTransactions.size()); }
    int32_t GetTransactionCount() const override { return static_cast<int32_t>(mTransactions.size()); }
    std::string GetTransactionName(uint32_t) const override { return {}; }
    void Undo() override
    {
        if (mTransactions.empty())
            return;
        // The group is copied and removed before anything is restored, so bindings called back
        // during the restore already see the shortened history.
        std::vector<Change> last = mTransactions.back();
        mTransactions.pop_back();
        // Newest first, so an id changed several times ends at its oldest value: after 0 to 0.25
        // and 0.25 to 0.5, the restore sets 0.25 and then 0.
        for (auto change = last.rbegin(); change != last.rend(); ++change)
            restore(change->id, change->before);
    }
    bool CanUndo() const override { return !mTransactions.empty(); }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsApplying() const override { return false; }
    void Clear() override { mTransactions.clear(); }
    void GoToTransaction(uint32_t) override {}
    void BeginTransaction(const std::string&, bool) override
    {
        ++begins;
        mOpen = true;
        // The group exists from here on, even if nothing is recorded into it. An empty one still
        // counts as a transaction and takes up one Undo.
        mTransactions.emplace_back();
    }
    void EndTransaction(bool) override
    {
        ++ends;
        mOpen = false;
    }
    void SetPendingName(const std::string&) override {}
    void ContinueTransaction() override {}
    void MarkActivity() override {}
    bool IsTransactionOpen() const override { return mOpen; }
    bool HasRecentName() const override { return false; }
    bool WouldStartNewTransaction() const override { return !mOpen; }
    void SetReverseUndoOrder(bool) override {}

    // Begin and end calls are counted apart, so a test can check that they pair up. Clear leaves
    // both counters alone.
    int begins = 0;
    int ends = 0;

private:
    bool mOpen = false;
    std::vector<std::vector<Change>> mTransactions;
};

// Declared early because the controller keeps a reference to the table. The controller's methods
// that use the table are defined after the table's class.
class PatchParameters;

class PatchController : public DUI::IParameterController {
public:
    PatchController(PatchParameters& table, int id, DUI::IViewControlled* binding);
    ~PatchController() override;
    float GetValue() const override;
    float GetDefaultValue() const override { return 0.0f; }
    std::vector<std::string> GetItemList() const override;
    int GetItemCount() const override { return static_cast<int>(GetItemList().size()); }
    int GetItemIndex() const override
    {
        // The clamp is needed at the top of the range. With five items, 0.75 gives 3.75 and so
        // item 3, but 1.0 gives 5, which is pulled back to 4. A continuous parameter has no items
        // and reports 0.
        const int count = GetItemCount();
        return count < 1 ? 0 : std::clamp(static_cast<int>(std::floor(GetValue() * count)), 0, count - 1);
    }
    const std::string& GetDescriptorName() const override;
    std::string GetName() const override { return GetDescriptorName(); }
    std::string GetValueText() const override { return {}; }
    const std::string& GetDescription() const override { return GetDescriptorName(); }
    std::size_t GetDataSize() const override { return 0; }
    bool SelectForMidiLearn(bool, bool) override { return false; }
    void SetData(const void*, int32_t, bool) override {}
    void SetValue(bool notify, float value) override;
    bool IsControllerBusy() const override;

private:
    PatchParameters& mTable;
    int mId;
    DUI::IViewControlled* mBinding;
};

// The parameters by id (their position), the writes made through the
// controllers, the undo system and the busy flag of a preset being applied.
class PatchParameters {
public:
    std::vector<PatchParameter> parameters;
    std::vector<PatchWrite> writes;
    PatchUndo undo;
    Ondrel::StubPresetManager presets;
    // Read by the IsControllerBusy of each controller on this table, so setting it makes them all
    // busy at once.
    bool busy = false;

    PatchParameters()
    {
        // The preset manager keeps a pointer to the undo member and the lambda below captures
        // this, so the table must stay at one address: a copy would still act on the original.
        presets.SetUndoSystem(&undo);
        // Restoring with fromGui false keeps an undo from being logged as a write or recorded as a
        // new change.
        undo.restore = [this](int id, float value) { Set(id, value, false); };
    }
    int Find(const std::string& name) const
    {
        // The first match wins when names repeat. An unknown name gives -1, which
        // CreateParameterController answers with a null controller.
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
    // A write: recorded (when from the GUI), kept for undo, told to every binding of the id.
    void Set(int id, float value, bool fromGui)
    {
        // Read before the store below, because the undo record needs the old value. The id is used
        // as an index without a check, so it must come from Find or from a known position.
        const float before = parameters[static_cast<size_t>(id)].value;
        parameters[static_cast<size_t>(id)].value = value;
        if (fromGui) {
            writes.push_back({id, value});
            undo.Record(id, before, value);
        }
        // The loop runs over a copy because a callback may create or destroy controllers, which
        // changes bindings and would invalidate its iterators. The value is stored by then, so a
        // binding that reads it back gets the new one.
        const std::vector<std::pair<DUI::IViewControlled*, int>> bound = bindings;
        for (const auto& [binding, boundId] : bound)
            if (boundId == id)
                binding->UpdateViewFromModel(id);
    }
    // A change from the host or a preset: no write recorded.
    void SetFromHost(int id, float value) { Set(id, value, false); }
    // One entry for each controller made with a binding. The id is part of the entry because one
    // view can be bound to several parameters.
    std::vector<std::pair<DUI::IViewControlled*, int>> bindings;
};

inline PatchController::PatchController(PatchParameters& table, int id, DUI::IViewControlled* binding)
    : mTable(table), mId(id), mBinding(binding)
{
    // A controller without a binding can still read and write, but it is not told about changes.
    if (mBinding != nullptr)
        mTable.bindings.emplace_back(mBinding, mId);
}
inline PatchController::~PatchController()
{
    // Both view and id must match, so the same view stays registered for its other parameters.
    std::erase_if(mTable.bindings, [this](const auto& entry) { return entry.first == mBinding && entry.second == mId; });
}
inline float PatchController::GetValue() const { return mTable.parameters[static_cast<size_t>(mId)].value; }
inline std::vector<std::string> PatchController::GetItemList() const
{
    return mTable.parameters[static_cast<size_t>(mId)].items;
}
inline const std::string& PatchController::GetDescriptorName() const
{
    return mTable.parameters[static_cast<size_t>(mId)].name;
}
// The notify flag is ignored: the write is logged, recorded for undo and announced to the bindings
// either way, including the binding of the controller that wrote.
inline void PatchController::SetValue(bool, float value) { mTable.Set(mId, value, true); }
inline bool PatchController::IsControllerBusy() const { return mTable.busy; }

// A builder over a root of the given size whose parameters are the table.
class PatchBuilder : private RootHolder, public DUI::UIBuilder {
public:
    explicit PatchBuilder(PatchParameters& table, int width = 400, int height = 300)
        : RootHolder(width, height), UIBuilder(&table.presets, nullptr, mRoot.get(), 0), mTable(table)
    {
    }
    DUI::IParameterController* CreateParameterController(int id, DUI::SmartComponent*,
                                                         DUI::IViewControlled* binding) override
    {
        // Catches the -1 that Find returns for an unknown name, as well as ids past the end of the
        // table.
        if (id < 0 || id >= static_cast<int>(mTable.parameters.size()))
            return nullptr;
        // The caller receives ownership. The controller refers to the table and unregisters from
        // it when destroyed, so it must go before the table does.
        return new PatchController(mTable, id, binding);
    }
    void RebindParameterController(DUI::IParameterController*, int) override {}
    int GetParamIdFromName(const std::string&, const std::string& name, bool&) override { return mTable.Find(name); }
    bool Build(const std::string& path) { return BuildUI(path, "", "", false, nullptr); }
    std::string ErrorMessage() const
    {
        const std::string& text = GetLastError();
        const std::size_t cut = text.rfind('(');
        // Drops a closing parenthesised part, so "Bad jack(12)" becomes "Bad jack". Text without
        // one is returned whole. The npos test comes first, so back() is not called on an empty
        // text.
        return cut == std::string::npos || text.back() != ')' ? text : text.substr(0, cut);
    }
    DUI::SmartComponent& Root() { return *mRoot; }
    DUI::SShared& Shared() { return mShared; }

    Ondrel::JuceOndrelLib::CableManager* Manager(const std::string& name = "P")
    {
        // Null when no component has that name or when it is not a CableManager.
        return dynamic_cast<Ondrel::JuceOndrelLib::CableManager*>(mRoot->FindChild(name, true));
    }

private:
    PatchParameters& mTable;
};

// The small patch: inputs "In 1" to "In 3" with the items Cut, Normalled, A, B, C.
inline void AddSmallPatchParameters(PatchParameters& table)
{
    // SmallPatchGui repeats these names in the same order as its output targets, so change both
    // together.
    const std::vector<std::string> items{"Cut", "Normalled", "A", "B", "C"};
    for (const char* name : {"In 1", "In 2", "In 3"})
        table.parameters.push_back({name, items, 0.0f});
    // Takes id 3, after the three inputs at ids 0 to 2. Having no items, it serves as the
    // continuous parameter.
    table.parameters.push_back({"Cutoff", {}, 0.5f});
}

// The small patch's GUI: manager P (none index 1) over a 400 x 300 panel,
// input jacks at the left, outputs at the right (the first two hidden).
// managerAttributes and jacks replace parts of the default text.
inline std::string SmallPatchGui(const std::string& managerAttributes = "", const std::string& extraJacks = "",
                                 const std::string& skip = "")
{
    std::string jacks;
    const char* colours[] = {"FF808080", "FF808080", "FFE04030", "FF30A0E0", "FF40C060"};
    const char* targets[] = {"Cut", "Normalled", "A", "B", "C"};
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "P In " + std::to_string(i);
        // skip is compared with the whole title, such as "P In 2", and leaves out that one jack.
        // With extraJacks a test can put a different one in its place.
        if (name != skip)
            jacks += "<cableinput title='" + name + "' param='In " + std::to_string(i) + "' x='40' y='" +
                     std::to_string(40 + 90 * (i - 1)) + "' w='20' h='20'/>";
    }
    for (int r = 1; r <= 5; ++r) {
        const std::string name = "P Out " + std::to_string(r);
        if (name != skip)
            jacks += "<cableoutput title='" + name + "' out-target='" + targets[r - 1] + "' cable-color='" +
                     colours[r - 1] + "' x='320' y='" + std::to_string(20 + 60 * (r - 1)) + "' w='20' h='20'" +
                     (r <= 2 ? " hide='1'" : "") + "/>";
    }
    // A given managerAttributes replaces all four default attributes together, so it has to repeat
    // those it wants to keep.
    const std::string attributes =
        managerAttributes.empty() ? "param='In 1,In 2,In 3' nb-inputs='3' nb-outputs='5' none-index='1'"
                                  : managerAttributes;
    return GuiFile("<components x='0' y='0' w='400' h='300'><cablemanager title='P' x='0' y='0' w='400' "
                   "h='300' " + attributes + ">" + jacks + extraJacks + "</cablemanager></components>");
}

// A built small patch with its table.
struct SmallPatch {
    ResourceFolderFixture resources;
    // Declared before builder so that it is destroyed after it, since the builder and its
    // controllers refer to the table.
    PatchParameters table;
    std::unique_ptr<PatchBuilder> builder;
    Ondrel::JuceOndrelLib::CableManager* manager = nullptr;
    juce::Point<float> pointer;
    bool buttonDown = false;
    bool overWindow = false;
    double now = 0.0;

    explicit SmallPatch(const std::string& gui = SmallPatchGui())
    {
        // Has to precede the build, which looks up parameter names and ids in the table.
        AddSmallPatchParameters(table);
        builder = std::make_unique<PatchBuilder>(table);
        const bool built = builder->Build(resources.Write("gui.xml", gui));
        // EXPECT_TRUE records the failure but does not stop the constructor, hence the null check
        // below. After a failed build a test must not use the helpers that go through manager.
        EXPECT_TRUE(built) << builder->ErrorMessage();
        manager = builder->Manager();
        if (manager == nullptr)
            return;
        // Both lambdas read the fields at each call, so a test moves the pointer, presses the
        // button or advances time by assigning to them. They capture this, so the object must not
        // be moved.
        manager->SetPointerSource([this] { return Ondrel::JuceOndrelLib::CableManager::Pointer{pointer, buttonDown, overWindow}; });
        manager->SetClock([this] { return now; });
    }
    DUI::SmartComponent& Jack(const std::string& name) { return *builder->Root().FindChild(name, true); }
    // The pointer over a jack's centre, in desktop coordinates (the panel is not on the desktop).
    void PointAt(const std::string& name)
    {
        pointer = manager->localPointToGlobal(manager->getLocalPoint(&Jack(name), Jack(name).getLocalBounds().getCentre()))
                      .toFloat();
    }
    // A free spot: the default jacks span x 40 to 60 and 320 to 340, and the lowest ends at y 280.
    void PointAtPanel() { pointer = manager->localPointToGlobal(juce::Point<int>(200, 290)).toFloat(); }
    float Value(int input) const { return table.parameters[static_cast<size_t>(input)].value; }
    void Drag(const std::string& jack, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // Calls the manager's handler directly. It changes neither pointer nor buttonDown, so set
        // those first with PointAt and by assignment.
        manager->onSmartComponentMouseDrag(&Jack(jack), MouseAt(Jack(jack), mods, 3.0f, 4.0f));
    }
    void Release(const std::string& jack) { manager->onSmartComponentMouseUp(&Jack(jack), MouseAt(Jack(jack))); }
    std::string MenuText(const std::string& jack) { return Describe(manager->BuildMenu(&Jack(jack))); }

    // "header|id:text[+ticked][-disabled]|>submenu(...)" of a menu.
    static std::string Describe(const juce::PopupMenu& menu)
    {
        std::string text;
        // The iterator stays on one level, and submenus are entered by the recursion below, so
        // their items appear once, inside the parentheses.
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();) {
            const juce::PopupMenu::Item& item = it.getItem();
            if (!text.empty())
                text += "|";
            // Section headers are marked with #. A header In 1, a ticked item A with id 3 and a
            // disabled B with id 4 give "#In 1|3:A+|4:B-".
            if (item.isSectionHeader)
                text += "#" + item.text.toStdString();
            else if (item.isSeparator)
                text += "--";
            else if (item.subMenu != nullptr)
                text += ">" + item.text.toStdString() + (item.isTicked ? "+" : "") + (item.isEnabled ? "" : "-") +
                        "(" + Describe(*item.subMenu) + ")";
            else
                text += std::to_string(item.itemID) + ":" + item.text.toStdString() + (item.isTicked ? "+" : "") +
                        (item.isEnabled ? "" : "-");
        }
        return text;
    }
};

// The instrument-sized patch: 73 inputs of 65 items (Cut, Normalled, then 63
// sources), output jacks for every item (Cut and Normalled hidden), jacks
// jackSize pixels wide spread over a width x height panel.
constexpr int kInstrumentInputs = 73;
// InstrumentPatchGui also writes 73 and 65 as literal text in nb-inputs and nb-outputs, so change
// them there too.
constexpr int kInstrumentItems = 65;

inline void AddInstrumentPatchParameters(PatchParameters& table)
{
    std::vector<std::string> items{"Cut", "Normalled"};
    // Numbering starts at 3 so that a source's number equals that of its output jack. Its item
    // index is one less: "Source 3" is item 2.
    for (int i = 3; i <= kInstrumentItems; ++i)
        items.push_back("Source " + std::to_string(i));
    for (int i = 1; i <= kInstrumentInputs; ++i)
        table.parameters.push_back({"Cable " + std::to_string(i), items, 0.0f});
}

inline std::string InstrumentPatchGui(int width, int height, int jackSize)
{
    std::string params, jacks;
    for (int i = 1; i <= kInstrumentInputs; ++i) {
        params += (i > 1 ? "," : "") + std::string("Cable ") + std::to_string(i);
        // Ten columns and eight rows in the left half. In a 1000 x 800 panel, input 24 is at
        // column 3, row 2, so x is 40 + 3 * 420 / 10 = 166 and y is 40 + 2 * 720 / 8 = 220.
        const int column = (i - 1) % 10, row = (i - 1) / 10;
        jacks += "<cableinput title='P In " + std::to_string(i) + "' param='Cable " + std::to_string(i) + "' x='" +
                 std::to_string(40 + column * (width / 2 - 80) / 10) + "' y='" +
                 std::to_string(40 + row * (height - 80) / 8) + "' w='" + std::to_string(jackSize) + "' h='" +
                 std::to_string(jackSize) + "'/>";
    }
    for (int r = 1; r <= kInstrumentItems; ++r) {
        // Eight columns and nine rows in the right half, since 65 jacks fill eight rows and start
        // a ninth.
        const int column = (r - 1) % 8, row = (r - 1) / 8;
        const std::string target = r == 1 ? "Cut" : r == 2 ? "Normalled" : "Source " + std::to_string(r);
        // The colour number always has six digits, as it runs from 107919 for r = 1 to 614735 for
        // r = 65. Each jack gets a different one.
        jacks += "<cableoutput title='P Out " + std::to_string(r) + "' out-target='" + target + "' cable-color='FF" +
                 std::to_string(100000 + (r * 7919) % 899999) + "' x='" +
                 std::to_string(width / 2 + 40 + column * (width / 2 - 80) / 8) + "' y='" +
                 std::to_string(40 + row * (height - 80) / 9) + "' w='" + std::to_string(jackSize) + "' h='" +
                 std::to_string(jackSize) + "'" + (r <= 2 ? " hide='1'" : "") + "/>";
    }
    const std::string size = "w='" + std::to_string(width) + "' h='" + std::to_string(height) + "'";
    return GuiFile("<components x='0' y='0' " + size + "><cablemanager title='P' x='0' y='0' " + size + " param='" +
                   params + "' nb-inputs='73' nb-outputs='65' none-index='1'>" + jacks + "</cablemanager></components>");
}

// Connects every input of the instrument-sized patch to a source (from the host: no write).
inline void ConnectEveryInput(PatchParameters& table)
{
    // Skips Cut and Normalled by cycling through items 2 to 64. Input 0 gets 2 / 64, input 62 gets
    // 64 / 64, and input 63 starts again at item 2, so the last ten inputs share sources with the
    // first ten.
    for (int i = 0; i < kInstrumentInputs; ++i)
        table.SetFromHost(i, static_cast<float>(2 + i % (kInstrumentItems - 2)) / (kInstrumentItems - 1));
}

// The normalised value of item index of the small patch's five items.
inline float Item(int index)
{
    // Divides by the item count less one, so item 4 is 1.0. GetItemIndex reverses it: item 3 is
    // 0.75, and 0.75 * 5 = 3.75 rounds down to 3.
    return static_cast<float>(index) / 4.0f;
}

} // namespace OrvexTest
