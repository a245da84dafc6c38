#pragma once

// Text as scene files and session scripts read it, and as messages show it.

#include <cstddef>
#include <string>

namespace simhost {

// The whole of a file as it is, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
// text as the whole of the file, made or written over; false when it cannot be.
bool WriteWholeFile(const std::string& path, const std::string& text);

// A path as Windows takes it: read as UTF-8, as scripts and scene files are
// written, unless it is no well-formed UTF-8 (a path of the ANSI code page,
// from the command line); then as the ANSI code page has it.
std::wstring WidePath(const std::string& path);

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
