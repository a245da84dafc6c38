#include "message_box_style.h"

#include "value_text.h"

namespace simhost {

namespace {

// A message box's style as MessageBoxA's flags name it: buttons, icon,
// default button, modality and the flags on their own.
struct StyleName {
    const char* name;
    UINT value, part;  // the bits it is one value of
};
const StyleName styleNames[] = {
    {"MB_OK", MB_OK, 0xF}, {"MB_OKCANCEL", MB_OKCANCEL, 0xF}, {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, 0xF},
    {"MB_YESNOCANCEL", MB_YESNOCANCEL, 0xF}, {"MB_YESNO", MB_YESNO, 0xF}, {"MB_RETRYCANCEL", MB_RETRYCANCEL, 0xF},
    {"MB_CANCELTRYCONTINUE", 0x6, 0xF},
    {"MB_ICONERROR", MB_ICONERROR, 0xF0}, {"MB_ICONQUESTION", MB_ICONQUESTION, 0xF0},
    {"MB_ICONWARNING", MB_ICONWARNING, 0xF0}, {"MB_ICONINFORMATION", MB_ICONINFORMATION, 0xF0},
    {"MB_ICONHAND", MB_ICONHAND, 0xF0}, {"MB_ICONSTOP", MB_ICONSTOP, 0xF0},
    {"MB_ICONEXCLAMATION", MB_ICONEXCLAMATION, 0xF0}, {"MB_ICONASTERISK", MB_ICONASTERISK, 0xF0},
    {"MB_DEFBUTTON1", MB_DEFBUTTON1, 0xF00}, {"MB_DEFBUTTON2", MB_DEFBUTTON2, 0xF00},
    {"MB_DEFBUTTON3", MB_DEFBUTTON3, 0xF00}, {"MB_DEFBUTTON4", MB_DEFBUTTON4, 0xF00},
    {"MB_APPLMODAL", MB_APPLMODAL, 0x3000}, {"MB_SYSTEMMODAL", MB_SYSTEMMODAL, 0x3000},
    {"MB_TASKMODAL", MB_TASKMODAL, 0x3000}, {"MB_HELP", MB_HELP, MB_HELP},
    {"MB_SETFOREGROUND", MB_SETFOREGROUND, MB_SETFOREGROUND}, {"MB_TOPMOST", MB_TOPMOST, MB_TOPMOST},
    {"MB_RIGHT", MB_RIGHT, MB_RIGHT}, {"MB_RTLREADING", MB_RTLREADING, MB_RTLREADING},
};

}  // namespace

// "MB_OK|MB_ICONINFORMATION" as its value; false for a word that names no flag.
bool ReadStyle(const std::string& text, UINT& style) {
    style = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        const std::string word = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const StyleName* named = nullptr;
        for (const StyleName& s : styleNames)
            if (word == s.name) named = &s;
        if (!named) return false;
        style |= named->value;
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

// The first name of each part the style has (MB_OK when it has no buttons
// named), then any bits no name covers, in hexadecimal.
std::string StyleText(UINT style) {
    std::string text;
    UINT named = 0;
    for (const StyleName& s : styleNames) {
        if ((named & s.part) == s.part || (style & s.part) != s.value) continue;
        if (s.value == 0 && s.part != 0xF) continue;  // a default part says nothing
        text += (text.empty() ? "" : "|") + std::string(s.name);
        named |= s.part;
    }
    if (const UINT rest = style & ~named) text += (text.empty() ? "" : "|") + FormatHex(rest);
    return text;
}

}  // namespace simhost
