/*
 * Presents a VST 3 component and its controller to a VST2 host through an effect record.
 * VSTPluginMain checks the host and calls Create, which starts the component with a host context
 * and then lets Init fill in the record, the NKS link and the editor. The record's object field
 * leads back to the wrapper, so host calls that carry only the record can find it. Parameter
 * indexes from the host go through mParamMap, because program change parameters are left out on
 * the VST2 side.
 */
#include "VST2/Vst2Wrapper.h"

#include "VST3/controller/BaseController.h"
#include "VST3/host/NKSHostNotifier.h"
#include "VST3/host/OrvexPluginFactory.h"
#include "VST3/host/PluginIdentity.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <algorithm>
#include <cstring>

namespace Ondrel::WrapperLib::Vst2 {

using namespace Steinberg;

namespace {

// UTF-16 as 8-bit characters (what a VST2 label holds).
std::string ToEightBit(const Vst::TChar* text)
{
    std::string out;
    // Keeps the low byte of each unit, so U+00E9 becomes 0xE9, while characters above U+00FF lose
    // their upper half. The limit of 128 ends the loop on a full string without a terminator.
    for (size_t i = 0; text[i] != 0 && i < 128; ++i)
        out += static_cast<char>(text[i] & 0xFF);
    return out;
}

} // namespace

// The host as the started component sees it: its name is the VST2 host's product.
class Vst2Wrapper::HostContext : public Vst::IHostApplication {
public:
    explicit HostContext(const Vst2Wrapper& wrapper) : mWrapper(wrapper) {}
    virtual ~HostContext() = default;
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        const std::string& text = mWrapper.mHostName;
        size_t i = 0;
        // Stops at 127 characters to leave room for the terminator in a String128. The cast
        // through unsigned char keeps a byte such as 0xE9 from being sign-extended to 0xFFE9.
        for (; i < text.size() && i < 127; ++i)
            name[i] = static_cast<Vst::TChar>(static_cast<unsigned char>(text[i]));
        name[i] = 0;
        return kResultOk;
    }
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        // The context offers no host objects such as messages or attribute lists.
        return kResultFalse;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IHostApplication)
        QUERY_INTERFACE(iid, obj, Vst::IHostApplication::iid, Vst::IHostApplication)
        *obj = nullptr;
        return kNoInterface;
    }
    // Owned by the wrapper, which outlives every user.
    uint32 PLUGIN_API addRef() override { return 1; }
    // The count is constant, so a release by the component never deletes the context.
    uint32 PLUGIN_API release() override { return 1; }

private:
    const Vst2Wrapper& mWrapper;
};

std::unique_ptr<Vst2Wrapper> Vst2Wrapper::Create(IPluginFactory* factory, const TUID classId, int32_t uniqueId,
                                                 HostCallback host)
{
    if (factory == nullptr)
        return nullptr;
    std::string subCategories;
    // Null when the factory has no IPluginFactory2; the loop is then skipped, the categories stay
    // empty and the effect is not flagged as a synth.
    FUnknownPtr<IPluginFactory2> factory2(factory);
    for (int32 i = 0; factory2 && i < factory->countClasses(); ++i) {
        PClassInfo2 info;
        if (factory2->getClassInfo2(i, &info) == kResultOk && FUnknownPrivate::iidEqual(info.cid, classId))
            subCategories = info.subCategories;
    }
    void* object = nullptr;
    if (factory->createInstance(classId, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
        return nullptr;
    // createInstance already returned a counted reference; `false` takes it over without adding
    // another.
    IPtr<Vst::IComponent> component(static_cast<Vst::IComponent*>(object), false);
    // The controller is looked up on the component object itself and is null if that object does
    // not implement it.
    FUnknownPtr<Vst::IEditController> controller(component);
    auto wrapper = std::make_unique<Vst2Wrapper>(controller.getInterface(), subCategories, uniqueId, host);
    // The context and the product name must be ready before initialize, since the component may
    // ask for the host's name there.
    wrapper->mHostContext = std::make_unique<HostContext>(*wrapper);
    std::string product;
    if (wrapper->GetHostProductString(product))
        wrapper->mHostName = product;
    if (component->initialize(wrapper->mHostContext.get()) != kResultOk)
        return nullptr;
    // Set only after initialize succeeded, so the destructor calls terminate only on an
    // initialized component.
    wrapper->mComponent = component;
    wrapper->Init();
    return wrapper;
}

Vst2Wrapper* Vst2Wrapper::FromEffect(EffectRecord* effect)
{
    return effect != nullptr ? static_cast<Vst2Wrapper*>(effect->object) : nullptr;
}

Vst2Wrapper::Vst2Wrapper(Vst::IEditController* controller, std::string subCategories, int32_t uniqueId,
                         HostCallback host)
    : mController(controller), mSubCategories(std::move(subCategories)), mHost(host)
{
    mEffect.uniqueId = uniqueId;
    mEffect.object = this;
}

Vst2Wrapper::~Vst2Wrapper()
{
    // The link holds a pointer to mEffect, so it is withdrawn first. The editor goes before the
    // controller it was made from, and terminate runs while the host context, a member, still
    // exists.
    if (mNksLink != nullptr)
        mNksLink->SetVst2Link({});
    mEditor.reset();
    if (mComponent)
        mComponent->terminate();
    mComponent = nullptr;
    mController = nullptr;
}

bool Vst2Wrapper::BaseInit()
{
    if (!mController)
        return false;
    mParamMap.clear();
    mProgramCount = 0;
    bool programFound = false;
    for (int32 i = 0; i < mController->getParameterCount(); ++i) {
        Vst::ParameterInfo info{};
        if (mController->getParameterInfo(i, info) != kResultOk)
            continue;
        // If VST 3 parameter 1 of three is a program change with stepCount 127, the map becomes
        // {0, 2}, the host sees two parameters and the program count is 128. Only the first
        // program change parameter sets the count.
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) == 0) {
            mParamMap.push_back(i);
        } else if (!programFound) {
            programFound = true;
            mProgramCount = info.stepCount + 1;
        }
    }
    mEffect.numParams = static_cast<int32_t>(mParamMap.size());
    return true;
}

