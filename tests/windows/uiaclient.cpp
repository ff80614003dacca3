// uiaclient REPORT COMMAND...: reads a program's windows through UI
// Automation, as a Windows screen reader does: the window is found by its
// title and read by walking its UI Automation tree, each element by its name
// and control type. A reader goes on to read an element's state and value,
// and to press it, through its pattern (Toggle, Value, Invoke,
// SelectionItem); under Wine 10 every one of those calls fails, so "probe"
// makes each of them once and reports its result, and nothing is pressed.
// The report goes to the file REPORT (UTF-8): Wine does not always pass a
// console program's output on to a Unix pipe.
//
// Commands:
//   names TITLE        the editor window TITLE read as a screen reader reads
//                      it: its elements by name and control type, and the
//                      grid's 64 cells; one line a check, then "N passed, N
//                      failed"; exits 1 when one fails
//   probe TITLE [NAME=PATTERN...]
//                      the window TITLE's tree, and every call a screen reader
//                      needs on it and, on the element NAME, to read and press
//                      it through PATTERN (Toggle, Value, Invoke,
//                      SelectionItem), each reported with its HRESULT; exits 1
//                      when one fails
#include "uiainterfaces.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

FILE *report = nullptr;

std::string utf8(const wchar_t *text, int length = -1)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back();
    return out;
}

void say(const std::string &line)
{
    std::fprintf(report, "%s\n", line.c_str());
    std::fflush(report);
}

std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Reports a call and its result; true when it succeeded.
bool called(const std::string &call, HRESULT result)
{
    say(call + " = " + hex(result));
    return SUCCEEDED(result);
}

