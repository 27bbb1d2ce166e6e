#pragma once

#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "graphics/drawables/ADrawable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {
class BaseLookAndFeel;
class ComponentFXStack;
} // namespace Ondrel::JuceOndrelLib

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

class AccessibilityLayer;
class ISmartComponentListener;
class IRegisterSignalSlotListener;
class OndrelContext;
class SShared;

// The base of every widget built from GUI XML: a juce::Component that is its
// own normal drawable (with a hover and a disabled look inheriting from it),
// owns named children laid out relative to its size or its scale, keeps
// images by key, holds named signals and slots (twenty signals built in,
// created on first request) and paints through one fixed pipeline, also from
// a frozen snapshot and through OpenGL. Message thread, except the OpenGL
// rendering.
class SmartComponent : public juce::Component,
                       public ADrawable,
                       public IDrawable::RepaintHandler,
                       public Slots,
                       public Signals {
public:
    // The built-in signals, in table order.
    enum class BuiltInSignal : int {
        ComponentChanged, MouseDown, MouseDownVoid, MouseUpVoid, MouseClick, MouseDoubleClickVoid, MouseHover,
        IsVisible, IsNotVisible, VisibilityChanged, SwitchToVisible, SwitchToNotVisible, IsShown,
        EnablementChanged, HeightChanged, WidthChanged, ComponentDraggedY, TextChanged, TextChangedVoid,
        NewTooltipMessage, Count
    };
    static constexpr int kBuiltInSignalCount = static_cast<int>(BuiltInSignal::Count);

    // How the parent places this child when it lays out its children.
    enum LayoutMode : int32_t { Fixed = 0, RelativeToParent = 1, ByScale = 2, ByDesktopScale = 3 };

    // One owned child with its place kept relative to this component.
    struct SmartChildEntry {
        std::string name;
        std::unique_ptr<SmartComponent> child;
        // Bounds over this component's size; none while this component had no size.
        std::optional<juce::Rectangle<double>> relativeBounds;
        // Bounds over this component's scale.
        juce::Rectangle<double> unscaledBounds;
    };

    explicit SmartComponent(const std::string& name);
    ~SmartComponent() override;

    // --- juce::Component ---------------------------------------------------
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;
    void setVisible(bool shouldBeVisible) override;
    void enablementChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // --- windowing hooks (ordinary virtual operations on a stock JUCE) ----
    // Frozen, or inside a frozen ancestor.
    virtual bool IsPaintedFromSnapshot() const;
    // The area, in parent coordinates, that painting may touch.
    virtual juce::Rectangle<int> GetPaintBounds() const;
    // The shape children are clipped to; none by default.
    virtual std::optional<juce::Path> GetChildrenClipShape() const;
    // Takes a requested snapshot, or passes the call to the visible children.
    virtual void UpdateSnapshots();

    // --- build phases ------------------------------------------------------
    virtual void UpdateAfterChildrenLoading() {}
    virtual void InitAfterAllGUILoaded(Ondrel::JuceOndrelLib::DeclarativeUI::SShared&) {}
    virtual void InitAsynchronouslyAtTheEnd() {}
    // Widgets read their own XML attributes here.
    virtual void SetWidgetAttributes(const rapidxml::xml_node<char>* /*node*/,
                                     const rapidxml::xml_node<char>* /*style*/, Ondrel::JuceOndrelLib::DeclarativeUI::SShared&)
    {
    }

    // --- attributes by name -------------------------------------------------
    // The "smartcomponent" table: the drawable's attributes, their "hover-"
    // and "disable-" copies and the component's own; the same object on every
    // call. Derived widgets copy it under their own name.
    const AttributesMap& GetAttributesMap() const override;
    // Repaints the whole painting area (an attribute member changed).
    virtual void RepaintWholePaintingArea();

    // --- the drawable's shapes: those of the current look ---------------------
    ContentShape GetContentShape() const override;
    ContentShape GetInnerShape() const override;

    // --- painting ----------------------------------------------------------
    virtual void PaintContent(juce::Graphics& g);
    // The disabled tint; derived widgets call it at the end of their painting.
    virtual void PaintDisabledOverlay(juce::Graphics& g);
    // The developer highlight.
    virtual void PaintOverlay(juce::Graphics& g);
    // The keyboard focus of a component of an accessibility layer: a bright ring with a dark inner edge
    // round its bounds, as thick in pixels at every GUI size, seen on dark and light faces alike.
    void PaintFocusOutline(juce::Graphics& g) const;
    static constexpr juce::uint32 kFocusOutlineColour = 0xff39d0ff;
    static constexpr juce::uint32 kFocusOutlineEdgeColour = 0xc0000000;
    static constexpr float kFocusOutlineThickness = 2.0f;
    virtual void BeforePaint() {}
    ADrawable* GetCurrentDrawable();
    // The look painted now (buttons choose by their state too).
    virtual const ADrawable* GetCurrentDrawable() const;
    // The image key painted now (buttons choose by their state too).
    virtual std::string GetCurrentImageName() const;
    juce::Path GetCurrentShape();
    juce::Path GetCurrentInnerShape();
    juce::Image RenderToImage();

    // --- OpenGL ------------------------------------------------------------
    // Renders this subtree on the OpenGL thread; origin in the OpenGL target.
    virtual void RenderOpenGLRecursive(int originX, int originY);
    virtual void RenderOpenGLWithinParentContext() {}
    virtual void OnOpenGLAttached();
    virtual void OnOpenGLDetached();
    virtual bool UsesOpenGL() const { return mUsesOpenGL; }
    virtual bool AnyChildUsesOpenGL() const;
    void TriggerOpenGLRepaint();
    virtual void InheritContextFromParent();
    virtual void UpdateContextOpenGLUsage();
    void SetContext(OndrelContext* context) override;
    OndrelContext* GetContext() const { return mContext; }
    // A drawable asks to be repainted: only the current look, its parts and the extra drawables count.
    void RepaintDrawableArea(const IDrawable& drawable) override;

    // --- layout and size ---------------------------------------------------
    virtual void UpdateDrawableBounds();
    virtual void LayoutChildren();
    virtual void RefreshScaledContent();
    virtual void SetSize(int w, int h);
    virtual void SetHeight(int h);
    virtual void SetWidth(int w);
    virtual int GetSpaceBelowOnDisplay() const;
    virtual float GetScale() const;
    virtual juce::Rectangle<int> GetScaledBounds() const;
    void StoreRelativeBoundsInParent();
    void SetRotation(float degrees);
    float GetRotation() const { return mRotation; }
    void FitWidthToText();
    void FitHeightToText(int extra);
    void SetFitWidthToText(bool on);
    void SetFitHeightToText(bool on);
    bool IsFittingWidthToText() const { return mFitWidthToText; }
    bool IsFittingHeightToText() const { return mFitHeightToText; }
    bool SetSizeFromImage(const std::string& key);

    // --- open, close, text, alpha -----------------------------------------
    virtual void TriggerHook() {}
    virtual void Open() { setVisible(true); }
    virtual void Close() { setVisible(false); }
    virtual void OpenOrClose(int n);
    virtual void CloseOrOpen(int n);
    virtual void SetUrl(const std::string& url);
    const std::string& GetUrl() const { return mUrl; }
    void SetText(std::string_view text) override;
    virtual bool GetBoolAttributeFlag() const { return mShouldSaveBounds; }
    virtual void SetBoolAttributeFlag(bool flag) { mShouldSaveBounds = flag; }
    virtual void NotifyShowingChanged(bool showing);
    virtual void SetAlpha(bool recursive, float alpha);
    virtual void SetClickOnReturnKey(bool on) { mClickOnReturnKey = on; }
    virtual void SetImage(const juce::Image& image) { mImage = image; }
    virtual bool IsHovered() const;

    // --- accessibility -------------------------------------------------------
    // Sets the three texts without JUCE's notification; with notify, tells
    // the accessibility handler (when there is one) that the title changed.
    void SetAccessibilityInfo(const juce::String& title, const juce::String& description, const juce::String& help,
                              bool notify);

    // The handler of a plain component: role unspecified, one press action.
    class SmartComponentAH : public juce::AccessibilityHandler {
    public:
        explicit SmartComponentAH(SmartComponent& component,
                                  juce::AccessibilityRole role = juce::AccessibilityRole::unspecified);
        juce::String getTitle() const override { return getComponent().getTitle(); }
        juce::String getDescription() const override { return getComponent().getDescription(); }
        juce::String getHelp() const override { return getComponent().getHelpText(); }

    protected:
        // Presses Return on the component (a click when it clicks on Return).
        virtual void OnPress();

    private:
        SmartComponent& mComponent;
    };

    // --- owned children ----------------------------------------------------
    // Takes ownership and records the child's place; does not add it as a juce child.
    SmartComponent* AddSmartChild(std::unique_ptr<SmartComponent> child);
    std::unique_ptr<SmartComponent> ReleaseSmartChildByName(const std::string& name);
    std::unique_ptr<SmartComponent> ReleaseSmartChild(SmartComponent* child);
    void RemoveSmartChild(SmartComponent* child);
    void RemoveAllSmartChildren();
    // Takes a named child out of the owned and the juce children.
    std::unique_ptr<SmartComponent> DetachSmartChild(const std::string& name, bool recursive);
    SmartComponent* FindChild(const std::string& name, bool recursive) const;
    // Throws Ondrel::CException when the child is missing.
    SmartComponent* GetRequiredChild(const std::string& name, bool recursive, std::string_view message = {}) const;
    // The same child as a T; one of another type throws Ondrel::CException as well.
    template <class T>
    T* GetRequiredChildAs(const std::string& name, bool recursive) const
    {
        if (T* typed = dynamic_cast<T*>(GetRequiredChild(name, recursive)))
            return typed;
        ThrowChildOfWrongType(name);
    }
    const std::vector<SmartChildEntry>& GetSmartChildren() const { return mSmartChildren; }
    // The record of an owned child, for an action that places the child itself; null for any other component.
    SmartChildEntry* FindEntry(const SmartComponent* child);
    const std::string& GetLastAddedChildName() const { return mLastAddedChildName; }
    // The nearest ancestor that is a SmartComponent.
    SmartComponent* GetSmartParent() const;

    // --- images ------------------------------------------------------------
    bool SetImagePath(const std::string& key, const std::string& path, int flags = 0);
    // Forgets the image of the key (nothing when there is none).
    void EraseImage(const std::string& key);
    bool LoadImageForKey(const std::string& key, const std::string& path);
    const juce::Image& GetImage(const std::string& key) const;
    const juce::Image& GetImageFromStrip(const std::string& key, int index) const;
    bool GetImageSize(const std::string& key, int& w, int& h) const;
    bool GetStripFrameSize(const std::string& key, int index, int& w, int& h) const;
    std::string GetDefaultImagePath() const;
    // The path stored under key, empty when none.
    std::string GetImagePathForKey(std::string_view key) const;

    // --- listeners ---------------------------------------------------------
    void AddListener(ISmartComponentListener* listener);
    void RemoveListener(ISmartComponentListener* listener);
    // With an event, also runs mouseEnter (hovered) or mouseExit on it (the remote console's hover).
    void SetForcedHover(bool hovered, const juce::MouseEvent* event = nullptr);
    // A press and release with no real mouse behind them (Return, the "Simulate" slots).
    void SimulateMouseClick();
    // Warps the cursor to point (component coordinates unless onScreen); widgets that hide it while dragging.
    void SetMouseScreenPosition(const juce::MouseEvent& e, juce::Point<int> point, bool onScreen);
    // "Component N (x:..,y:..)(w:..,h:..)" and the parent's name and size when there is one.
    std::string DescribeForLog(int x, int y) const;
    // What opens a component's URL on mouse down; the default launches the desktop's browser.
    using UrlOpener = std::function<void(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    // Tells the listeners that the toggle state changed (toggle buttons call it).
    void NotifyToggled();
    // JUCE's repaint on mouse enter and exit, remembered (JUCE has no getter).
    void SetRepaintOnMouseActivity(bool on);
    void SetSignalSlotListener(IRegisterSignalSlotListener* listener) { mSignalSlotListener = listener; }
    // The event of a press, release or hover with no real mouse behind it.
    static juce::MouseEvent MakeSyntheticMouseEvent(juce::Component& component);

    // --- slots --------------------------------------------------------------
    // "BgImageMarginX" -> "bg-image-margin-x"; runs of capitals stay one word ("URLPath" -> "url-path").
    static std::string AttributeNameFromCamelCase(std::string_view camel);
    // The generic "SetAttribute..." slots and "Set" + an attribute name in camel case.
    bool RegisterSetAttributeSlot(std::string_view name);

    // --- configuration set by the XML set-up and by widgets -----------------
    void SetExtendedPaintingBounds(const juce::Rectangle<double>& factors);
    void SetExcludedRegion(const juce::Rectangle<float>& fractions) { mExcludedRegion = fractions; }
    const juce::Rectangle<float>& GetExcludedRegion() const { return mExcludedRegion; }
    const juce::Rectangle<double>& GetExtendedPaintingBounds() const { return mExtendedPaintingBounds; }
    bool HasFXStack() const { return mFXStack != nullptr; }
    const std::vector<std::unique_ptr<IDrawable>>& GetExtraDrawables() const { return mExtraDrawables; }
    bool RepaintsOnMouseActivity() const { return mRepaintOnMouseActivity; }
    // A container that lays its children out as flex items (they then read their flex settings).
    virtual bool IsFlexContainer() const { return false; }
    // True for buttons and switches: Space presses them as Return does.
    virtual bool PressesOnSpace() const { return false; }
    void SetFXStack(std::unique_ptr<ComponentFXStack> stack);
    ComponentFXStack* GetFXStack() const { return mFXStack.get(); }
    std::unique_ptr<ComponentFXStack> ReleaseFXStack();
    void SetOwnLookAndFeel(std::unique_ptr<BaseLookAndFeel> lookAndFeel);
    BaseLookAndFeel* GetOwnLookAndFeel() const { return mLookAndFeel.get(); }
    void AddExtraDrawable(std::unique_ptr<IDrawable> drawable);
    // Hands the extra drawables over (the component no longer paints them).
    std::vector<std::unique_ptr<IDrawable>> ReleaseExtraDrawables();
    ADrawable& GetHoverDrawable() { return mHoverDrawable; }
    ADrawable& GetDisableDrawable() { return mDisableDrawable; }
    const ADrawable& GetHoverDrawable() const { return mHoverDrawable; }
    const ADrawable& GetDisableDrawable() const { return mDisableDrawable; }
    const juce::Image& GetSnapshotImage() const { return mSnapshotImage; }
    // The image painted while frozen (UpdateSnapshots takes it; tools and tests may give one).
    // An opaque component keeps it without alpha, so that painting it into an
    // opaque window is a copy of rows rather than a blend of every pixel.
    void SetSnapshotImage(const juce::Image& image);

    // Members read and written by the XML set-up, the widgets and the tools.
    int32_t mLayoutMode = RelativeToParent;
    bool mCheckBounds = true;
    bool mShouldSaveBounds = true;
    int32_t mPaddingForFitToText = 0;
    std::array<int32_t, 2> mPopupPosition{2147483647, 2147483647};
    const std::array<int32_t, 2>& GetPopupPosition() const { return mPopupPosition; }
    // Read by the flex layout container; -1 is unset.
    struct FlexItem {
        int32_t alignSelf = 0, order = 0, grow = -1, minWidth = 0, maxWidth = -1, minHeight = 0, maxHeight = -1;
        int32_t marginLeft = -1, marginRight = -1, marginTop = -1, marginBottom = -1;
    } mFlexItem;
    // Tooltip placement.
    int32_t mTooltipOffsetX = 0, mTooltipOffsetXLeft = 0, mTooltipOffsetY = 0;
    bool mTooltipOnLeft = false;
    SmartComponent* mTooltipContainer = nullptr;
    bool mForceScaleResize = true;
    std::uint64_t mBuilderFlags = 0;
    bool mWatchedByBuilder = false;
    bool mBgNoise = false;
    float mBgNoiseAlpha = 1.0f;
    bool mBgImageCorners = false;
    float mBgImageMarginX = 0.0f;
    float mBgImageMarginY = 0.0f;
    juce::Colour mDisableColour{0xd4555555};
    juce::Colour mOpenGLOverlayColour{0x00ffffff};
    bool mHighlighted = false;
    juce::Rectangle<int> mXmlBounds;
    bool mFrozenToSnapshot = false;
    bool mSnapshotRequested = false;
    bool mUsesOpenGL = false;
    bool mClipChildren = false;
    bool mClipInsideBorders = false;
    std::string mTooltip;
    int32_t mTooltipDelayMs = 350;
    bool mForcedHover = false;
    bool mRequestedVisible = true;
    bool mReactToMouseWhenDisabled = false;
    bool mNoAlphaHitTest = false;
    float mAlphaHitTestThreshold = 64.0f / 255.0f;
    bool mClickOnMouseDown = false;
    bool mClickOnReturnKey = true;
    bool mHardwareFlag = false;
    // Parameter tooltips show only the parameter's name.
    bool mTooltipDisplayOnlyParamName = false;
    // The keyboard-navigation layer the component belongs to (not owned).
    AccessibilityLayer* mAccessibilityLayer = nullptr;
    // The keyboard focus came with a click: the focus outline, a keyboard user's guide, stays off.
    bool mFocusByMouse = false;
    // The focus went with the window's (to another window) when it was last lost.
    bool mFocusLeftWithWindow = false;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    // The built-in slots, then the parameter binding, then the attribute slots.
    bool RegisterSlotImpl(const std::string& name) override;
    // Raises a built-in signal when it exists (defined for the three signatures in use).
    void Raise(BuiltInSignal which);
    void Raise(BuiltInSignal which, int value);
    void Raise(BuiltInSignal which, const std::string& text);
    bool HasSignal(BuiltInSignal which) const { return mBuiltInSignals[static_cast<int>(which)] != nullptr; }
    // The component or an ancestor is disabled.
    bool IsDisabledHere() const;
    // Disabled here and not reacting to the mouse when disabled.
    bool IsMouseBlocked() const { return IsDisabledHere() && !mReactToMouseWhenDisabled; }
    // Repaints the paint bounds through the parent (they may exceed the bounds).
    void RepaintPaintBounds();
    // Calls call on every listener still registered (stops if the component is deleted meanwhile).
    void ForEachListener(const std::function<void(ISmartComponentListener*)>& call);

private:
    static AttributesMap BuildAttributesMap();

    // A built-in signal of the signature its table entry names.
    struct SignalDeleter {
        void (*destroy)(void*);
        void operator()(void* signal) const { destroy(signal); }
    };
    using SignalHolder = std::unique_ptr<void, SignalDeleter>;

    // Calls call(listener) for each listener still registered, over a copy of the set.
    template <class Call>
    void NotifyListeners(Call&& call);
    // The "gui_event" line of a mouse event (only formatted when the logger takes it).
    void LogMouseEvent(const char* word, const juce::MouseEvent& e, bool isDown = false) const;
    bool IsGuiDebugMode() const { return (mBuilderFlags & 1u) != 0; }
    // The fixed slot names and the effect family; false for any other name.
    bool RegisterBuiltInSlot(const std::string& name);
    bool RegisterEffectSlot(const std::string& name);
    // Tab, shift-Tab and shortcuts through the component's accessibility layer.
    bool HandleAccessibilityKey(const juce::KeyPress& key);
    SmartComponent* FindChildQuietly(const std::string& name, bool recursive) const;
    [[noreturn]] static void ThrowChildOfWrongType(const std::string& name);
    std::unique_ptr<SmartComponent> DetachQuietly(const std::string& name, bool recursive);
    void LogChildNotFound(const std::string& name, bool recursive) const;
    // Rewrites this component's entry in its smart parent for the given bounds.
    void StoreRelativeBounds(const juce::Rectangle<int>& bounds);
    void UpdatePaintClipping();
    // Clips g to the children clip shapes of the ancestors that have one.
    void ClipToAncestorShapes(juce::Graphics& g) const;
    bool ExcludeRegion(juce::Graphics& g) const;
    void PaintBackgroundImage(juce::Graphics& g, ADrawable& d);
    void PaintNoise(juce::Graphics& g, ADrawable& d);
    // The text part's font and the height of its laid-out text.
    juce::Font GetTextFont() const { return Text().GetFont(); }
    void RenderChildOpenGL(SmartComponent& child, int originX, int originY);

    std::vector<SmartChildEntry> mSmartChildren;
    std::string mLastAddedChildName;
    std::set<ISmartComponentListener*> mListeners;
    IRegisterSignalSlotListener* mSignalSlotListener = nullptr;
    std::unordered_map<std::string, std::string> mImagePaths;
    juce::Image mImage;
    OndrelContext* mContext = nullptr;
    ADrawable mHoverDrawable;
    ADrawable mDisableDrawable;
    std::vector<std::unique_ptr<IDrawable>> mExtraDrawables;
    std::unique_ptr<ComponentFXStack> mFXStack;
    juce::Rectangle<float> mExcludedRegion;
    juce::Rectangle<double> mExtendedPaintingBounds;
    bool mAncestorFrozen = false;
    juce::Image mSnapshotImage;
    float mRotation = 0.0f;
    bool mFitHeightToText = false;
    bool mFitWidthToText = false;
    std::unique_ptr<BaseLookAndFeel> mLookAndFeel;
    std::string mUrl;
    bool mRepaintOnMouseActivity = false;
    // The paint bounds last repainted through the parent, to clear them after a move.
    juce::Rectangle<int> mLastPaintBounds;
    std::array<SignalHolder, kBuiltInSignalCount> mBuiltInSignals;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
