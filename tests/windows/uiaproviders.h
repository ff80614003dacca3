// The UI Automation provider interfaces that the tests' core (uiacore.cpp)
// calls, declared here because the MinGW headers of Debian 12 declare only
// the three base interfaces. Each lists its methods in the order of its
// vtable; the identifiers are those Windows registers.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <uiautomationcore.h>

namespace Uia {

// UiaRootObjectId: the object id of WM_GETOBJECT that asks a window for its
// root provider.
constexpr LPARAM RootObjectId = -25;

// The numbers are what goes over the wire between a provider and the core, so they must stay as
// they are. A plain enum lets them compare directly with the integer ids of the UI Automation
// calls.
enum Event {
    StructureChangedEvent = 20002,
    MenuOpenedEvent = 20003,
    FocusChangedEvent = 20005,
    MenuClosedEvent = 20007,
    InvokedEvent = 20009,
    AddedToSelectionEvent = 20010,
    RemovedFromSelectionEvent = 20011,
    ElementSelectedEvent = 20012,
    SelectionInvalidatedEvent = 20013,
    TextSelectionChangedEvent = 20014,
    TextChangedEvent = 20015,
    WindowOpenedEvent = 20016,
    WindowClosedEvent = 20017,
    MenuModeStartEvent = 20018,
    MenuModeEndEvent = 20019,
    NotificationEvent = 20035,
};

// Ids by which a provider is asked for one of its patterns. Each entry has its interface below,
// save TextPattern, which has an id only.
enum Pattern {
    InvokePattern = 10000,
    SelectionPattern = 10001,
    ValuePattern = 10002,
    ExpandCollapsePattern = 10005,
    WindowPattern = 10009,
    SelectionItemPattern = 10010,
    TextPattern = 10014,
    TogglePattern = 10015,
};

// The last three belong to patterns (Value, ExpandCollapse, Toggle), the others to any element.
enum Property {
    BoundingRectangleProperty = 30001,
    ControlTypeProperty = 30003,
    NameProperty = 30005,
    HasKeyboardFocusProperty = 30008,
    IsKeyboardFocusableProperty = 30009,
    IsEnabledProperty = 30010,
    IsOffscreenProperty = 30022,
    ValueValueProperty = 30045,
    ExpandCollapseStateProperty = 30070,
    ToggleStateProperty = 30086,
};

// IUnknown fills the first three vtable slots, so Invoke is called through the fourth. Adding,
// dropping or moving a method shifts the slots after it, and a call would land in the wrong
// function.
struct InvokeProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

// By COM's rules the BSTR from get_Value belongs to the caller, who frees it with SysFreeString.
struct ValueProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetValue(LPCWSTR value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsReadOnly(BOOL *readOnly) = 0;
};

// The int stands for the ToggleState enumeration: 0 is off, 1 on, 2 indeterminate.
struct ToggleProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Toggle() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ToggleState(int *state) = 0;
};

// The caller owns the returned array and destroys it.
struct SelectionProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY **selection) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanSelectMultiple(BOOL *multiple) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelectionRequired(BOOL *required) = 0;
};

// The container comes back with a reference that the caller must release.
struct SelectionItemProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Select() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsSelected(BOOL *selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SelectionContainer(IRawElementProviderSimple **container) = 0;
};

// The int stands for the ExpandCollapseState enumeration: 0 collapsed, 1 expanded, 2 partially
// expanded, 3 a leaf.
struct ExpandCollapseProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Expand() = 0;
    virtual HRESULT STDMETHODCALLTYPE Collapse() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ExpandCollapseState(int *state) = 0;
};

// The system's interface goes on after get_IsModal. A caller needs only the slots up to the last
// one it uses, but an object that implemented this struct would have too short a vtable.
struct WindowProvider : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetVisualState(int state) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
    virtual HRESULT STDMETHODCALLTYPE WaitForInputIdle(int milliseconds, BOOL *idle) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanMaximize(BOOL *can) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CanMinimize(BOOL *can) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsModal(BOOL *modal) = 0;
};

// The ids are kept as constants for QueryInterface, because the structs above carry no uuid of
// their own.
constexpr IID IInvokeProviderId = {0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};
constexpr IID IValueProviderId = {0xc7935180, 0x6fb3, 0x4201, {0xb1, 0x74, 0x7d, 0xf7, 0x3a, 0xdb, 0xf6, 0x4a}};
constexpr IID IToggleProviderId = {0x56d00bd0, 0xc4f4, 0x433c, {0xa8, 0x36, 0x1a, 0x52, 0xa5, 0x7e, 0x08, 0x92}};
constexpr IID ISelectionProviderId = {0xfb8b03af, 0x3bdf, 0x48d4, {0xbd, 0x36, 0x1a, 0x65, 0x79, 0x3b, 0xe1, 0x68}};
constexpr IID ISelectionItemProviderId = {0x2acad808, 0xb2d4, 0x452d, {0xa4, 0x07, 0x91, 0xff, 0x1a, 0xd1, 0x67, 0xb2}};
constexpr IID IExpandCollapseProviderId = {0xd847d3a5, 0xcab0, 0x4a98, {0x8c, 0x32, 0xec, 0xb4, 0x5c, 0x59, 0xad, 0x24}};
constexpr IID IWindowProviderId = {0x987df77b, 0xdb06, 0x4d77, {0x8f, 0x8a, 0x86, 0xa9, 0xc3, 0xbb, 0x90, 0xb9}};
constexpr IID IRawElementProviderFragmentId = {0xf7063da8, 0x8359, 0x439c, {0x92, 0x97, 0xbb, 0xc5, 0x29, 0x9a, 0x7d, 0x87}};

}
