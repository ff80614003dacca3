// uiawake FILE: asks the editor window "Vandrel" for its UI Automation root
// provider, as the system's core does when a screen reader first looks at a
// window, so that Qt loads the core (the tests' own, uiacore.cpp) and hands it
// the provider. Writes the window's answer to FILE: nonzero once a core took
// the provider.
#include "uiaproviders.h"

#include <cstdio>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fputs("usage: uiawake FILE\n", stderr);
        return 2;
    }
    const HWND editor = FindWindowW(nullptr, L"Vandrel");
    DWORD_PTR answer = 0;
    if (!editor
        || !SendMessageTimeoutW(editor, WM_GETOBJECT, 0, Uia::RootObjectId, SMTO_ABORTIFHUNG, 30000, &answer)) {
        std::fputs("uiawake: no window \"Vandrel\" answered\n", stderr);
        return 1;
    }
    FILE *out = _wfopen(argv[1], L"wb");
    if (!out) {
        std::fputs("uiawake: the file cannot be written\n", stderr);
        return 1;
    }
    const bool written = std::fprintf(out, "%llu\n", static_cast<unsigned long long>(answer)) > 0;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
