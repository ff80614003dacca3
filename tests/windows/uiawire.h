// The line format between the tests' UI Automation core (uiacore.cpp, inside
// the program under Wine) and the reader's road that drives it
// (tests/wine/reader.cpp, on the host): one command a line, fields apart by
// tabs, text escaped so that it keeps to its field. Plain C++, so that the
// core's MinGW build and the road's Qt build read it alike.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace UiaWire {

// The selector of the top shown popup (an open menu or a combo box's list)
// in the place of a window's title; a window is a popup by its class.
constexpr const char *popup = "@popup";
inline bool isPopupClass(const std::string &className)
{
    return className.find("Popup") != std::string::npos;
}

// The fields of an element's line, in order (a tree's lines put its depth
// before them), and of a shown window's line.
enum ElementField { Type, Name, States, Toggle, Value, Patterns, Place, ElementFields };
enum WindowField { WindowTitle, WindowClass, WindowEnabled, WindowFields };
// A field that has nothing to say, such as the value of an element without
// the Value pattern.
constexpr const char *none = "-";

// UIA_E_ELEMENTNOTENABLED, which a provider answers for an action on an
// element that takes none, and how the core writes a failed call's result.
constexpr unsigned long elementNotEnabled = 0x80040200;
inline std::string resultText(unsigned long result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", result);
    return text;
}

// A text on one line: the answer's lines and fields stay apart.
inline std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

inline std::string unescaped(const std::string &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
    }
    return out;
}

inline std::vector<std::string> fields(const std::string &line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}
