// uiautomationcore.dll of the tests' own: the UI Automation core that a
// screen reader talks through, in the place of the system's. Qt's Windows
// bridge loads it from the system folder (under Wine, with
// WINEDLLOVERRIDES=uiautomationcore=n) and hands it the program's providers;
// this core keeps them, calls them as the system's core does for a reader,
// on the program's GUI thread, and records every event that Qt raises.
//
// The first window message that asks for a root provider (WM_GETOBJECT with
// UiaRootObjectId, which uiawake.exe sends) starts it: it makes a
// message-only window on the GUI thread and listens on 127.0.0.1, on a port
// it writes to the file that VANDREL_TEST_UIA_PORTFILE names. The reader's
// road (tests/wine/reader.cpp) connects there and sends one command a line,
// its fields separated by tabs; each answer is lines ending with ".", the
// first "ok" or "error: why".
//
//   windows                   the program's shown windows, the top one first:
//                             title, class, enabled or disabled
//   tree WINDOW               every element a reader can reach in WINDOW, one
//                             line each (see describe())
//   read WINDOW NAME          the first element of that name, as one such line
//   toggle|invoke|select|expand|collapse|focus WINDOW NAME
//   setvalue WINDOW NAME TEXT
//   close WINDOW              through the window's own Window pattern
//   events                    what Qt raised since the last "events"
//
// WINDOW is a title, the top shown window of that title that is no popup;
// "TITLE#N" the Nth such from the top; "@popup" the top shown popup (an open
// menu or a combo box's list). An action is answered as soon as it starts,
// as the call may run a modal box's loop until the box is gone: a failed
// action is reported by the command after it.
#include <winsock2.h>

#include "uiaproviders.h"
#include "uiawire.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Posted to the courier window with a Job pointer in lParam, so that commands read on the socket
// thread run on the GUI thread.
constexpr UINT runMessage = WM_APP + 1;

// One command on its way from the socket thread to the GUI thread and back. The socket thread
// creates it and fills in command; the GUI thread writes reply and then signals done. Until done
// is signalled the socket thread must not read reply, and after that the GUI thread must not touch
// the job at all.
struct Job {
    std::string command;
    std::string reply;
    HANDLE done = nullptr;
};

HINSTANCE module = nullptr;
// The message-only window that receives jobs. A non-null value also tells
// UiaReturnRawElementProvider that start() has already run, so it is set once and kept.
HWND courier = nullptr;
// Atomic because the socket thread sets it while UiaClientsAreListening reads it on the thread of
// its caller.
std::atomic<bool> listening{false};
// Touched on the GUI thread only.
std::map<HWND, IRawElementProviderSimple *> handedOver;
std::vector<std::string> events;
std::vector<std::string> failures;

