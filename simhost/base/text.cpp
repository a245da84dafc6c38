/*
 * Carries UTF-8 paths and text between std::string and the wide Windows calls, and turns arbitrary
 * bytes into something printable. The functions that read or write files open them through
 * OpenOnDisk, which checks the name before CreateFileW and the kind of handle after it. They
 * report failure as false or null; `why` is filled only when the name or the kind of file is the
 * reason, and stays empty when Windows itself refused. Utf8Length is the shared decoder by which
 * IsUtf8 and ShownText step through a string.
 */
#include "text.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>

namespace simhost {

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0 for a stray byte.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    // Past the end this gives 0, which lies in no continuation range, so a sequence cut short by
    // the end of the text fails without a length check of its own.
    const auto at = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = at(i);
    if (lead < 0x80) return 1;
    const auto follows = [&](std::size_t k, unsigned low, unsigned high) { return at(k) >= low && at(k) <= high; };
    // C0 and C1 are left out as leads: they could only encode ASCII in an overlong form.
    if (lead >= 0xC2 && lead <= 0xDF) return follows(i + 1, 0x80, 0xBF) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // No overlong forms, and no surrogates: Windows names hold none.
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2, 0x80, 0xBF) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // After F0 a second byte below 0x90 would be overlong; after F4 one above 0x8F would pass
        // U+10FFFF, the last code point.
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return follows(i + 1, low, high) && follows(i + 2, 0x80, 0xBF) && follows(i + 3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The device that a file name stands for as Windows reads the name: its last
// part up to a dot or a colon, without the spaces after it, in any case, so
// that "c:\work\Aux .txt" is AUX. "" when it names none.
std::string DeviceNamed(const std::string& path) {
    const std::size_t end = path.size();
    std::size_t start = end;
    while (start > 0 && !IsSeparator(path[start - 1])) --start;
    // The scan above stops only at separators, so a drive prefix is still in the part; left there,
    // the stem would end at its colon and read as "C".
    if (start == 0 && end >= 2 && path[1] == ':') start = 2;  // "c:aux"
    std::size_t stem = start;
    while (stem < end && path[stem] != '.' && path[stem] != ':') ++stem;
    while (stem > start && path[stem - 1] == ' ') --stem;
    std::string name;
    for (std::size_t i = start; i < stem; ++i) name += Upper(path[i]);
    for (const char* device : {"AUX", "NUL", "CON", "PRN", "CONIN$", "CONOUT$"})
        if (name == device) return name;
    // The min keeps substr from throwing on a name shorter than three characters. "com1.txt"
    // arrives as COM1 and splits into COM and 1, a device; COM10 leaves two digits and is none.
    const std::string port = name.substr(0, 3), number = name.substr(std::min<std::size_t>(3, name.size()));
    if (port != "COM" && port != "LPT") return "";
    // One digit, or the superscript one, two or three, which Windows takes as digits.
    const bool digit = number.size() == 1 && number[0] >= '1' && number[0] <= '9';
    const bool superscript = number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
    return digit || superscript ? name : "";
}

// \\.\COM1, \\?\GLOBALROOT\..., \??\C:\...: the device namespaces, which
// reach any device by its name.
bool IsDevicePath(const std::string& path) {
    if (path.size() >= 4 && IsSeparator(path[0]) && path[1] == '?' && path[2] == '?' && IsSeparator(path[3]))
        return true;
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?') &&
           (path.size() == 3 || IsSeparator(path[3]));
}

const char* const NotOnDisk = "is not a file on disk (a device or a pipe)";

// A handle of a file on disk, or none with `why` told. Only then is it read
// or written: a pipe or a character device could block a read for good.
HANDLE OpenOnDisk(const std::string& path, bool write, std::string& why) {
    // Must come before CreateFileW, since merely opening a device can already act on it.
    why = WhyNoFileName(path);
    if (!why.empty()) return INVALID_HANDLE_VALUE;
    const HANDLE file =
        CreateFileW(WidePath(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return file;
    // A name does not show everything it may lead to, so the opened handle is asked as well.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        why = NotOnDisk;
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

}  // namespace

// The empty string means no objection. An empty path gets that answer too, and it is CreateFileW
// that then refuses it.
std::string WhyNoFileName(const std::string& path) {
    if (!IsUtf8(path)) return "is not a UTF-8 name, as a file's name must be";
    if (IsDevicePath(path)) return "is a device path, not a file";
    const std::string device = DeviceNamed(path);
    if (!device.empty()) return "names the device " + device + ", not a file";
    return "";
}

std::wstring WidePath(const std::string& path) {
    if (path.empty() || !IsUtf8(path)) return std::wstring();
    // The first call only measures. With the length passed explicitly no terminator is counted, so
    // n is exactly the size of the result.
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, path.data(), int(path.size()), &wide[0], n);
    return wide;
}

std::string Utf8Text(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), &text[0], n, nullptr, nullptr);
    return text;
}

