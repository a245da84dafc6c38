#pragma once

// Text as scene files and session scripts read it, and as messages show it;
// whole files, and paths in UTF-8 as every name of a file is held.

#include <cstddef>
#include <cstdio>
#include <string>

namespace simhost {

// The whole of a file as it is, or false when it cannot be read. Only a file
// on disk is read: a device's name (AUX, NUL, CON, PRN, COM1-9, LPT1-9,
// CONIN$, CONOUT$, with any extension, in any folder), a \\.\ or \\?\ path, a
// name that is no UTF-8, a pipe or a character device is refused before a
// byte is read, and `why` says so after the file's name ("names the device
// AUX, not a file"); it is left empty when the file simply could not be
// opened or read.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& why);
bool ReadWholeFile(const std::string& path, std::string& text);
// text as the whole of the file, made or written over; false when it cannot
// be, with `why` as for reading.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& why);
bool WriteWholeFile(const std::string& path, const std::string& text);
// A file made or emptied for writing, refused as WriteWholeFile refuses; the
// caller closes it. None, with `why` as for reading, when it cannot be made.
std::FILE* CreateFileToWrite(const std::string& path, std::string& why);

// Why no file may be opened by this name (a device's name, a device path,
// or no UTF-8), said after the name; "" when it may name a file.
std::string WhyNoFileName(const std::string& path);

// A path as Windows takes it, read as UTF-8; empty when it is no UTF-8.
std::wstring WidePath(const std::string& path);
// What Windows gives (a command line, a full path) as UTF-8.
std::string Utf8Text(const std::wstring& wide);
// A path made whole from the current folder, with its separators as
// Windows writes them; the path as it is when it cannot be.
std::string FullPath(const std::string& path);
// Whether the path names a folder.
bool IsFolder(const std::string& path);
// The program's own file (or, given a module's handle as a void*, that
// module's), in UTF-8, and the folder it is in.
std::string ModulePath(void* module = nullptr);
std::string ModuleFolder(void* module = nullptr);
// A text as a report line shows it (a file's name, a control's text read
// back from Windows): as EscapeControls shows it, and each byte that is no
// part of well-formed UTF-8 as "\xe8", so that a report stays UTF-8.
std::string ShownText(const std::string& text);
bool IsUtf8(const std::string& text);  // well-formed, with no overlong forms or surrogates

// What scene files and session scripts read alike. Every ASCII space (space,
// tab, CR, LF, vertical tab, form feed) is blank.
bool IsBlank(char c);
// Where a text's first line starts: past the UTF-8 byte-order mark that
// Windows editors write, if there is one.
std::size_t TextStart(const std::string& text);
// A text as a one-line message shows it: its control characters and NUL as
// escapes ("\n", "\t", "\r", "\x1b", "\x00") and a byte-order mark as
// "\ufeff", the rest as it is, so that a terminal neither cuts, splits, obeys
// nor hides it.
std::string EscapeControls(const std::string& text);

// A text with its line breaks and quotes escaped, in double quotes.
std::string QuotedText(const std::string& text);

}  // namespace simhost