// Owns one COM reference and releases it on destruction. Copying is disabled, as two owners of a
// single reference would release it twice.
template<typename T>
struct Ref {
    T *p = nullptr;
    Ref() = default;
    explicit Ref(T *taken) : p(taken) {}
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    ~Ref() { reset(); }
    // Takes over a reference the caller already holds, without an AddRef. To store a borrowed
    // pointer, call AddRef on it first, as findElement does.
    void reset(T *taken = nullptr)
    {
        if (p)
            p->Release();
        p = taken;
    }
    // For calls that return an interface through a pointer argument. The old reference is released
    // and the pointer nulled first, so a call that fails without writing anything leaves the Ref
    // empty.
    T **out()
    {
        reset();
        return &p;
    }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::string utf8(const wchar_t *text, int length = -1)
{
    // A zero length is answered here because WideCharToMultiByte treats it as an error. The same
    // test lets callers pass an empty or null BSTR with its SysStringLen of 0.
    if (!text || length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    // With length -1 the converted size counts the terminating null: L"File" gives 5 bytes, cut to
    // 4 here. With an explicit length no terminator is converted, so nothing may be cut.
    if (length < 0 && !out.empty())
        out.pop_back();
    return out;
}

// The size is given explicitly, so no terminator is counted and none has to be removed. Empty text
// gives size 0 and an empty string.
std::wstring wide(const std::string &text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(size), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size);
    return out;
}

std::string hex(HRESULT result)
{
    return UiaWire::resultText(static_cast<unsigned long>(result));
}

using UiaWire::escaped;
using UiaWire::fields;

const char *controlTypeName(int type)
{
    static const char *const names[] = {
        "Button", "Calendar", "CheckBox", "ComboBox", "Edit", "Hyperlink", "Image",
        "ListItem", "List", "Menu", "MenuBar", "MenuItem", "ProgressBar", "RadioButton",
        "ScrollBar", "Slider", "Spinner", "StatusBar", "Tab", "TabItem", "Text", "ToolBar",
        "ToolTip", "Tree", "TreeItem", "Custom", "Group", "Thumb", "DataGrid", "DataItem",
        "Document", "SplitButton", "Window", "Pane", "Header", "HeaderItem", "Table",
        "TitleBar", "Separator"};
    // The table is in the order of the UI Automation control type ids, which run on from 50000:
    // 50002 is index 2, "CheckBox", and 50036 is index 36, "Table". An element without a readable
    // type arrives as 0, gives a negative index and reads "Unknown". New names may only be added
    // at the end.
    const int index = type - 50000;
    return index >= 0 && index < int(sizeof names / sizeof *names) ? names[index] : "Unknown";
}

// Null for an id not listed; UiaRaiseAutomationEvent then records the number, so that no event is
// lost.
const char *eventName(int id)
{
    switch (id) {
    case Uia::StructureChangedEvent: return "StructureChanged";
    case Uia::MenuOpenedEvent: return "MenuOpened";
    case Uia::FocusChangedEvent: return "FocusChanged";
    case Uia::MenuClosedEvent: return "MenuClosed";
    case Uia::InvokedEvent: return "Invoked";
    case Uia::AddedToSelectionEvent: return "AddedToSelection";
    case Uia::RemovedFromSelectionEvent: return "RemovedFromSelection";
    case Uia::ElementSelectedEvent: return "ElementSelected";
    case Uia::SelectionInvalidatedEvent: return "SelectionInvalidated";
    case Uia::TextSelectionChangedEvent: return "TextSelectionChanged";
    case Uia::TextChangedEvent: return "TextChanged";
    case Uia::WindowOpenedEvent: return "WindowOpened";
    case Uia::WindowClosedEvent: return "WindowClosed";
    case Uia::MenuModeStartEvent: return "MenuModeStart";
    case Uia::MenuModeEndEvent: return "MenuModeEnd";
    case Uia::NotificationEvent: return "Notification";
    }
    return nullptr;
}

// Null for a property not listed. Unlike an unknown event, a change of such a property is not
// recorded at all, so a property must be added here before a test can see it change.
const char *propertyName(int id)
{
    switch (id) {
    case Uia::NameProperty: return "Name";
    case Uia::HasKeyboardFocusProperty: return "HasKeyboardFocus";
    case Uia::IsEnabledProperty: return "IsEnabled";
    case Uia::ValueValueProperty: return "Value";
    case Uia::ToggleStateProperty: return "ToggleState";
    case Uia::ExpandCollapseStateProperty: return "ExpandCollapseState";
    }
    return nullptr;
}

// The value in plain text, without quotes: an empty VARIANT and an empty string both give "". A
// type not handled here shows its number, as in "(type 5)" for a double.
std::string variantText(const VARIANT &value)
{
    switch (value.vt) {
    case VT_BSTR: return utf8(value.bstrVal, int(SysStringLen(value.bstrVal)));
    case VT_BOOL: return value.boolVal ? "true" : "false";
    case VT_I4: return std::to_string(value.lVal);
    case VT_EMPTY: return "";
    }
    return "(type " + std::to_string(value.vt) + ")";
}

// The caller owns the returned VARIANT and has to pass it to VariantClear, as the three readers
// below do. A failed call gives VT_EMPTY, which those readers turn into "", false or 0.
VARIANT property(IRawElementProviderSimple *element, int id)
{
    VARIANT value;
    VariantInit(&value);
    if (FAILED(element->GetPropertyValue(id, &value)))
        VariantInit(&value);
    return value;
}

std::string textProperty(IRawElementProviderSimple *element, int id)
{
    VARIANT value = property(element, id);
    std::string text = variantText(value);
    VariantClear(&value);
    return text;
}

// False both for a property that is false and for one that is missing or not a VT_BOOL. Thus an
// element that does not answer IsEnabled is described as disabled.
bool boolProperty(IRawElementProviderSimple *element, int id)
{
    VARIANT value = property(element, id);
    const bool on = value.vt == VT_BOOL && value.boolVal;
    VariantClear(&value);
    return on;
}

// Gives 0 when the property is missing or not a VT_I4, so a caller cannot tell that from a real 0.
int intProperty(IRawElementProviderSimple *element, int id)
{
    VARIANT value = property(element, id);
    const int number = value.vt == VT_I4 ? int(value.lVal) : 0;
    VariantClear(&value);
    return number;
}

// Fetches the pattern object and asks it for the interface iid, which must be the one that belongs
// to T, since the result is written through a cast. A provider may report success and still give a
// null object for a pattern it lacks, so both the result and the pointer are tested.
template<typename T>
bool pattern(IRawElementProviderSimple *element, int id, const IID &iid, Ref<T> *out)
{
    Ref<IUnknown> object;
    if (FAILED(element->GetPatternProvider(id, object.out())) || !object)
        return false;
    return SUCCEEDED(object->QueryInterface(iid, reinterpret_cast<void **>(out->out()))) && *out;
}

// The element as a fragment of the tree, as which it is walked, placed and
// focused.
bool asFragment(IRawElementProviderSimple *element, Ref<IRawElementProviderFragment> *fragment)
{
    return SUCCEEDED(element->QueryInterface(Uia::IRawElementProviderFragmentId,
                                             reinterpret_cast<void **>(fragment->out())))
           && *fragment;
}

// One element as a line of tab-separated fields: control type, name, states
// (enabled or disabled, focusable, focused, offscreen), toggle state ("on",
// "off", "mixed" or "-"), the Value pattern's value (or "-" without one), the
// patterns it offers, and its place on the screen as "x,y,width,height".
std::string describe(IRawElementProviderSimple *element)
{
    // The fields are appended in a fixed order and each one is written in every case, with the
    // placeholder where there is nothing to tell, so that a reader can find a field by its
    // position.
    std::string line = controlTypeName(intProperty(element, Uia::ControlTypeProperty));
    line += '\t' + escaped(textProperty(element, Uia::NameProperty));
    std::string states = boolProperty(element, Uia::IsEnabledProperty) ? "enabled" : "disabled";
    if (boolProperty(element, Uia::IsKeyboardFocusableProperty))
        states += ",focusable";
    if (boolProperty(element, Uia::HasKeyboardFocusProperty))
        states += ",focused";
    if (boolProperty(element, Uia::IsOffscreenProperty))
        states += ",offscreen";
    line += '\t' + states;

    Ref<Uia::ToggleProvider> toggle;
    int state = 0;
    // State 0 is off and 1 is on; whatever else the provider reports is written as mixed.
    if (pattern(element, Uia::TogglePattern, Uia::IToggleProviderId, &toggle)
        && SUCCEEDED(toggle->get_ToggleState(&state)))
        line += state == 1 ? "\ton" : state == 0 ? "\toff" : "\tmixed";
    else
        line += std::string("\t") + UiaWire::none;

    Ref<Uia::ValueProvider> value;
    BSTR text = nullptr;
    if (pattern(element, Uia::ValuePattern, Uia::IValueProviderId, &value)
        && SUCCEEDED(value->get_Value(&text))) {
        // get_Value hands over a BSTR that is freed here after its text is copied. An element with
        // an empty value gets an empty field, distinct from the placeholder of an element without
        // the pattern.
        line += '\t' + escaped(utf8(text, int(SysStringLen(text))));
        SysFreeString(text);
    } else {
        line += std::string("\t") + UiaWire::none;
    }

    static const struct { int id; const char *name; } patterns[] = {
        {Uia::InvokePattern, "Invoke"}, {Uia::TogglePattern, "Toggle"},
        {Uia::ValuePattern, "Value"}, {Uia::SelectionPattern, "Selection"},
        {Uia::SelectionItemPattern, "SelectionItem"},
        {Uia::ExpandCollapsePattern, "ExpandCollapse"}, {Uia::WindowPattern, "Window"},
        {Uia::TextPattern, "Text"}};
    std::string offered;
    for (const auto &p : patterns) {
        Ref<IUnknown> object;
        // Asking for the pattern object is the test itself: the element offers the pattern only if
        // the call succeeds and the object is not null. The reference is dropped at the end of
        // each turn.
        if (SUCCEEDED(element->GetPatternProvider(p.id, object.out())) && object)
            offered += (offered.empty() ? "" : ",") + std::string(p.name);
    }
    line += '\t' + (offered.empty() ? std::string(UiaWire::none) : offered);

    Ref<IRawElementProviderFragment> fragment;
    UiaRect rect{};
    if (asFragment(element, &fragment) && SUCCEEDED(fragment->get_BoundingRectangle(&rect))) {
        char place[64];
        // The rectangle holds doubles, and the casts drop the fraction: 10.7 becomes 10. Four ints
        // of at most 11 characters, four separators and the null make 49, which fits in place.
        std::snprintf(place, sizeof place, "\t%d,%d,%d,%d", int(rect.left), int(rect.top),
                      int(rect.width), int(rect.height));
        line += place;
    } else {
        line += std::string("\t") + UiaWire::none;
    }
    return line;
}

struct ShownWindow {
    HWND window;
    std::string title;
    std::string className;
};

BOOL CALLBACK collectWindow(HWND window, LPARAM list)
{
    // Hidden top-level windows are left out here, so neither the "windows" command nor a selector
    // can reach them.
    if (IsWindowVisible(window)) {
        wchar_t title[512] = {};
        wchar_t className[256] = {};
        // At most 511 characters of the title are kept, so a selector can match a longer title
        // only by its first 511.
        GetWindowTextW(window, title, 512);
        GetClassNameW(window, className, 256);
        reinterpret_cast<std::vector<ShownWindow> *>(list)->push_back(
                {window, utf8(title), utf8(className)});
    }
    // TRUE keeps the enumeration going; FALSE would end the list at this window.
    return TRUE;
}

// The GUI thread's shown top-level windows, the top one first.
std::vector<ShownWindow> shownWindows()
{
    std::vector<ShownWindow> list;
    // Lists the windows of the calling thread, so this gives the program's windows only when
    // called from the GUI thread, as it is when run() handles a job.
    EnumThreadWindows(GetCurrentThreadId(), collectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

bool isPopup(const ShownWindow &window)
{
    return UiaWire::isPopupClass(window.className);
}

bool findWindow(const std::string &selector, HWND *found, std::string *why)
{
    std::string title = selector;
    int wanted = 1;
    // The last '#' splits title from number: "Editor#2" means the second window titled "Editor". A
    // title that itself ends in '#' and a number needs one more suffix: "Track #3#1" finds the
    // first "Track #3", while "Track #3" alone looks for the third "Track ". A '#' at the very end
    // counts as part of the title.
    const size_t hash = selector.rfind('#');
    if (hash != std::string::npos && hash + 1 < selector.size()) {
        title = selector.substr(0, hash);
        // Text that is no number gives 0, which never equals seen, as that is counted up before
        // the comparison; the search then ends in the "no shown window" error.
        wanted = std::atoi(selector.c_str() + hash + 1);
    }
    int seen = 0;
    for (const ShownWindow &window : shownWindows()) {
        // Popups are matched by class and never by title, so an open menu or list cannot shift the
        // numbering of ordinary windows. The number works for popups too: "@popup#2" is the second
        // one from the top.
        const bool matches = title == UiaWire::popup ? isPopup(window)
                                               : !isPopup(window) && window.title == title;
        if (matches && ++seen == wanted) {
            *found = window.window;
            return true;
        }
    }
    *why = "no shown window \"" + selector + "\"";
    return false;
}

// The window's root provider, asked of the window as the system's core asks:
// Qt answers by handing it to UiaReturnRawElementProvider.
bool rootOf(HWND window, Ref<IRawElementProviderSimple> *root, std::string *why)
{
    handedOver.erase(window);
    // The window belongs to this same thread, so SendMessageW calls its procedure directly, and
    // any provider has been stored in handedOver by the time it returns.
    SendMessageW(window, WM_GETOBJECT, 0, Uia::RootObjectId);
    const auto it = handedOver.find(window);
    if (it == handedOver.end()) {
        *why = "the window handed over no provider";
        return false;
    }
    // The reference held by the map passes to root, so the entry is erased without a Release.
    root->reset(it->second);
    handedOver.erase(it);
    return true;
}

// The root of the window that selector names, and the same as a fragment.
bool windowRoot(const std::string &selector, Ref<IRawElementProviderSimple> *root,
                Ref<IRawElementProviderFragment> *fragment, std::string *why)
{
    HWND window = nullptr;
    if (!findWindow(selector, &window, why) || !rootOf(window, root, why))
        return false;
    if (!asFragment(root->p, fragment)) {
        *why = "the root of \"" + selector + "\" is no fragment";
        return false;
    }
    return true;
}

// Depth first, as a reader's review cursor steps: visit(element, depth)
// returns false to stop there.
template<typename Visit>
bool walk(IRawElementProviderFragment *fragment, int depth, const Visit &visit)
{
    // Navigation works on fragments while properties and patterns are read from the simple
    // interface, so each node is queried for both. A node without the simple interface is passed
    // over with all that lies below it, and the walk goes on with its sibling.
    Ref<IRawElementProviderSimple> simple;
    if (FAILED(fragment->QueryInterface(IID_IRawElementProviderSimple,
                                        reinterpret_cast<void **>(simple.out()))))
        return true;
    if (!visit(simple.p, depth))
        return false;
    // Bounds the recursion: with the root at depth 0, elements down to depth 31 are visited, and
    // the children of those at 31 are not. Returning true only ends this branch; false would end
    // the whole walk.
    if (depth > 30)
        return true;
    Ref<IRawElementProviderFragment> child;
    fragment->Navigate(NavigateDirection_FirstChild, child.out());
    while (child) {
        if (!walk(child.p, depth + 1, visit))
            return false;
        Ref<IRawElementProviderFragment> next;
        child->Navigate(NavigateDirection_NextSibling, next.out());
        // Moves the reference from next to child: reset() releases the old sibling and takes the
        // new pointer, and next is then nulled so that its destructor does not release the same
        // reference. When no sibling is left, child becomes null and the loop ends.
        child.reset(next.p);
        next.p = nullptr;
    }
    return true;
}

// The first match in depth-first order wins, so among elements of the same name a parent comes
// before its children. The window's root is visited too, hence a name equal to the root's own
// finds the window itself. element must be empty on entry, as its being set is what tells success.
bool findElement(const std::string &selector, const std::string &name,
                 Ref<IRawElementProviderSimple> *element, std::string *why)
{
    Ref<IRawElementProviderSimple> root;
    Ref<IRawElementProviderFragment> fragment;
    if (!windowRoot(selector, &root, &fragment, why))
        return false;
    walk(fragment.p, 0, [&](IRawElementProviderSimple *candidate, int) {
        if (textProperty(candidate, Uia::NameProperty) != name)
            return true;
        // The walk owns candidate only for the length of this visit, so a reference of its own is
        // needed before element takes it.
        candidate->AddRef();
        element->reset(candidate);
        return false;
    });
    if (!*element)
        *why = "no element \"" + name + "\" in \"" + selector + "\"";
    return bool(*element);
}

// The reply has to be stored before the event is set, because the waiting socket thread then reads
// it and deletes the job. A caller must not use job after this returns, and must call it once for
// each job.
void finish(Job *job, const std::string &reply)
{
    job->reply = reply;
    SetEvent(job->done);
}

// Answers the job, then runs the action: an action may not return before a
// modal box it opens is gone.
template<typename T>
void act(Job *job, IRawElementProviderSimple *element, int id, const IID &iid,
         const std::string &what, HRESULT (*run)(T *, const std::wstring &),
         const std::wstring &argument = {})
{
    Ref<T> provider;
    if (!pattern(element, id, iid, &provider)) {
        finish(job, "error: the element offers no pattern for " + what + "\n");
        return;
    }
    // The socket thread waits for this answer before it sends the next command. Were it given
    // after the action, an action that opens a modal box would hold back the very command meant to
    // close the box. From here on job may be deleted; only the provider, what and argument are
    // used, none of which lives in it.
    finish(job, "ok\n");
    // A modal box runs a message loop inside this call, and that loop delivers further jobs to
    // courierProc. run() can therefore be entered again while this action is still on the stack.
    const HRESULT result = run(provider.p, argument);
    if (FAILED(result))
        failures.push_back(what + " failed with " + hex(result));
}

// Handles one job on the GUI thread. Every path through it answers the job exactly once, as the
// socket thread would otherwise wait out its 60 seconds.
void run(Job *job)
{
    // The fields are copies, so command and f stay valid after the job is answered and deleted.
    const std::vector<std::string> f = fields(job->command);
    const std::string &command = f[0];
    std::string why;
    // The failures take the place of this command's own answer: the command is not carried out,
    // whatever it was, and a reader that still wants it has to send it again. Clearing the list
    // lets the next command through.
    if (!failures.empty()) {
        std::string reply;
        for (const std::string &failure : failures)
            reply += "error: an earlier action: " + failure + "\n";
        failures.clear();
        finish(job, reply);
        return;
    }
    if (command == "windows") {
        std::string reply = "ok\n";
        for (const ShownWindow &window : shownWindows())
            reply += escaped(window.title) + '\t' + window.className + '\t'
                     + (IsWindowEnabled(window.window) ? "enabled" : "disabled") + '\n';
        finish(job, reply);
        return;
    }
    if (command == "events") {
        std::string reply = "ok\n";
        for (const std::string &event : events)
            reply += event + '\n';
        // Each event is reported once. The list grows until it is read, so a test that cares only
        // about what follows a step should send "events" before that step.
        events.clear();
        finish(job, reply);
        return;
    }
    if (command == "tree" && f.size() == 2) {
        Ref<IRawElementProviderSimple> root;
        Ref<IRawElementProviderFragment> fragment;
        if (!windowRoot(f[1], &root, &fragment, &why)) {
            finish(job, "error: " + why + "\n");
            return;
        }
        std::string reply = "ok\n";
        // Always returns true, so the walk covers the whole tree; the depth put before each
        // description lets the reader rebuild the nesting.
        walk(fragment.p, 0, [&](IRawElementProviderSimple *element, int depth) {
            reply += std::to_string(depth) + '\t' + describe(element) + '\n';
            return true;
        });
        finish(job, reply);
        return;
    }
    if (command == "close" && f.size() == 2) {
        Ref<IRawElementProviderSimple> root;
        Ref<IRawElementProviderFragment> fragment;
        if (!windowRoot(f[1], &root, &fragment, &why)) {
            finish(job, "error: " + why + "\n");
            return;
        }
        // The template argument is spelled out because T cannot be deduced from a lambda. Once it
        // is known, the lambda, which captures nothing, converts to the plain function pointer
        // that act() takes.
        act<Uia::WindowProvider>(job, root.p, Uia::WindowPattern, Uia::IWindowProviderId, "Close",
                                 [](Uia::WindowProvider *p, const std::wstring &) { return p->Close(); });
        return;
    }
    const bool withValue = command == "setvalue";
    // The commands left all name a window and an element, three fields, and "setvalue" adds the
    // text as a fourth. A "tree" or "close" with the wrong number of fields also ends up here or
    // in the last branch below.
    if (f.size() != (withValue ? 4u : 3u)) {
        finish(job, "error: not a command: " + escaped(job->command) + "\n");
        return;
    }
    Ref<IRawElementProviderSimple> element;
    // The element is looked up before the command word is checked, so an unknown command of three
    // fields on a missing element is answered with the missing element.
    if (!findElement(f[1], f[2], &element, &why)) {
        finish(job, "error: " + why + "\n");
        return;
    }
    if (command == "read") {
        finish(job, "ok\n" + describe(element.p) + "\n");
    } else if (command == "toggle") {
        act<Uia::ToggleProvider>(job, element.p, Uia::TogglePattern, Uia::IToggleProviderId, "Toggle",
                                 [](Uia::ToggleProvider *p, const std::wstring &) { return p->Toggle(); });
    } else if (command == "invoke") {
        act<Uia::InvokeProvider>(job, element.p, Uia::InvokePattern, Uia::IInvokeProviderId, "Invoke",
                                 [](Uia::InvokeProvider *p, const std::wstring &) { return p->Invoke(); });
    } else if (command == "select") {
        act<Uia::SelectionItemProvider>(
                job, element.p, Uia::SelectionItemPattern, Uia::ISelectionItemProviderId, "Select",
                [](Uia::SelectionItemProvider *p, const std::wstring &) { return p->Select(); });
    } else if (command == "expand" || command == "collapse") {
        const bool expand = command == "expand";
        act<Uia::ExpandCollapseProvider>(
                job, element.p, Uia::ExpandCollapsePattern, Uia::IExpandCollapseProviderId,
                expand ? "Expand" : "Collapse",
                expand ? [](Uia::ExpandCollapseProvider *p, const std::wstring &) { return p->Expand(); }
                       : [](Uia::ExpandCollapseProvider *p, const std::wstring &) { return p->Collapse(); });
    } else if (command == "setvalue") {
        act<Uia::ValueProvider>(
                job, element.p, Uia::ValuePattern, Uia::IValueProviderId, "SetValue",
                [](Uia::ValueProvider *p, const std::wstring &text) { return p->SetValue(text.c_str()); },
                wide(f[3]));
    } else if (command == "focus") {
        Ref<IRawElementProviderFragment> fragment;
        if (!asFragment(element.p, &fragment)) {
            finish(job, "error: the element is no fragment\n");
            return;
        }
        // Answered before SetFocus for the same reason as in act(): focus handlers run inside the
        // call, and a failure is kept for the next command.
        finish(job, "ok\n");
        const HRESULT result = fragment->SetFocus();
        if (FAILED(result))
            failures.push_back("SetFocus failed with " + hex(result));
    } else {
        finish(job, "error: not a command: " + escaped(job->command) + "\n");
    }
}

// Runs on the thread that created the courier window, whenever that thread dispatches messages, be
// it in the program's main loop or in the loop of a modal box.
LRESULT CALLBACK courierProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == runMessage) {
        run(reinterpret_cast<Job *>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// send() may accept only part of the text, so it is repeated from where it stopped until all is
// gone. False means that the connection failed and the rest was not sent.
bool sendAll(SOCKET socket, const std::string &text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        const int n = send(socket, text.data() + sent, int(text.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += size_t(n);
    }
    return true;
}

// Serves one reader at a time; each command runs on the GUI thread.
DWORD WINAPI serve(void *listener)
{
    const SOCKET server = reinterpret_cast<SOCKET>(listener);
    for (;;) {
        const SOCKET client = accept(server, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return 1;
        // Never set back, so events go on being reported as wanted between one reader and the
        // next.
        listening = true;
        // Holds the bytes that do not yet make a full line, as TCP keeps no message borders:
        // "windows\nev" followed by "ents\n" gives the two commands "windows" and "events". A new
        // connection starts with it empty.
        std::string pending;
        char buffer[4096];
        int n;
        while ((n = recv(client, buffer, sizeof buffer, 0)) > 0) {
            pending.append(buffer, size_t(n));
            size_t end;
            bool ok = true;
            while (ok && (end = pending.find('\n')) != std::string::npos) {
                auto *job = new Job;
                job->command = pending.substr(0, end);
                if (!job->command.empty() && job->command.back() == '\r')
                    job->command.pop_back();
                pending.erase(0, end + 1);
                job->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
                std::string reply;
                // Posted rather than sent, so that the wait below can have a time limit. When
                // posting fails the GUI thread never sees the job, and it is deleted here as
                // usual.
                if (!PostMessageW(courier, runMessage, 0, reinterpret_cast<LPARAM>(job))) {
                    reply = "error: the program's GUI thread is gone\n";
                } else if (WaitForSingleObject(job->done, 60000) != WAIT_OBJECT_0) {
                    // The GUI thread may still take the job: it is left to it.
                    reply = "error: the program's GUI thread did not answer within 60 s\n";
                    // Nulling the pointer skips the cleanup below. The GUI thread may yet write
                    // the reply and set the event, so neither the job nor its handle can be freed
                    // here.
                    job = nullptr;
                } else {
                    reply = job->reply;
                }
                if (job) {
                    CloseHandle(job->done);
                    delete job;
                }
                // The line with a single "." closes the answer, error answers included. Only after
                // it is sent is the next buffered command taken, so answers come back in the order
                // of the commands.
                ok = sendAll(client, reply + ".\n");
            }
        }
        closesocket(client);
    }
}

// False when the variable is not set or the file cannot be written. start() does not look at the
// result: the core listens either way, but no port is then announced.
bool writePort(int port)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VANDREL_TEST_UIA_PORTFILE", path, MAX_PATH))
        return false;
    // Written under another name and then renamed, so that a reader waiting for the file never
    // finds it empty or half written.
    const std::wstring partial = std::wstring(path) + L".partial";
    FILE *out = _wfopen(partial.c_str(), L"wb");
    if (!out)
        return false;
    const bool written = std::fprintf(out, "%d\n", port) > 0;
    // fclose comes first in the condition so that the file is closed even when the write failed.
    // It also has to be closed before the rename, and its result shows whether the buffered text
    // reached the file.
    return std::fclose(out) == 0 && written
           && MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

// On the GUI thread, from the first root provider handed over.
void start()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = courierProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = L"VandrelTestUiaCore";
    RegisterClassW(&windowClass);
    // The window belongs to the thread that creates it, which is why start() has to run on the GUI
    // thread. HWND_MESSAGE keeps it out of the top-level windows, so shownWindows() does not list
    // it.
    courier = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                              nullptr, module, nullptr);
    WSADATA data;
    if (!courier || WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    const SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Only the loopback address is bound, so other machines cannot connect. The port stays 0 from
    // the zeroed address, which lets the system pick a free one; getsockname below reads back
    // which it was.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (server == INVALID_SOCKET
        || bind(server, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(server, 1) != 0
        || getsockname(server, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return;
    // Closing the handle does not stop the thread, which goes on serving. The port is written only
    // after this, when the socket is already listening, so a reader that finds the file can
    // connect at once.
    CloseHandle(CreateThread(nullptr, 0, serve, reinterpret_cast<void *>(server), 0, nullptr));
    writePort(ntohs(address.sin_port));
}

// Reads type and name at the moment the event is raised, as in Button "File", because the element
// may have changed or gone by the time the events are asked for. A null element gives "(none)".
std::string nameOf(IRawElementProviderSimple *element)
{
    return element ? controlTypeName(intProperty(element, Uia::ControlTypeProperty)) + std::string(" \"")
                             + escaped(textProperty(element, Uia::NameProperty)) + "\""
                   : std::string("(none)");
}

}

extern "C" {

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND window, WPARAM, LPARAM,
                                                                 IRawElementProviderSimple *element)
{
    // Comes before the null test, so the first call starts the core whatever it hands over. Should
    // the courier window not be created, the next call tries again; a failure in the socket setup
    // is not retried.
    if (!courier)
        start();
    if (!element)
        return 0;
    // The caller keeps its own reference, so the map takes another. It is taken before the old
    // entry is released, which keeps the element alive when the same one is handed over again.
    element->AddRef();
    auto &slot = handedOver[window];
    if (slot)
        slot->Release();
    slot = element;
    return 1;
}

// Answers success with a null provider: this core has none of its own for a window, so a reader
// sees just what the program's providers give.
__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND, IRawElementProviderSimple **provider)
{
    if (!provider)
        return E_INVALIDARG;
    *provider = nullptr;
    return S_OK;
}

// Records the property's name, the element and the new value, separated by tabs; the old value is
// ignored. The VARIANTs remain the caller's and are not cleared here.
__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
        IRawElementProviderSimple *element, PROPERTYID id, VARIANT, VARIANT value)
{
    if (const char *name = propertyName(id))
        events.push_back(std::string("property\t") + name + '\t' + nameOf(element) + '\t'
                         + escaped(variantText(value)));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *element,
                                                             EVENTID id)
{
    const char *name = eventName(id);
    // The string made from the number lives until the end of this whole expression, so its c_str()
    // is still valid when it is appended.
    events.push_back(std::string("event\t") + (name ? name : std::to_string(id).c_str()) + '\t'
                     + nameOf(element));
    return S_OK;
}

// Keeps only the element and the text that is to be spoken; the kind, the processing mode and the
// activity id are dropped. A null text is recorded as an empty field.
__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *element,
                                                               int, int, BSTR text, BSTR)
{
    events.push_back("event\tNotification\t" + nameOf(element) + '\t'
                     + escaped(utf8(text, int(SysStringLen(text)))));
    return S_OK;
}

// False until the first reader has connected. A program that asks this before it raises an event
// therefore leaves no record of what happened earlier.
__declspec(dllexport) BOOL WINAPI UiaClientsAreListening()
{
    return listening;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void *)
{
    // Kept for start(), which registers the window class and creates the courier window under this
    // instance. Nothing more is done here, as sockets, windows and threads should not be set up
    // while the loader lock is held.
    if (reason == DLL_PROCESS_ATTACH)
        module = instance;
    return TRUE;
}

}
