// Files read and written only where a file on disk is: device names and
// device paths refused by name, what opens and is no file on disk refused
// unread, and names held and shown in UTF-8.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "text.h"

using simhost::WhyNoFileName;

namespace {

struct Name {
    const char* path;
    const char* why;  // "" when it may name a file
};

// GoogleTest finds this overload by the type's namespace and uses it to name a failing row by its
// path; without it the row would show as raw bytes.
void PrintTo(const Name& name, std::ostream* out) { *out << name.path; }

class FileNames : public ::testing::TestWithParam<Name> {};

// One equality covers both outcomes: an empty `why` means that the path was accepted, anything
// else is the full reason for refusing it.
TEST_P(FileNames, AreRefusedOnlyWhenWindowsWouldReachADevice) {
    EXPECT_EQ(GetParam().why, WhyNoFileName(GetParam().path));
}

// Adjacent literals are joined at compile time, so `name` has to be a string literal itself.
// DEVICE("AUX") gives "names the device AUX, not a file". Rows spell the device in capitals,
// because the answer does so even for "aux.txt".
#define DEVICE(name) "names the device " name ", not a file"
#define DEVICE_PATH "is a device path, not a file"

INSTANTIATE_TEST_SUITE_P(
    DevicesInAnyCaseFolderOrExtension, FileNames,
    ::testing::Values(
        Name{"AUX", DEVICE("AUX")}, Name{"aux.txt", DEVICE("AUX")}, Name{"Aux.scene.png", DEVICE("AUX")},
        Name{"NUL", DEVICE("NUL")}, Name{"nul.png", DEVICE("NUL")}, Name{"CON", DEVICE("CON")},
        Name{"prn.session", DEVICE("PRN")}, Name{"COM1", DEVICE("COM1")}, Name{"com9.scene", DEVICE("COM9")},
        Name{"LPT1", DEVICE("LPT1")}, Name{"lpt9.png", DEVICE("LPT9")}, Name{"CONIN$", DEVICE("CONIN$")},
        Name{"conout$.txt", DEVICE("CONOUT$")},
        // The superscript digits Windows reads as port numbers.
        Name{"COM\xC2\xB9", DEVICE("COM\xC2\xB9")}, Name{"lpt\xC2\xB2.png", DEVICE("LPT\xC2\xB2")},
        Name{"com\xC2\xB3.scene", DEVICE("COM\xC2\xB3")},
        // In a folder, after a drive, with the dots, spaces and colon Windows drops.
        Name{"C:\\work\\scenes\\aux.scene", DEVICE("AUX")}, Name{"sub/dir/NUL.png", DEVICE("NUL")},
        Name{"C:nul", DEVICE("NUL")}, Name{"AUX.", DEVICE("AUX")}, Name{"aux...  ", DEVICE("AUX")},
        Name{"nul .txt", DEVICE("NUL")}, Name{"COM1:", DEVICE("COM1")}, Name{"prn:stream", DEVICE("PRN")},
        // On a share too, where Windows itself would look for a file.
        Name{"\\\\server\\share\\aux.scene.txt", DEVICE("AUX")},
        // The device namespaces, with either separator.
        Name{"\\\\.\\COM1", DEVICE_PATH}, Name{"\\\\.\\pipe\\name", DEVICE_PATH}, Name{"//./nul", DEVICE_PATH},
        Name{"\\\\?\\C:\\work\\a.scene", DEVICE_PATH}, Name{"\\\\?\\GLOBALROOT\\Device\\Null", DEVICE_PATH},
        Name{"\\??\\C:\\a.scene", DEVICE_PATH}, Name{"\\\\.", DEVICE_PATH}));

// A device name counts only as the whole last part of the path, up to its first dot. So "COM10"
// has a digit too many, "a.aux" has it as an extension, "aux\scene.scene" as a folder, and "nul\"
// ends in an empty part. The bytes C2 B4 are the character right after superscript three, which is
// no port number.
INSTANTIATE_TEST_SUITE_P(
    NamesThatOnlyLookLikeDevices, FileNames,
    ::testing::Values(Name{"auxiliary.scene", ""}, Name{"con_1.png", ""}, Name{"COM10", ""}, Name{"COM0", ""},
                      Name{"LPT10.png", ""}, Name{"nul1", ""}, Name{"xnul.png", ""}, Name{"console.session", ""},
                      Name{"CONIN", ""}, Name{"CONOUT$x", ""}, Name{"com\xC2\xB4", ""}, Name{"aux\\scene.scene", ""},
                      Name{"nul\\", ""}, Name{" aux", ""}, Name{".aux", ""}, Name{"a.aux", ""},
                      Name{"\\\\server\\share\\x", ""},
                      Name{"sc\xC3\xA8ne-\xE4\xB8\xAD.scene", ""}));

// Four ways to be malformed: a lead byte with no continuation after it, an overlong form of the
// slash (C0 AF), an encoded surrogate (ED A0 80), and a three-byte character cut after two.
INSTANTIATE_TEST_SUITE_P(
    NamesThatAreNoUtf8, FileNames,
    ::testing::Values(Name{"sc\xE8ne.scene", "is not a UTF-8 name, as a file's name must be"},
                      Name{"\xC0\xAF.scene", "is not a UTF-8 name, as a file's name must be"},
                      Name{"\xED\xA0\x80.scene", "is not a UTF-8 name, as a file's name must be"},
                      Name{"cut\xE4\xB8", "is not a UTF-8 name, as a file's name must be"}));

// The null device as Wine's Z: drive shows it: a character device under a
// name that is no device's.
const char* const CharacterDevice = "Z:\\dev\\null";

// The path passes the check by name, so the refusal has to come from what was opened. `why` is
// emptied before each further call, or the message left by the last one could pass for the next.
TEST(FilesOnDisk, ADeviceThatOpensIsNeitherReadNorWritten) {
    std::string text = "as it was", why;
    EXPECT_FALSE(simhost::ReadWholeFile(CharacterDevice, text, why));
    EXPECT_EQ("is not a file on disk (a device or a pipe)", why);
    EXPECT_EQ("as it was", text);
    why.clear();
    EXPECT_FALSE(simhost::WriteWholeFile(CharacterDevice, "lost", why));
    EXPECT_EQ("is not a file on disk (a device or a pipe)", why);
    why.clear();
    std::FILE* file = simhost::CreateFileToWrite(CharacterDevice, why);
    EXPECT_EQ(nullptr, file);
    if (file) std::fclose(file);
    EXPECT_EQ("is not a file on disk (a device or a pipe)", why);
}

// The answer names the device, where a path that merely fails to open leaves `why` empty, as the
// next test shows. That difference tells that the name was checked first.
TEST(FilesOnDisk, ADeviceNameIsRefusedBeforeAnythingOpens) {
    std::string text = "as it was", why;
    EXPECT_FALSE(simhost::ReadWholeFile("work\\NUL.scene", text, why));
    EXPECT_EQ(DEVICE("NUL"), why);
    EXPECT_EQ("as it was", text);
    why.clear();
    EXPECT_FALSE(simhost::WriteWholeFile("nul.png", "lost", why));
    EXPECT_EQ(DEVICE("NUL"), why);
    why.clear();
    EXPECT_EQ(nullptr, simhost::CreateFileToWrite("AUX.session", why));
    EXPECT_EQ(DEVICE("AUX"), why);
}

TEST(FilesOnDisk, AFileThatCannotOpenSaysNothingOfItsOwn) {
    // `why` starts out filled to show that a failed open empties it, rather than leaving an older
    // reason for the caller to report.
    std::string text, why = "left over";
    EXPECT_FALSE(simhost::ReadWholeFile("no such folder\\none.scene", text, why));
    EXPECT_EQ("", why) << "the caller says that it cannot be read";
}

TEST(FilesOnDisk, ARegularFileIsWrittenAndReadWholeUnderItsUtf8Name) {
    const std::string name = "text_test-sc\xC3\xA8ne-\xE4\xB8\xAD.txt";
    std::string content(200000, 'x');
    // A zero byte at the start and 0xFF at the end catch a length taken from a terminator and
    // bytes changed by a text conversion.
    content[0] = '\0';
    content.back() = '\xff';
    std::string why;
    ASSERT_TRUE(simhost::WriteWholeFile(name, content, why)) << why;
    std::string read;
    EXPECT_TRUE(simhost::ReadWholeFile(name, read, why)) << why;
    EXPECT_EQ(content, read);
    // The file still holds 200000 bytes here. Reading back just "line\n" shows that they were cut
    // off, not written over in place. The stream must be closed before that, as its text may still
    // sit in the buffer.
    std::FILE* file = simhost::CreateFileToWrite(name, why);
    ASSERT_NE(nullptr, file) << why;
    std::fputs("line\n", file);
    std::fclose(file);
    EXPECT_TRUE(simhost::ReadWholeFile(name, read));
    EXPECT_EQ("line\n", read) << "made anew, then written";
    // Deleting by the wide name succeeds only if the file on disk bears that very name, and it
    // also cleans up after the test.
    EXPECT_TRUE(DeleteFileW(L"text_test-sc\u00e8ne-\u4e2d.txt")) << "the file's name is the UTF-8 one";
}

TEST(PathText, IsUtf8BothWays) {
    EXPECT_EQ(L"sc\u00e8ne-\u4e2d", simhost::WidePath("sc\xC3\xA8ne-\xE4\xB8\xAD"));
    EXPECT_EQ("sc\xC3\xA8ne-\xE4\xB8\xAD", simhost::Utf8Text(L"sc\u00e8ne-\u4e2d"));
    // One stray byte makes the whole result empty; the good part of the name is not kept.
    EXPECT_EQ(L"", simhost::WidePath("sc\xE8ne")) << "no code page is guessed";
}

TEST(PathText, ShowsEachStrayByteAsItsValue) {
    EXPECT_EQ("sc\\xe8ne\\t.scene", simhost::ShownText("sc\xE8ne\t.scene"));
    EXPECT_EQ("sc\xC3\xA8ne-\xE4\xB8\xAD", simhost::ShownText("sc\xC3\xA8ne-\xE4\xB8\xAD"));
    // A character cut short is shown byte by byte, each with its own escape, and the dot after it
    // stays as it is.
    EXPECT_EQ("\\xe4\\xb8.", simhost::ShownText("\xE4\xB8."));
}

TEST(PathText, FullPathsAreUtf8WithWindowsSeparators) {
    const std::string full = simhost::FullPath("sub/sc\xC3\xA8ne.scene");
    EXPECT_EQ(":\\", full.substr(1, 2)) << full;
    // 17 is the length in bytes of the expected end: 5 for "\sub\", 6 for the stem, whose accented
    // letter takes two, and 6 for ".scene".
    EXPECT_EQ("\\sub\\sc\xC3\xA8ne.scene", full.substr(full.size() - 17)) << full;
}

}  // namespace