template<typename T>
struct Ref {
    T *p = nullptr;
    Ref() = default;
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    ~Ref() { reset(); }
    void reset()
    {
        if (p)
            p->Release();
        p = nullptr;
    }
    T **out()
    {
        reset();
        return &p;
    }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

std::string bstr(BSTR text)
{
    std::string out = utf8(text, text ? int(SysStringLen(text)) : 0);
    SysFreeString(text);
    return out;
}

std::string variantText(const VARIANT &value)
{
    switch (value.vt) {
    case VT_EMPTY:
        return "(empty)";
    case VT_BSTR:
        return "\"" + utf8(value.bstrVal, int(SysStringLen(value.bstrVal))) + "\"";
    case VT_BOOL:
        return value.boolVal ? "true" : "false";
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_UNKNOWN:
        return "(object)";
    default:
        return "(type " + std::to_string(value.vt) + ")";
    }
}

std::string property(Uia::Element *element, int id, HRESULT *result)
{
    VARIANT value;
    VariantInit(&value);
    *result = element->GetCurrentPropertyValue(id, &value);
    std::string text = SUCCEEDED(*result) ? variantText(value) : "";
    VariantClear(&value);
    return text;
}

// Waits for the window, up to a minute, as the program may still be starting.
HWND windowTitled(const wchar_t *title)
{
    for (int tries = 0; tries < 600; ++tries) {
        if (HWND window = FindWindowW(nullptr, title))
            return window;
        Sleep(100);
    }
    return nullptr;
}

// The element named NAME below ELEMENT, walked in the raw view.
bool findNamed(Uia::TreeWalker *walker, Uia::Element *element, const std::string &name, Uia::Element **found)
{
    BSTR text = nullptr;
    if (SUCCEEDED(element->get_CurrentName(&text)) && bstr(text) == name) {
        element->AddRef();
        *found = element;
        return true;
    }
    Ref<Uia::Element> child;
    HRESULT result = walker->GetFirstChildElement(element, child.out());
    while (SUCCEEDED(result) && child) {
        if (findNamed(walker, child.p, name, found))
            return true;
        Ref<Uia::Element> next;
        result = walker->GetNextSiblingElement(child.p, next.out());
        std::swap(child.p, next.p);
    }
    return false;
}

// The tree below ELEMENT, one element a line: its name and control type.
void listTree(Uia::TreeWalker *walker, Uia::Element *element, int depth)
{
    BSTR name = nullptr;
    element->get_CurrentName(&name);
    int type = 0;
    element->get_CurrentControlType(&type);
    say(std::string(size_t(depth) * 2, ' ') + "\"" + bstr(name) + "\" " + std::to_string(type));
    Ref<Uia::Element> child;
    HRESULT result = walker->GetFirstChildElement(element, child.out());
    while (SUCCEEDED(result) && child) {
        listTree(walker, child.p, depth + 1);
        Ref<Uia::Element> next;
        result = walker->GetNextSiblingElement(child.p, next.out());
        std::swap(child.p, next.p);
    }
}

struct PatternCall {
    const char *name;
    int pattern;
    IID iid;
    int property;
    const char *propertyName;
};

// What a screen reader reads from an element and presses on it, by pattern:
// the pattern's state as a property, and the pattern object.
const PatternCall patternCalls[] = {
    {"Toggle", Uia::TogglePattern, Uia::ITogglePatternId, Uia::ToggleToggleStateProperty, "ToggleToggleState"},
    {"Value", Uia::ValuePattern, Uia::IValuePatternId, Uia::ValueValueProperty, "ValueValue"},
    {"Invoke", Uia::InvokePattern, Uia::IInvokePatternId, Uia::IsInvokePatternAvailableProperty,
     "IsInvokePatternAvailable"},
    {"SelectionItem", Uia::SelectionItemPattern, Uia::ISelectionItemPatternId,
     Uia::SelectionItemIsSelectedProperty, "SelectionItemIsSelected"},
};

const PatternCall *patternCall(const std::string &name)
{
    for (const PatternCall &call : patternCalls) {
        if (name == call.name)
            return &call;
    }
    return nullptr;
}

// Every call, with its result; true when each succeeded and gave the pattern.
bool probePattern(Uia::Element *element, const std::string &name, const PatternCall &call)
{
    bool fine = true;
    HRESULT result;
    const std::string value = property(element, call.property, &result);
    fine &= called("\"" + name + "\": GetCurrentPropertyValue(UIA_" + call.propertyName + "PropertyId "
                       + std::to_string(call.property) + ")" + (value.empty() ? "" : " " + value),
                   result);
    VARIANT exValue;
    VariantInit(&exValue);
    result = element->GetCurrentPropertyValueEx(call.property, TRUE, &exValue);
    fine &= called("\"" + name + "\": GetCurrentPropertyValueEx(UIA_" + call.propertyName + "PropertyId "
                       + std::to_string(call.property) + ", TRUE) "
                       + (SUCCEEDED(result) ? variantText(exValue) : ""),
                   result);
    VariantClear(&exValue);
    Ref<IUnknown> pattern;
    fine &= called("\"" + name + "\": GetCurrentPattern(UIA_" + call.name + "PatternId "
                       + std::to_string(call.pattern) + ")",
                   element->GetCurrentPattern(call.pattern, pattern.out()));
    Ref<IUnknown> patternAs;
    fine &= called("\"" + name + "\": GetCurrentPatternAs(UIA_" + call.name + "PatternId, IID_IUIAutomation"
                       + call.name + "Pattern)",
                   element->GetCurrentPatternAs(call.pattern, call.iid,
                                                reinterpret_cast<void **>(patternAs.out())));
    return fine && pattern;
}

using NodeFromHandle = HRESULT(WINAPI *)(HWND, void **);
using GetPropertyValue = HRESULT(WINAPI *)(void *, int, VARIANT *);
using GetPatternProvider = HRESULT(WINAPI *)(void *, int, void **);

template<typename Function>
Function resolve(HMODULE library, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

// The same through uiautomationcore's functions, on the window's node. A
// function that Wine has only as a stub ends the program where it is called:
// the report's last line then names it.
bool probeNodeFunctions(HWND window)
{
    HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    if (!core) {
        say("LoadLibraryW(uiautomationcore.dll) failed");
        return false;
    }
    auto nodeFromHandle = resolve<NodeFromHandle>(core, "UiaNodeFromHandle");
    auto getPropertyValue = resolve<GetPropertyValue>(core, "UiaGetPropertyValue");
    auto getPatternProvider = resolve<GetPatternProvider>(core, "UiaGetPatternProvider");
    if (!nodeFromHandle || !getPropertyValue || !getPatternProvider) {
        say("uiautomationcore.dll lacks UiaNodeFromHandle, UiaGetPropertyValue or UiaGetPatternProvider");
        return false;
    }
    void *node = nullptr;
    if (!called("UiaNodeFromHandle", nodeFromHandle(window, &node)))
        return false;
    VARIANT value;
    VariantInit(&value);
    HRESULT result = getPropertyValue(node, Uia::NameProperty, &value);
    called("UiaGetPropertyValue(UIA_NamePropertyId) " + variantText(value), result);
    VariantClear(&value);
    say("calling UiaGetPatternProvider(UIA_WindowPatternId)");
    void *pattern = nullptr;
    return called("UiaGetPatternProvider(UIA_WindowPatternId)",
                  getPatternProvider(node, Uia::WindowPattern, &pattern));
}

// The window TITLE's tree, then, on each element of ELEMENTS ("NAME=PATTERN",
// one of each kind the road presses), the calls that read and press it
// through its pattern. Returns 0 when every call a screen reader needs
// succeeded, 1 when one failed.
int probe(Uia::Automation *automation, const wchar_t *title, const std::vector<std::string> &elements)
{
    HWND window = windowTitled(title);
    say("FindWindowW(\"" + utf8(title) + "\") = " + (window ? "found" : "none"));
    if (!window)
        return 1;
    bool fine = true;
    Ref<Uia::Element> top;
    if (!called("ElementFromHandle", automation->ElementFromHandle(window, top.out())))
        return 1;
    VARIANT name;
    VariantInit(&name);
    HRESULT result = top->GetCurrentPropertyValue(Uia::NameProperty, &name);
    fine &= called("GetCurrentPropertyValue(UIA_NamePropertyId) " + variantText(name), result);
    VariantClear(&name);
    result = top->GetCurrentPropertyValueEx(Uia::NameProperty, TRUE, &name);
    fine &= called("GetCurrentPropertyValueEx(UIA_NamePropertyId, TRUE) " + variantText(name), result);
    VariantClear(&name);
    Ref<Uia::TreeWalker> raw, control;
    fine &= called("get_RawViewWalker", automation->get_RawViewWalker(raw.out()));
    fine &= called("get_ControlViewWalker", automation->get_ControlViewWalker(control.out()));
    Ref<Uia::Condition> controlView, all;
    if (called("get_ControlViewCondition", automation->get_ControlViewCondition(controlView.out()))
        && called("CreateTreeWalker(ControlViewCondition)",
                  automation->CreateTreeWalker(controlView.p, control.out()))) {
        Ref<Uia::Element> first;
        fine &= called("GetFirstChildElement, walker of the ControlViewCondition",
                       control->GetFirstChildElement(top.p, first.out()));
    }
    if (!called("CreateTrueCondition", automation->CreateTrueCondition(all.out()))
        || !called("CreateTreeWalker(TrueCondition)", automation->CreateTreeWalker(all.p, raw.out())))
        return 1;
    say("the tree, walked with the TrueCondition's walker (name, control type):");
    listTree(raw.p, top.p, 1);
    for (const std::string &element : elements) {
        const size_t split = element.rfind('=');
        const std::string elementName = element.substr(0, split);
        const PatternCall *call = split == std::string::npos ? nullptr : patternCall(element.substr(split + 1));
        Ref<Uia::Element> found;
        if (!call || !findNamed(raw.p, top.p, elementName, found.out())) {
            say("no element named \"" + elementName + "\" with a pattern the probe knows");
            fine = false;
            continue;
        }
        fine &= probePattern(found.p, elementName, *call);
    }
    fine &= probeNodeFunctions(window);
    return fine ? 0 : 1;
}

struct Expected {
    std::string name;
    int controlType;
};

constexpr int buttonType = 50000;
constexpr int checkBoxType = 50002;
constexpr int editType = 50004;
constexpr int menuItemType = 50011;
constexpr int tableType = 50036;

// What a screen reader must find in the editor window, by name and control
// type, besides the grid's cells.
const Expected editorElements[] = {
    {"Sprite grid", tableType},
    {"Binary Box", editType},
    {"Update Binary Box", buttonType},
    {"Copy Binary Box to Clipboard", buttonType},
    {"Save Binary Box as...", buttonType},
    {"Load 83B File", buttonType},
    {"File", menuItemType},
    {"Edit", menuItemType},
    {"About", menuItemType},
};

struct Tally {
    int passed = 0;
    int failed = 0;
    void check(const std::string &what, bool holds, const std::string &found = {})
    {
        ++(holds ? passed : failed);
        say(std::string(holds ? "ok: " : "FAIL: ") + what + (holds || found.empty() ? "" : " (" + found + ")"));
    }
};

std::string nameOf(Uia::Element *element)
{
    BSTR name = nullptr;
    element->get_CurrentName(&name);
    return bstr(name);
}

int controlTypeOf(Uia::Element *element)
{
    int type = 0;
    element->get_CurrentControlType(&type);
    return type;
}

// The editor window's elements by name and control type, and the grid's
// children: the 64 cells, row by row, each a check box named by its row and
// column. Returns 0 when all are found.
int names(Uia::Automation *automation, const wchar_t *title)
{
    HWND window = windowTitled(title);
    Ref<Uia::Element> top;
    Ref<Uia::Condition> all;
    Ref<Uia::TreeWalker> walker;
    if (!window || !called("ElementFromHandle", automation->ElementFromHandle(window, top.out()))
        || !called("CreateTrueCondition", automation->CreateTrueCondition(all.out()))
        || !called("CreateTreeWalker(TrueCondition)", automation->CreateTreeWalker(all.p, walker.out()))) {
        say("FAIL: the window \"" + utf8(title) + "\" cannot be read");
        return 1;
    }
    Tally tally;
    tally.check("the window reads as \"" + utf8(title) + "\", a window",
                nameOf(top.p) == utf8(title) && controlTypeOf(top.p) == 50032,
                nameOf(top.p) + ", " + std::to_string(controlTypeOf(top.p)));
    for (const Expected &expected : editorElements) {
        Ref<Uia::Element> element;
        const bool found = findNamed(walker.p, top.p, expected.name, element.out());
        tally.check("\"" + expected.name + "\" is found, of control type " + std::to_string(expected.controlType),
                    found && controlTypeOf(element.p) == expected.controlType,
                    found ? "control type " + std::to_string(controlTypeOf(element.p)) : "not found");
    }
    Ref<Uia::Element> grid;
    if (findNamed(walker.p, top.p, "Sprite grid", grid.out())) {
        std::vector<std::string> wrong;
        int cells = 0;
        Ref<Uia::Element> cell;
        HRESULT result = walker->GetFirstChildElement(grid.p, cell.out());
        while (SUCCEEDED(result) && cell) {
            const std::string expected = "Row " + std::to_string(cells / 8 + 1) + ", column "
                + std::to_string(cells % 8 + 1);
            if (nameOf(cell.p) != expected || controlTypeOf(cell.p) != checkBoxType)
                wrong.push_back("\"" + nameOf(cell.p) + "\" " + std::to_string(controlTypeOf(cell.p))
                                + " where \"" + expected + "\" was due");
            ++cells;
            Ref<Uia::Element> next;
            result = walker->GetNextSiblingElement(cell.p, next.out());
            std::swap(cell.p, next.p);
        }
        tally.check("the grid holds 64 cells", cells == 64, std::to_string(cells));
        tally.check("each cell is a check box named by its row and column, row by row", wrong.empty(),
                    wrong.empty() ? "" : wrong.front() + (wrong.size() > 1 ? ", ..." : ""));
    }
    say(std::to_string(tally.passed) + " passed, " + std::to_string(tally.failed) + " failed");
    return tally.failed ? 1 : 0;
}

}

int wmain(int argc, wchar_t *argv[])
{
    if (argc < 3) {
        std::fputs("usage: uiaclient REPORT names TITLE | probe TITLE [NAME=PATTERN...]\n", stderr);
        return 2;
    }
    report = _wfopen(argv[1], L"w");
    if (!report) {
        std::fputs("uiaclient: the report cannot be written\n", stderr);
        return 2;
    }
    const std::wstring command = argv[2];
    if (!called("CoInitializeEx(COINIT_MULTITHREADED)", CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    Ref<Uia::Automation> automation;
    if (!called("CoCreateInstance(CLSID_CUIAutomation)",
                CoCreateInstance(Uia::CUIAutomation, nullptr, CLSCTX_INPROC_SERVER, Uia::IUIAutomationId,
                                 reinterpret_cast<void **>(automation.out()))))
        return 1;
    int status = 2;
    if (command == L"names" && argc == 4) {
        status = names(automation.p, argv[3]);
    } else if (command == L"probe" && argc >= 4) {
        std::vector<std::string> elements;
        for (int i = 4; i < argc; ++i)
            elements.push_back(utf8(argv[i]));
        status = probe(automation.p, argv[3], elements);
    } else {
        say("unknown command");
    }
    automation.reset();
    CoUninitialize();
    std::fclose(report);
    return status;
}
