// The UI Automation client interfaces that uiaclient uses, declared here
// because the MinGW headers of Debian 12 carry only their numbers. Each
// interface lists its methods in the order of its vtable, up to the last one
// used; a pattern's own interface is only named, by its identifier, as the
// client never gets one from Wine (uiaclient.cpp says why). The identifiers
// are those Windows registers.
#pragma once

#include <windows.h>
#include <oleauto.h>

namespace Uia {

// The values are bits that combine: element 1, children 2 and descendants 4 add up to the
// subtree's 7. They cross the COM boundary as plain numbers, so renumbering them would change what
// a search covers.
enum TreeScope { ScopeElement = 1, ScopeChildren = 2, ScopeDescendants = 4, ScopeSubtree = 7 };

constexpr int InvokePattern = 10000;
constexpr int ValuePattern = 10002;
// Used only by uiaclient's probeNodeFunctions, on the window's own node. It has no row in
// patternCalls, so an argument such as NAME=Window is refused as a pattern the probe does not
// know.
constexpr int WindowPattern = 10009;
constexpr int SelectionItemPattern = 10010;
constexpr int TogglePattern = 10015;

constexpr int NameProperty = 30005;
// The Invoke pattern has no state to read, so patternCalls reads its availability where the other
// patterns give a value or a state.
constexpr int IsInvokePatternAvailableProperty = 30031;
constexpr int ValueValueProperty = 30045;
constexpr int SelectionItemIsSelectedProperty = 30079;
constexpr int ToggleToggleStateProperty = 30086;

// The class that CoCreateInstance makes; IUIAutomationId below is the interface asked of it. The
// pointer that comes back is used as an Automation, so that identifier and the order of
// Automation's methods must stay matched.
constexpr CLSID CUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
constexpr IID IUIAutomationId = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
// Each pattern identifier goes to GetCurrentPatternAs together with the number of the same pattern
// above; patternCalls holds the two in one row.
constexpr IID IInvokePatternId = {0xfb377fbe, 0x8ea6, 0x46d5, {0x9c, 0x73, 0x64, 0x99, 0x64, 0x2d, 0x30, 0x59}};
constexpr IID IValuePatternId = {0xa94cd8b1, 0x0844, 0x4cd6, {0x9d, 0x2d, 0x64, 0x05, 0x37, 0xab, 0x39, 0xe9}};
constexpr IID ITogglePatternId = {0x94cf8058, 0x9b8d, 0x4ab9, {0x8b, 0xfd, 0x4c, 0xd0, 0xa3, 0x3c, 0x8c, 0x70}};
constexpr IID ISelectionItemPatternId = {0xa8efa66a, 0x0fda, 0x421a, {0x91, 0x94, 0x38, 0x02, 0x1f, 0x35, 0x78, 0xea}};

// Opaque to the client, which only passes such pointers back to UI Automation and releases them.
// Deriving from IUnknown is what lets Ref call Release on them.
struct Condition : IUnknown {};
struct CacheRequest : IUnknown {};
struct Element;

struct ElementArray : IUnknown {};

// Calls go by position: IUnknown takes slots 0 to 2, SetFocus is slot 3 and get_CurrentName slot
// 23. Methods the client never calls must therefore stay, since removing or moving one would send
// every later call to the wrong function.
struct Element : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY **id) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst(TreeScope scope, Condition *condition, Element **found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll(TreeScope scope, Condition *condition, ElementArray **found) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(TreeScope, Condition *, CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(TreeScope, Condition *, CacheRequest *, ElementArray **) = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT *value) = 0;
    // With ignoreDefault TRUE, a property the element does not support comes back as a reserved
    // object instead of a default value; variantText shows that as "(object)".
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(int property, BOOL ignoreDefault, VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(int, VARIANT *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(int, BOOL, VARIANT *) = 0;
    // The object comes back as the interface iid names. The client may hold it as an IUnknown, as
    // every COM interface starts with those three methods.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int pattern, REFIID iid, void **object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(int, REFIID, void **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(int pattern, IUnknown **object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(int, IUnknown **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedParent(Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(ElementArray **) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int *id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int *type) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(BSTR *type) = 0;
    // The caller owns the string and must free it with SysFreeString, which uiaclient's bstr does
    // after copying it.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentName(BSTR *name) = 0;
};

// A walker shows only the elements that meet its condition. Running out of children or siblings is
// a success with a null element, so a loop has to test both the result and the pointer. Each
// element returned holds a reference that the caller releases.
struct TreeWalker : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetParentElement(Element *element, Element **parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(Element *element, Element **first) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElement(Element *element, Element **last) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(Element *element, Element **next) = 0;
};

// The same slot rule holds here: ElementFromHandle is slot 6, CreateTreeWalker slot 13 and
// CreateTrueCondition slot 21.
struct Automation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements(Element *, Element *, BOOL *) = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(SAFEARRAY *, SAFEARRAY *, BOOL *) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(Element **root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element **element) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(POINT, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(Element **focused) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache(CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache(HWND, CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache(POINT, CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache(CacheRequest *, Element **) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(Condition *condition, TreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker(TreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker(TreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(TreeWalker **walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition(Condition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition(Condition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition(Condition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest(CacheRequest **request) = 0;
    // Matches every element, so a walker made from it skips none; both commands read the tree
    // through such a walker.
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(Condition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition(Condition **condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition(int property, VARIANT value, Condition **condition) = 0;
};

}
