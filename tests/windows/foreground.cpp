// foreground FILE: writes to FILE the X window behind the window that Wine
// holds active, the one that takes the keys. With no window manager the X
// server leaves the focus with the pointer's window, while Wine sends every
// key to its own active window, so the installed road asks Wine which it is.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fputs("usage: foreground FILE\n", stderr);
        return 2;
    }
    // Wine's X11 driver keeps each top-level window's X window as a property.
    const HWND active = GetForegroundWindow();
    const auto xWindow = active ? reinterpret_cast<unsigned long long>(
                                          GetPropW(active, L"__wine_x11_whole_window"))
                                : 0ULL;
    FILE *out = _wfopen(argv[1], L"wb");
    if (!out) {
        std::fputs("foreground: the file cannot be written\n", stderr);
        return 1;
    }
    const bool written = std::fprintf(out, "%llu\n", xWindow) > 0;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
