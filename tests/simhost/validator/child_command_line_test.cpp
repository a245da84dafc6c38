// The command line the validator gives each child, read back by Windows'
// own CommandLineToArgvW: every argument comes back as it was, one for one.

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "child_command_line.h"

namespace {

using simhost::ChildCommandLine;

// Converts in two calls: the first only measures, the second fills a string of that size. The
// length is passed explicitly, so n counts no terminator; empty text gives 0 and an empty string.
std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &wide[0], n);
    return wide;
}

std::string Utf8(const wchar_t* wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // With -1 as the length, n counts the terminating zero: "abc" gives 4, so the string holds 3.
    // A failed call gives 0, hence the guard against a size of -1.
    std::string utf8(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], n, nullptr, nullptr);
    return utf8;
}

// What CommandLineToArgvW makes of the line, program first.
std::vector<std::string> ReadBack(const std::string& line) {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(Wide(line).c_str(), &count);
    std::vector<std::string> read;
    // A failed parse leaves words null, and the empty list returned then fails the comparison.
    for (int i = 0; words && i < count; ++i) read.push_back(Utf8(words[i]));
    // One block holds both the pointers and their text, so it is freed once, and only after every
    // word has been copied.
    LocalFree(words);
    return read;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
};

TEST(ChildCommandLine, CommandLineToArgvWReadsBackEveryArgumentAsItWas) {
    // The space in the path matters: unquoted, the program would end at "C:\Program".
    const std::string program = "C:\\Program Files\\oculahost\\oculahost.exe";
    const std::vector<Case> cases = {
        {"plain words", {"--validate-check", "load", "--level", "5"}},
        {"a folder with a trailing backslash", {"--plugins", "plugins\\"}},
        {"two trailing backslashes", {"--plugins", "plugins\\\\", "--level", "1"}},
        {"a folder with spaces and a trailing backslash", {"--plugins", "C:\\Program Files\\plug-ins\\", "x"}},
        {"a share's root", {"\\\\server\\share\\"}},
        {"backslashes alone", {"\\", "\\\\", "\\\\\\"}},
        {"backslashes not before a quote", {"a\\b\\\\c\\\\\\d"}},
        {"an empty argument among others", {"", "--utility", "", "x"}},
        {"a quote alone", {"\""}},
        {"quotes inside", {"say \"hi\" twice"}},
        {"a backslash before a quote", {"a\\\"b", "\\\""}},
        {"backslashes before a quote and at the end", {"\\\\\"\\\\"}},
        {"what the old quoting split in two", {"a\\\" \"b"}},
        {"tabs and spaces", {"\ta b\t", " ", "\t"}},
        {"UTF-8 text", {"sc\xC3\xA8ne-\xE4\xB8\xAD", "\xE4\xB8\xAD\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = ChildCommandLine(program, c.arguments);
        // The program is expected as word 0. Comparing whole lists also catches an argument that
        // was split, merged or dropped.
        std::vector<std::string> expected = {program};
        expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(expected, ReadBack(line)) << "line: " << line;
    }
}

TEST(QuotedArgument, DoublesOnlyTheBackslashesBeforeAQuote) {
    const struct {
        std::string argument, quoted;
    } cases[] = {
        {"", "\"\""},
        {"plugins", "\"plugins\""},
        {"plugins\\", "\"plugins\\\\\""},
        {"a\\b", "\"a\\b\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.quoted, simhost::QuotedArgument(c.argument)) << c.argument;
}

}  // namespace