bool Vst2Wrapper::Init()
{
    if (mSubCategories.find("Instrument") != std::string::npos)
        mEffect.flags |= EffectRecord::kFlagIsSynth;
    const bool result = BaseInit();
    if (mController) {
        if (auto* controller = dynamic_cast<BaseController*>(mController.get())) {
            mNksLink = &controller->GetNksNotifier();
            Vst2NksLink link;
            link.effect = &mEffect;
            link.hostCallback = mHost;
            // The link asks through this function when it needs to know, so it sees the editor
            // flag although that is set further down.
            link.hasEditor = &Vst2Wrapper::EffectHasEditor;
            mNksLink->SetVst2Link(link);
        }
        mEffect.numPrograms = mProgramCount;
        bool withEditor = true;
        // NKS hosts show no editor for a controller that cannot make one.
        if (CanHostDo(kNksHostCapability)) {
            // The view is created only to learn whether that works, and its reference is released
            // at once. Hosts without the NKS capability skip this and get the editor wrapper
            // untested.
            IPlugView* probe = mController->createView(Vst::ViewType::kEditor);
            withEditor = probe != nullptr;
            if (probe != nullptr)
                probe->release();
        }
        if (withEditor) {
            mEditor = std::make_unique<Vst2EditorWrapper>(mController.get());
            mEffect.flags |= EffectRecord::kFlagHasEditor;
        }
    } else {
        mEffect.numPrograms = mProgramCount;
    }
    std::string product;
    // On failure the name stored by Create stays in place.
    if (GetHostProductString(product))
        mHostName = product;
    return result;
}

void Vst2Wrapper::GetParameterLabel(int32_t index, char* label)
{
    // An empty label is set first, so the early returns below leave a valid string. The index is
    // the host's and must be translated through mParamMap.
    label[0] = 0;
    if (!mController || index < 0 || static_cast<size_t>(index) >= mParamMap.size())
        return;
    Vst::ParameterInfo info{};
    if (mController->getParameterInfo(mParamMap[static_cast<size_t>(index)], info) != kResultOk)
        return;
    std::string units = ToEightBit(info.units);
    const bool nksHost =
        mNksLink != nullptr && (mNksLink->GetVst3Host() != nullptr || (HasEditor() && CanHostDo(kNksHostCapability)));
    // The whole text is replaced, so "semitones" becomes "semi".
    if (nksHost && units.find("semitone") != std::string::npos)
        units = "semi";
    // The buffer needs room for kLabelLength characters and the terminator.
    const size_t length = std::min(units.size(), kLabelLength);
    std::memcpy(label, units.data(), length);
    label[length] = 0;
}

intptr_t Vst2Wrapper::CanDo(const char* capability) const
{
    return capability != nullptr && mNksLink != nullptr && std::strcmp(capability, kNksPluginCapability) == 0 ? 1 : 0;
}

bool Vst2Wrapper::CanHostDo(const char* capability) const
{
    // Only a positive answer counts as support; zero and negative values mean no. The casts are
    // there because the callback takes non-const pointers.
    return mHost != nullptr && mHost(const_cast<EffectRecord*>(&mEffect), kHostCanDo, 0, 0,
                                     const_cast<char*>(capability), 0.0f) > 0;
}

bool Vst2Wrapper::GetHostProductString(std::string& out) const
{
    if (mHost == nullptr)
        return false;
    // One byte more than the 64 the host may fill, so a name that uses them all is still
    // terminated. `out` is left untouched on failure.
    char text[65] = {};
    if (mHost(const_cast<EffectRecord*>(&mEffect), kHostGetProductString, 0, 0, text, 0.0f) == 0)
        return false;
    text[64] = 0;
    out = text;
    return true;
}

bool Vst2Wrapper::EffectHasEditor(void* effect)
{
    return effect != nullptr && (static_cast<EffectRecord*>(effect)->flags & EffectRecord::kFlagHasEditor) != 0;
}

EffectRecord* VSTPluginMain(HostCallback host)
{
    // The version query comes before anything is created, and it passes a null effect because no
    // record exists yet.
    if (host == nullptr || host(nullptr, kHostVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    IPluginFactory* factory = OrvexPluginFactory::Get();
    TUID classId;
    std::memcpy(classId, PluginIdentity::kInstrumentClassId, sizeof(TUID));
    std::unique_ptr<Vst2Wrapper> wrapper = Vst2Wrapper::Create(factory, classId, kUniqueId, host);
    // Drops this function's own reference to the factory, whether or not the wrapper could be
    // created.
    if (factory != nullptr)
        factory->release();
    // Ownership leaves the unique_ptr here: from now on the wrapper is reached through the
    // record's object field, as FromEffect does, and must be deleted that way.
    return wrapper ? &wrapper.release()->GetEffect() : nullptr;
}

} // namespace Ondrel::WrapperLib::Vst2
