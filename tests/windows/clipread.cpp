// clipread FILE: writes the Windows clipboard's text, exactly as the program
// put it there (CR LF and all), to FILE as UTF-8. Wine's bridge to the X
// clipboard turns CR LF into LF, so the Windows pass reads it from inside.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fputs("usage: clipread FILE\n", stderr);
        return 2;
    }
    // The program may hold the clipboard open for a moment.
    bool open = false;
    for (int tries = 0; tries < 100 && !(open = OpenClipboard(nullptr)); ++tries)
        Sleep(50);
    if (!open) {
        std::fputs("clipread: the clipboard cannot be opened\n", stderr);
        return 1;
    }
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const auto *text = data ? static_cast<const wchar_t *>(GlobalLock(data)) : nullptr;
    if (!text) {
        CloseClipboard();
        std::fputs("clipread: the clipboard holds no text\n", stderr);
        return 1;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size_t(size) : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    GlobalUnlock(data);
    CloseClipboard();
    FILE *out = _wfopen(argv[1], L"wb");
    if (!out) {
        std::fputs("clipread: the file cannot be written\n", stderr);
        return 1;
    }
    const size_t length = utf8.size() - 1;  // without the closing NUL
    const bool written = std::fwrite(utf8.data(), 1, length, out) == length;
    return std::fclose(out) == 0 && written ? 0 : 1;
}
