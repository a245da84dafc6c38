#include "text.h"

#include <windows.h>

#include <cstdio>

namespace simhost {

std::wstring WidePath(const std::string& path) {
    UINT page = CP_UTF8;
    int n = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, path.c_str(), -1, nullptr, 0);
    if (n <= 0) {
        page = CP_ACP;
        n = MultiByteToWideChar(page, 0, path.c_str(), -1, nullptr, 0);
    }
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(page, 0, path.c_str(), -1, &wide[0], n);
    wide.resize(wide.size() - 1);
    return wide;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::FILE* file = _wfopen(WidePath(path).c_str(), L"rb");
    if (!file) return false;
    std::string content;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) content.append(buffer, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (ok) text = std::move(content);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    std::FILE* file = _wfopen(WidePath(path).c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::size_t TextStart(const std::string& text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

std::string EscapeControls(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char byte = static_cast<unsigned char>(c);
        if (text.compare(i, 3, "\xEF\xBB\xBF") == 0) {
            // A byte-order mark past the text's start shows nothing on a terminal.
            shown += "\\ufeff";
            i += 2;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            const char* const hex = "0123456789abcdef";
            shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '\n') quoted += "\\n";
        else if (ch == '\r') quoted += "\\r";
        else if (ch == '"') quoted += "\\\"";
        else quoted += ch;
    }
    return quoted + "\"";
}

}  // namespace simhost