std::string FullPath(const std::string& path) {
    const std::wstring wide = WidePath(path);
    std::string whole = path;
    // Asked with no buffer, the call counts the terminator; asked with one that fits, it does not.
    // "c:\a" gives n = 5 and then written = 4, so written < n means the path fitted. On any
    // failure the path as given is kept.
    const DWORD n = wide.empty() ? 0 : GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n > 0) {
        std::wstring full(n, L'\0');
        const DWORD written = GetFullPathNameW(wide.c_str(), n, &full[0], nullptr);
        if (written > 0 && written < n) whole = Utf8Text(full.substr(0, written));
    }
    // Also covers the fallback, which no Windows call has normalized.
    for (char& c : whole)
        if (c == '/') c = '\\';
    return whole;
}

bool IsFolder(const std::string& path) {
    const std::wstring wide = WidePath(path);
    const DWORD attributes = wide.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(wide.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsUtf8(const std::string& text) {
    // A zero length returns before it is added to i; otherwise the loop would never advance.
    for (std::size_t i = 0, n; i < text.size(); i += n)
        if ((n = Utf8Length(text, i)) == 0) return false;
    return true;
}

std::string ShownText(const std::string& text) {
    // Escaping first is harmless to the decoding below: it replaces only ASCII controls and whole
    // byte-order marks, so other sequences stay intact. What remains undecodable is a stray byte,
    // 0xFF for one, shown as \xff.
    const std::string escaped = EscapeControls(text);
    std::string shown;
    for (std::size_t i = 0; i < escaped.size();) {
        const std::size_t n = Utf8Length(escaped, i);
        if (n > 0) {
            shown.append(escaped, i, n);
            i += n;
            continue;
        }
        const char* const hex = "0123456789abcdef";
        const unsigned char byte = static_cast<unsigned char>(escaped[i++]);
        shown += {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
    }
    return shown;
}

bool ReadWholeFile(const std::string& path, std::string& text, std::string& why) {
    const HANDLE file = OpenOnDisk(path, false, why);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string content;
    LARGE_INTEGER size{};
    // The size only saves reallocations; the loop reads to the actual end even if the file has
    // grown or shrunk meanwhile.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0) content.reserve(std::size_t(size.QuadPart));
    char buffer[1 << 16];
    DWORD got = 0;
    // A successful read of 0 bytes is the end of the file, a failed read an error; both end the
    // loop, and ok tells them apart.
    bool ok;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0) && got > 0) content.append(buffer, got);
    CloseHandle(file);
    // Assigned only after a complete read, so a failure leaves the caller's text as it was.
    if (ok) text = std::move(content);
    return ok;
}

bool ReadWholeFile(const std::string& path, std::string& text) {
    std::string why;
    return ReadWholeFile(path, text, why);
}

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& why) {
    const HANDLE file = OpenOnDisk(path, true, why);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (std::size_t at = 0; written && at < text.size();) {
        // WriteFile counts in a DWORD, so a text is written in pieces of at most 1 GiB: 2.5 GiB
        // takes three calls.
        const DWORD chunk = DWORD(std::min<std::size_t>(text.size() - at, 1u << 30));
        DWORD put = 0;
        written = WriteFile(file, text.data() + at, chunk, &put, nullptr) && put == chunk;
        at += put;
    }
    // CloseHandle stands first so that the handle is closed after a failed write too; its own
    // failure also counts as one.
    return CloseHandle(file) && written;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
    std::string why;
    return WriteWholeFile(path, text, why);
}

std::FILE* CreateFileToWrite(const std::string& path, std::string& why) {
    const HANDLE file = OpenOnDisk(path, true, why);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Ownership moves outward: on success the descriptor owns the handle, and later the stream
    // owns the descriptor. Each failure path therefore closes just the outermost owner, as closing
    // the handle as well would close it twice.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_WRONLY);
    if (descriptor < 0) {
        CloseHandle(file);
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "wb");
    if (!stream) _close(descriptor);
    return stream;
}

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return,
// whatever the locale.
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
            // The loop's own increment passes the mark's third byte.
            i += 2;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            const char* const hex = "0123456789abcdef";
            // The high four bits come first: 0x1b gives 1 and 11, shown as \x1b.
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

std::string ModulePath(void* module) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n;
    // A result equal to the buffer's size means the path was cut off, so the buffer doubles until
    // it fits. On failure n is 0, which ends the loop and leaves an empty path.
    while ((n = GetModuleFileNameW(static_cast<HMODULE>(module), &path[0], DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    return Utf8Text(path);
}

std::string ModuleFolder(void* module) {
    const std::string path = ModulePath(module);
    const auto slash = path.find_last_of("\\/");
    // A path without a separator, the empty one of a failed lookup included, gives the current
    // folder.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace simhost
