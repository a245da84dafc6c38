// The resources of the built plug-in, read back from oculaport.dlu: the two
// dialog templates, the bitmaps with their masks, and the pick cursor.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "resource.h"

namespace {

// The built library, loaded once for every test of this file.
class PluginResources : public ::testing::Test {
protected:
    // The path is relative, so the tests have to run from the directory that holds "plugins".
    static void SetUpTestSuite() { module = LoadLibraryA("plugins\\oculaport.dlu"); }
    static void TearDownTestSuite() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }
    // A fatal failure here skips the test body, so the tests can use the module without checking
    // it again.
    void SetUp() override { ASSERT_NE(nullptr, module) << "error " << GetLastError(); }

    // The raw bytes of one resource; empty when there is none.
    static std::vector<std::uint8_t> Resource(int id, LPCSTR type) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module, found);
        auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
        // Locked resource bytes belong to the module and are not freed by the caller. The copy
        // gives the tests a buffer with a known end.
        return {bytes, bytes + SizeofResource(module, found)};
    }

    // Static because the suite's set-up and tear-down are static and share it with every test.
    static HMODULE module;
};
HMODULE PluginResources::module = nullptr;

// Dialog templates ------------------------------------------------------------

// A reader of the variable-length fields of a DLGTEMPLATEEX.
struct TemplateReader {
    // The read position. Each read moves it by the field's full size even when the bytes are not
    // there, and then yields 0, so ParseDialog needs no check after every field.
    const std::uint8_t* at;
    const std::uint8_t* end;

    bool Ok(size_t n) const { return at + n <= end; }
    std::uint16_t Word() {
        std::uint16_t v = 0;
        if (Ok(2)) memcpy(&v, at, 2);
        at += 2;
        return v;
    }
    std::uint32_t Dword() {
        std::uint32_t v = 0;
        if (Ok(4)) memcpy(&v, at, 4);
        at += 4;
        return v;
    }
    std::uint8_t Byte() { return Ok(1) ? *at++ : (at++, 0); }
    std::string Text() {
        std::string s;
        // Ends at the zero word, which a read past the end also gives, so text without a
        // terminator stops as well. Each 16-bit character is cut to its low byte, which keeps
        // plain ASCII whole.
        for (std::uint16_t c = Word(); c != 0 && at <= end; c = Word()) s += static_cast<char>(c);
        return s;
    }
    // A name or an ordinal: an ordinal reads as "#n"; none as "".
    std::string NameOrOrdinal() {
        if (!Ok(2)) return {};
        std::uint16_t first;
        // Looks at the word without moving on, because unless it is the 0xFFFF mark it is already
        // the first character of the text, or its terminator. The words 0xFFFF, 0x0080 read as
        // "#128".
        memcpy(&first, at, 2);
        if (first == 0xFFFF) {
            at += 2;
            return "#" + std::to_string(Word());
        }
        return Text();
    }
    // Alignment counts from the start of the template, not from the address in memory: offset 30
    // moves to 32, and offset 32 stays.
    void AlignDword(const std::uint8_t* base) {
        while ((at - base) % 4 != 0) ++at;
    }
};

struct DialogControl {
    int id;
    // The caption of a control that shows a resource is that resource's number, such as "#141".
    std::string className, caption;
    int x, y, cx, cy;
    DWORD style, exStyle;
};

struct DialogTemplate {
    // False when the bytes are not an extended template; all other fields then keep their
    // defaults.
    bool extended = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, windowClass, caption;
    int pointSize = 0, weight = 0, italic = 0, charset = 0;
    std::string typeface;
    std::vector<DialogControl> controls;
};

// The predefined classes appear in a template as ordinals.
std::string ClassName(const std::string& nameOrOrdinal) {
    if (nameOrOrdinal == "#128") return "Button";
    if (nameOrOrdinal == "#130") return "Static";
    return nameOrOrdinal;
}

// The fields have no tags and are known just by their place, so the reads below must stay in the
// stored order and none may be dropped, even where the value is not kept. An empty resource gives
// version 0 and so a template that is not extended.
DialogTemplate ParseDialog(const std::vector<std::uint8_t>& bytes) {
    DialogTemplate t;
    TemplateReader r{bytes.data(), bytes.data() + bytes.size()};
    std::uint16_t version = r.Word(), signature = r.Word();
    t.extended = version == 1 && signature == 0xFFFF;
    if (!t.extended) return t;
    r.Dword();  // help id
    t.exStyle = r.Dword();
    t.style = r.Dword();
    int count = r.Word();
    // Coordinates are signed 16-bit values: the word 0xFFFF must read as -1, not 65535.
    t.x = static_cast<std::int16_t>(r.Word());
    t.y = static_cast<std::int16_t>(r.Word());
    t.cx = static_cast<std::int16_t>(r.Word());
    t.cy = static_cast<std::int16_t>(r.Word());
    t.menu = r.NameOrOrdinal();
    t.windowClass = r.NameOrOrdinal();
    t.caption = r.Text();
    // The font fields are present just when the style says so. Reading them without it would
    // swallow the start of the first control.
    if (t.style & (DS_SETFONT | DS_FIXEDSYS)) {
        t.pointSize = r.Word();
        t.weight = r.Word();
        t.italic = r.Byte();
        t.charset = r.Byte();
        t.typeface = r.Text();
    }
    // 24 bytes is the fixed part of a control: three double words, four words of position and
    // size, and a double word for the id. A template cut short yields fewer controls, which
    // ExpectControls then reports.
    for (int i = 0; i < count && r.Ok(24); ++i) {
        // Names and captions vary in length, and every control starts on a double word, so padding
        // is skipped before each one; the last needs none after it.
        r.AlignDword(bytes.data());
        DialogControl c;
        r.Dword();  // help id
        c.exStyle = r.Dword();
        c.style = r.Dword();
        c.x = static_cast<std::int16_t>(r.Word());
        c.y = static_cast<std::int16_t>(r.Word());
        c.cx = static_cast<std::int16_t>(r.Word());
        c.cy = static_cast<std::int16_t>(r.Word());
        // Ids take 32 bits in this format, so 0xFFFFFFFF comes out as the -1 used in the tables.
        c.id = static_cast<std::int32_t>(r.Dword());
        c.className = ClassName(r.NameOrOrdinal());
        c.caption = r.NameOrOrdinal();
        // The word gives the length in bytes of data that is stepped over; without this the next
        // control would be read from the wrong place.
        r.at += r.Word();  // creation data
        t.controls.push_back(c);
    }
    return t;
}

// A control as the template should hold it; a caption of none is checked on its own.
struct ExpectedControl {
    int id;
    const char* className;
    // Null means the caption is not compared, while "" demands an empty one.
    const char* caption;
    int x, y, cx, cy;
    DWORD style, exStyle;
};

// The style constants are complete values. ExpectControls compares for equality, so an extra bit
// fails just as a lost one does.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr DWORD PushButton = Child | BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD LeftText = Child | SS_LEFT | WS_GROUP;
constexpr DWORD CentredText = Child | SS_CENTER | WS_GROUP;
constexpr DWORD GroupBox = Child | BS_GROUPBOX;
constexpr DWORD TabStop = Child | WS_TABSTOP;

// The order of the rows is part of the check, since a dialog creates its controls, and tabs
// through them, in template order. Captions must match to the character, including the space that
// ends "distance : ".
const ExpectedControl panelControls[] = {
    {1001, "Button", "Close", 30, 181, 47, 13, PushButton, 0},
    {-1, "Static", "distance : ", 11, 141, 34, 8, LeftText, 0},
    {1035, "CustEdit", "", 46, 141, 42, 10, TabStop, 0},
    {1036, "SpinnerControl", "", 89, 141, 7, 10, Child, 0},
    {1002, "Static", "Static", 14, 73, 78, 8, CentredText, 0},
    {1204, "CustButton", "New Camera Position", 11, 153, 46, 20, TabStop, 0},
    {1037, "CustEdit", "", 61, 164, 29, 10, TabStop, 0},
    {1038, "SpinnerControl", "", 92, 164, 7, 10, Child, 0},
    {-1, "Static", "Size :", 61, 153, 18, 8, LeftText, 0},
    {-1, "Button", "Selected object", 5, 63, 98, 21, GroupBox, 0},
    {1005, "Button", "T", 12, 96, 13, 13, PushButton, 0},
    {1006, "Button", "F", 26, 96, 13, 13, PushButton, 0},
    {1007, "Button", "L", 40, 96, 13, 13, PushButton, 0},
    {1008, "Button", "B", 82, 96, 13, 13, PushButton, 0},
    {1009, "Button", "K", 68, 96, 13, 13, PushButton, 0},
    {1010, "Button", "R", 54, 96, 13, 13, PushButton, 0},
    {-1, "Button", "Object Views", 5, 86, 98, 42, GroupBox, 0},
    {-1, "Button", "Camera Oculaport", 5, 131, 98, 47, GroupBox, 0},
    {1152, "CustButton", "A", 86, 45, 15, 14, TabStop, 0},
    {-1, "Static", "Oculaport", 6, 48, 61, 8, CentredText, 0},
    {-1, "Button", "", 4, 40, 99, 21, GroupBox, 0},
    {1016, "Button", "Align object to View", 12, 111, 83, 12, PushButton, 0},
    {1153, "CustButton", "A", 69, 45, 15, 14, TabStop, 0},
    {1017, "Static", "#141", 3, 3, 101, 39, Child | SS_BITMAP | SS_NOTIFY, WS_EX_CLIENTEDGE},
};

// The second row leaves its caption open because the test of the about text reads it from
// controls[1]; the two places must agree on that position.
const ExpectedControl aboutControls[] = {
    {-1, "Button", "", 4, 0, 217, 59, GroupBox, 0},
    {-1, "Static", nullptr, 110, 7, 109, 49, LeftText, 0},
    {1057, "Static", "#138", 7, 7, 97, 49, Child | SS_BITMAP, WS_EX_CLIENTEDGE},
};

// Window class names are case-blind, and the resource compiler stores the
// names of the host's classes in capitals.
bool SameClass(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// Taking the table by reference lets the compiler supply its length, so a row added to a table is
// counted without further change.
template <size_t N>
void ExpectControls(const DialogTemplate& dialog, const ExpectedControl (&expected)[N]) {
    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(N, dialog.controls.size());
    for (size_t i = 0; i < N; ++i) {
        const ExpectedControl& want = expected[i];
        const DialogControl& got = dialog.controls[i];
        // Many controls share the id -1, so the position, counted from 1, is what tells them apart
        // in a failure.
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " id " + std::to_string(want.id));
        EXPECT_EQ(want.id, got.id);
        EXPECT_TRUE(SameClass(want.className, got.className)) << got.className;
        if (want.caption) {
            EXPECT_EQ(want.caption, got.caption);
        }
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);
        EXPECT_EQ(want.cx, got.cx);
        EXPECT_EQ(want.cy, got.cy);
        EXPECT_EQ(want.style, got.style) << std::hex << got.style;
        EXPECT_EQ(want.exStyle, got.exStyle) << std::hex << got.exStyle;
    }
}

TEST_F(PluginResources, PanelTemplateHasItsFrameFontAndControlsInOrder) {
    DialogTemplate panel = ParseDialog(Resource(IDD_PANEL, RT_DIALOG));
    // Also catches a dialog that is not there at all: Resource then returns no bytes and the
    // template reads as not extended.
    ASSERT_TRUE(panel.extended);
    // The style macros are signed constants; the cast gives both sides of the comparison the same
    // type.
    EXPECT_EQ(DWORD(WS_CHILD | WS_VISIBLE | DS_SETFONT), panel.style) << std::hex << panel.style;
    EXPECT_EQ(0u, panel.exStyle);
    EXPECT_EQ(108, panel.cx);
    EXPECT_EQ(198, panel.cy);
    EXPECT_EQ("", panel.caption);
    EXPECT_EQ("", panel.menu);
    EXPECT_EQ(8, panel.pointSize);
    EXPECT_EQ("MS Sans Serif", panel.typeface);
    EXPECT_EQ(ANSI_CHARSET, panel.charset);
    ExpectControls(panel, panelControls);
}

TEST_F(PluginResources, AboutTemplateHasItsCaptionShellFontAndControls) {
    DialogTemplate about = ParseDialog(Resource(IDD_ABOUT, RT_DIALOG));
    ASSERT_TRUE(about.extended);
    // DS_SETFONT and DS_FIXEDSYS together make the shell font style, which goes with the "MS Shell
    // Dlg" typeface checked below.
    EXPECT_EQ(DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS),
              about.style)
        << std::hex << about.style;
    EXPECT_EQ("About Oculaport", about.caption);
    EXPECT_EQ(225, about.cx);
    EXPECT_EQ(63, about.cy);
    EXPECT_EQ(8, about.pointSize);
    EXPECT_EQ(FW_NORMAL, about.weight);
    EXPECT_EQ(0, about.italic);
    EXPECT_EQ(DEFAULT_CHARSET, about.charset);
    EXPECT_EQ("MS Shell Dlg", about.typeface);
    ExpectControls(about, aboutControls);
}

TEST_F(PluginResources, AboutTextIsSixLinesWithNameVersionAndDateFirst) {
    DialogTemplate about = ParseDialog(Resource(IDD_ABOUT, RT_DIALOG));
    // Must come before controls[1] is touched.
    ASSERT_EQ(3u, about.controls.size());
    // Starts with one empty line, so five line breaks give the six lines expected, and two breaks
    // in a row give the empty third line.
    std::vector<std::string> lines(1);
    for (char c : about.controls[1].caption) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    ASSERT_EQ(6u, lines.size()) << about.controls[1].caption;
    EXPECT_EQ("Oculaport 1.0", lines[0]);
    EXPECT_EQ("February 6, 2009", lines[1]);
    EXPECT_EQ("", lines[2]);
    for (size_t i = 3; i < 6; ++i) EXPECT_FALSE(lines[i].empty()) << "credit line " << i;
}

// Bitmaps -----------------------------------------------------------------------

// One bitmap resource: its header, palette and pixels.
struct Dib {
    // Zeroed, so a resource that could not be read has width and height 0.
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> palette;
    std::vector<std::uint8_t> bits;

    int Width() const { return header.biWidth; }
    int Height() const { return header.biHeight; }
    // The colour at (x, y), y from the top, as 0xRRGGBB.
    std::uint32_t At(int x, int y) const {
        // Rows are padded to four bytes. A width of 35 at 8 bits is 280 bits, which rounds up to 9
        // double words or 36 bytes.
        int stride = ((Width() * header.biBitCount + 31) / 32) * 4;
        // Rows are stored from the bottom up, so y = 0 is the last row in the buffer.
        const std::uint8_t* row = bits.data() + static_cast<size_t>(Height() - 1 - y) * stride;
        // True-colour pixels are stored as blue, green, red.
        if (header.biBitCount == 24) return row[x * 3 + 2] << 16 | row[x * 3 + 1] << 8 | row[x * 3];
        // Any other depth is taken as 1 bit, with the leftmost pixel in the highest bit: x = 10 is
        // bit 5 of byte 1.
        int index = header.biBitCount == 8 ? row[x] : (row[x / 8] >> (7 - x % 8)) & 1;
        // Uses at() so that an index beyond the palette throws instead of reading other memory.
        const RGBQUAD& q = palette.at(index);
        return q.rgbRed << 16 | q.rgbGreen << 8 | q.rgbBlue;
    }
};

Dib ParseDib(const std::vector<std::uint8_t>& bytes) {
    Dib dib;
    // Too few bytes for a header give an empty Dib, which the callers' size checks turn into a
    // failure.
    if (bytes.size() < sizeof(BITMAPINFOHEADER)) return dib;
    memcpy(&dib.header, bytes.data(), sizeof dib.header);
    // A count of 0 in the header means a full palette: 256 entries at 8 bits, 2 at 1 bit. Deeper
    // images are read as having none.
    size_t colours = dib.header.biBitCount <= 8
                         ? (dib.header.biClrUsed ? dib.header.biClrUsed : 1u << dib.header.biBitCount)
                         : 0;
    // The header states its own length, which need not be that of the structure copied above.
    const std::uint8_t* table = bytes.data() + dib.header.biSize;
    dib.palette.resize(colours);
    memcpy(dib.palette.data(), table, colours * sizeof(RGBQUAD));
    dib.bits.assign(table + colours * sizeof(RGBQUAD), bytes.data() + bytes.size());
    return dib;
}

struct BitmapCase {
    int id;
    int width, height, bitsPerPixel;
};

// The pick mask has 8 bits and the other two masks have 1, so reading masks goes through both
// palette branches of Dib::At.
const BitmapCase bitmapCases[] = {
    {IDB_PICK, 35, 18, 8},  {IDB_PICK_MASK, 35, 18, 8}, {IDB_ABOUT, 16, 16, 8},
    {IDB_ABOUT_MASK, 16, 16, 1}, {IDB_HELP, 16, 16, 8},  {IDB_HELP_MASK, 16, 16, 1},
    {IDB_LOGO, 142, 76, 24}, {IDB_BANNER, 150, 60, 24},
};

TEST_F(PluginResources, EveryBitmapHasItsSizeAndDepth) {
    for (const BitmapCase& c : bitmapCases) {
        SCOPED_TRACE("bitmap " + std::to_string(c.id));
        Dib dib = ParseDib(Resource(c.id, RT_BITMAP));
        EXPECT_EQ(c.width, dib.Width());
        EXPECT_EQ(c.height, dib.Height()) << "stored bottom-up, as LoadBitmap expects";
        EXPECT_EQ(c.bitsPerPixel, dib.header.biBitCount);
        EXPECT_EQ(DWORD(BI_RGB), dib.header.biCompression);
        // At least the padded rows must be there; for the 142 by 76 logo that is 428 * 76 = 32528
        // bytes. More is allowed.
        EXPECT_GE(dib.bits.size(), size_t(((c.width * c.bitsPerPixel + 31) / 32) * 4 * c.height));

        // A second reading, by the system itself, so that the result does not rest on ParseDib
        // alone.
        HBITMAP loaded = LoadBitmapA(module, MAKEINTRESOURCEA(c.id));
        ASSERT_NE(nullptr, loaded);
        BITMAP info{};
        GetObjectA(loaded, sizeof info, &info);
        EXPECT_EQ(c.width, info.bmWidth);
        EXPECT_EQ(c.height, info.bmHeight);
        // LoadBitmapA hands over a bitmap that its caller must delete.
        DeleteObject(loaded);
    }
}

bool IsBlack(std::uint32_t colour) { return colour == 0; }
bool IsWhite(std::uint32_t colour) { return colour == 0xFFFFFF; }
int Red(std::uint32_t c) { return c >> 16 & 0xFF; }
int Green(std::uint32_t c) { return c >> 8 & 0xFF; }
int Blue(std::uint32_t c) { return c & 0xFF; }

struct MaskCase {
    int picture, mask;
};

// An image list draws the picture through its mask: where the mask is white the
// picture must be black, or it would show through.
TEST_F(PluginResources, EveryMaskIsBlackExactlyWhereItsPictureIsDrawn) {
    for (const MaskCase& c : {MaskCase{IDB_PICK, IDB_PICK_MASK}, MaskCase{IDB_ABOUT, IDB_ABOUT_MASK},
                              MaskCase{IDB_HELP, IDB_HELP_MASK}}) {
        SCOPED_TRACE("picture " + std::to_string(c.picture) + ", mask " + std::to_string(c.mask));
        Dib picture = ParseDib(Resource(c.picture, RT_BITMAP));
        Dib mask = ParseDib(Resource(c.mask, RT_BITMAP));
        // Fatal, since the loops use the picture's size to address the mask as well. If both were
        // unreadable the sizes would match at 0 by 0, and the count of drawn pixels below would
        // fail instead.
        ASSERT_EQ(picture.Width(), mask.Width());
        ASSERT_EQ(picture.Height(), mask.Height());
        int drawn = 0, wrong = 0;
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                std::uint32_t m = mask.At(x, y);
                bool pictureDrawn = !IsBlack(picture.At(x, y));
                // Wrong in two ways: a mask pixel that is neither black nor white, which an 8-bit
                // mask could hold, or one that is black where the picture is not drawn, or the
                // reverse.
                if (!(IsBlack(m) || IsWhite(m)) || IsBlack(m) != pictureDrawn) ++wrong;
                drawn += pictureDrawn;
            }
        }
        EXPECT_EQ(0, wrong);
        EXPECT_GT(drawn, 10) << "the picture shows something";
        // For the 16 by 16 pictures the limits allow 11 to 127 drawn pixels, for the 35 by 18 one
        // 11 to 314.
        EXPECT_LT(drawn, picture.Width() * picture.Height() / 2) << "and leaves most of it clear";
    }
}

// The colours the panel's pictures are known by.
TEST_F(PluginResources, ButtonPicturesCarryTheirColours) {
    // Black is the clear background, as in the mask test, so what is left is the drawing itself.
    auto drawnPixels = [&](int id) {
        Dib dib = ParseDib(Resource(id, RT_BITMAP));
        std::vector<std::uint32_t> drawn;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x)
                if (!IsBlack(dib.At(x, y))) drawn.push_back(dib.At(x, y));
        return drawn;
    };
    // Every drawn pixel must pass, and strictly, so a grey one fails. That there are such pixels
    // at all is held by the mask test, which wants more than ten.
    for (std::uint32_t c : drawnPixels(IDB_ABOUT))
        EXPECT_TRUE(Green(c) > Red(c) && Green(c) > Blue(c)) << "exclamation mark is green: " << std::hex << c;
    for (std::uint32_t c : drawnPixels(IDB_HELP))
        EXPECT_TRUE(Blue(c) > Red(c) && Blue(c) > Green(c)) << "question mark is blue: " << std::hex << c;

    int grey = 0, blue = 0, red = 0;
    for (std::uint32_t c : drawnPixels(IDB_PICK)) {
        // Each comparison adds 1 when true. A pixel counts as blue or red when that channel is
        // over twice each of the others, as in 0xC01010, where 192 > 32. One pixel of each sort is
        // enough.
        grey += Red(c) == Green(c) && Green(c) == Blue(c);
        blue += Blue(c) > 2 * Red(c) && Blue(c) > 2 * Green(c);
        red += Red(c) > 2 * Green(c) && Red(c) > 2 * Blue(c);
    }
    EXPECT_GT(grey, 0) << "cameras";
    EXPECT_GT(blue, 0) << "lines of sight";
    EXPECT_GT(red, 0) << "the point they meet at";
}

// The pick cursor -------------------------------------------------------------

using Pixel = std::pair<int, int>;

// The midpoint circle: the reticle's circles, worked out independently of the
// resource's generator.
std::set<Pixel> MidpointCircle(int cx, int cy, int radius) {
    // A set, because the mirrored points coincide where x is 0 or equals y.
    std::set<Pixel> pixels;
    // The sign of this value tells whether the midpoint between the two candidate pixels lies
    // inside the circle. With radius 8 it starts at -7 and the walk gives (0,8), (1,8), (2,8),
    // (3,7), (4,7), (5,6).
    int x = 0, y = radius, decision = 1 - radius;
    // Just one eighth of the circle is walked; swapping x and y and flipping both signs gives the
    // rest.
    while (x <= y) {
        for (Pixel p : {Pixel{x, y}, Pixel{y, x}})
            for (int sx : {1, -1})
                for (int sy : {1, -1}) pixels.insert({cx + sx * p.first, cy + sy * p.second});
        if (decision < 0) {
            decision += 2 * x + 3;
        } else {
            // The midpoint is on or outside the circle, so y steps in by one. The update uses the
            // old x and y and must come before both change.
            decision += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return pixels;
}

std::set<Pixel> ExpectedReticle() {
    std::set<Pixel> black = MidpointCircle(15, 15, 15);
    std::set<Pixel> inner = MidpointCircle(15, 15, 8);
    black.insert(inner.begin(), inner.end());
    // The drawing spans 0 to 30 around 15, which leaves column 31 and row 31 of the 32 by 32 image
    // clear.
    for (int i = 0; i <= 30; ++i) {
        if (i >= 13 && i <= 17) continue;  // two clear pixels each side of the centre
        black.insert({i, 15});
        black.insert({15, i});
    }
    // The loop skipped the centre along with its gap, so the single dot is put back here.
    black.insert({15, 15});
    return black;
}

// The cursor's directory entry and image: hot spot, then a 1-bit DIB of
// double height, the colour bits above the AND mask.
struct CursorImage {
    // No real hot spot is -1, so a cursor that could not be read fails the comparison with 15.
    int hotX = -1, hotY = -1;
    int groupWidth = 0, groupHeight = 0, groupBits = 0;
    Dib dib;
    // Black: colour 0, mask 0. Clear: colour 0, mask 1. Anything else is wrong.
    enum Kind { Black, Clear, Other };
    Kind At(int x, int y) const {
        // 32 pixels of one bit fill exactly four bytes, so this holds just for a cursor 32 wide.
        // There is no check of the buffer's length here; the test of all pixels asserts 64 rows of
        // 4 bytes first.
        int rowBytes = 4;
        int half = dib.Height() / 2;
        auto bit = [&](int row) { return (dib.bits[row * rowBytes + x / 8] >> (7 - x % 8)) & 1; };
        int andBit = bit(2 * half - 1 - y);  // rows run bottom-up; the mask is the upper half
        // For y = 0 in a 64-row image the mask bit comes from row 63 and the colour bit from row
        // 31.
        int xorBit = bit(half - 1 - y);
        // A set colour bit would draw white or invert the screen, depending on the mask, and the
        // reticle has neither.
        if (xorBit == 0) return andBit ? Clear : Black;
        return Other;
    }
};

// Follows the same two steps as the system: the group resource names an image by id, and the image
// holds the hot spot and pixels. On any failure it returns early with the defaults for what was
// not reached.
CursorImage ReadCursor(HMODULE module) {
    CursorImage c;
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(IDC_PICK_CURSOR), RT_GROUP_CURSOR);
    if (!group) return c;
    auto* dir = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, group)));
    std::uint16_t type, count;
    memcpy(&type, dir + 2, 2);
    memcpy(&count, dir + 4, 2);
    // Type 2 marks a cursor, where 1 would be an icon. With a single image there is no choice of
    // size to make.
    if (type != 2 || count != 1) return c;
    const std::uint8_t* entry = dir + 6;
    std::uint16_t w, h, bits, id;
    // Within the entry, width is at 0, height at 2, bit count at 6 and image id at 12. The fields
    // are copied out with memcpy because they are packed and need not be aligned.
    memcpy(&w, entry, 2);
    memcpy(&h, entry + 2, 2);
    memcpy(&bits, entry + 6, 2);
    memcpy(&id, entry + 12, 2);
    c.groupWidth = w;
    c.groupHeight = h;
    c.groupBits = bits;
    HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), RT_CURSOR);
    if (!image) return c;
    auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, image)));
    DWORD size = SizeofResource(module, image);
    // A cursor image starts with two words for the hot spot, ahead of the bitmap header. These
    // four bytes must be left out of what ParseDib gets.
    std::uint16_t hot[2];
    memcpy(hot, bytes, 4);
    c.hotX = hot[0];
    c.hotY = hot[1];
    c.dib = ParseDib({bytes + 4, bytes + size});
    return c;
}

TEST_F(PluginResources, CursorIsAMonochrome32By32ImageWithItsHotSpotAtTheCentre) {
    CursorImage cursor = ReadCursor(module);
    EXPECT_EQ(15, cursor.hotX);
    EXPECT_EQ(15, cursor.hotY);
    EXPECT_EQ(32, cursor.groupWidth);
    // Twice the visible height, because the colour bits and the mask are stacked in one image.
    EXPECT_EQ(64, cursor.groupHeight);
    EXPECT_EQ(1, cursor.groupBits);
    EXPECT_EQ(32, cursor.dib.Width());
    EXPECT_EQ(64, cursor.dib.Height());
    EXPECT_EQ(1, cursor.dib.header.biBitCount);

    // And as the system loads it for the pick mode.
    HCURSOR loaded = LoadCursorA(module, MAKEINTRESOURCEA(IDC_PICK_CURSOR));
    ASSERT_NE(nullptr, loaded);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(loaded, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(15u, info.xHotspot);
    EXPECT_EQ(15u, info.yHotspot);
    // For a monochrome cursor the system gives no colour bitmap; both halves are in hbmMask, hence
    // its height of 64 below.
    EXPECT_EQ(nullptr, info.hbmColor) << "monochrome";
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(32, mask.bmWidth);
    EXPECT_EQ(64, mask.bmHeight);
    // GetIconInfo makes copies of the bitmaps, which the caller has to delete.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
}

TEST_F(PluginResources, CursorPixelsAreTheReticleAndNothingElse) {
    CursorImage cursor = ReadCursor(module);
    ASSERT_EQ(32, cursor.dib.Width());
    ASSERT_EQ(64, cursor.dib.Height());
    // 64 rows of 4 bytes, all that CursorImage::At can address for these sizes.
    ASSERT_GE(cursor.dib.bits.size(), 64u * 4);
    std::set<Pixel> expected = ExpectedReticle();
    // The first string draws the whole cursor as text and the second lists the wrong pixels; both
    // are built in full so that one failure shows the shape and not just a count.
    std::string picture, wrong;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            CursorImage::Kind kind = cursor.At(x, y);
            bool wantBlack = expected.count({x, y}) != 0;
            picture += kind == CursorImage::Black ? '#' : kind == CursorImage::Clear ? '.' : '?';
            // A pixel of kind Other is wrong whatever is expected there, and shows as '?' in the
            // drawing.
            if (kind != (wantBlack ? CursorImage::Black : CursorImage::Clear))
                wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
        picture += '\n';
    }
    EXPECT_EQ("", wrong) << picture;
}

// Key pixels, told by hand from the reticle's description.
TEST_F(PluginResources, CursorKeyPixels) {
    struct KeyPixel {
        int x, y;
        bool black;
        const char* what;
    };
    // These points don't come from MidpointCircle, so they also guard against an error in it. For
    // example, the outer circle starts (0,15), (1,15), (2,15), (3,15), (4,14): mirrored to the
    // left about 15 this makes (0,12) the top of the leftmost run and puts (1,11) next to it.
    const KeyPixel keys[] = {
        {15, 15, true, "hot spot"},
        {14, 15, false, "gap left of the centre"},   {13, 15, false, "gap left of the centre"},
        {16, 15, false, "gap right of the centre"},  {17, 15, false, "gap right of the centre"},
        {15, 14, false, "gap above the centre"},     {15, 13, false, "gap above the centre"},
        {15, 16, false, "gap below the centre"},     {15, 17, false, "gap below the centre"},
        {12, 15, true, "end of the left hair"},      {18, 15, true, "end of the right hair"},
        {15, 12, true, "end of the upper hair"},     {15, 18, true, "end of the lower hair"},
        {0, 15, true, "outer circle, left"},         {30, 15, true, "outer circle, right"},
        {15, 0, true, "outer circle, top"},          {15, 30, true, "outer circle, bottom"},
        {7, 15, true, "inner circle, left"},         {23, 15, true, "inner circle, right"},
        {15, 7, true, "inner circle, top"},          {15, 23, true, "inner circle, bottom"},
        {5, 4, true, "outer circle, upper left"},    {4, 5, true, "outer circle, upper left"},
        {4, 4, false, "outside the outer circle"},   {25, 26, true, "outer circle, lower right"},
        {9, 10, true, "inner circle, upper left"},   {10, 9, true, "inner circle, upper left"},
        {9, 9, false, "inside the inner circle's corner"},
        {0, 12, true, "top of the outer circle's leftmost run"},
        {0, 11, false, "above the outer circle's leftmost run"},
        {1, 11, true, "outer circle, left side"},    {31, 15, false, "column 31"},
        {15, 31, false, "row 31"},                   {31, 31, false, "corner"},
        {0, 0, false, "corner"},
    };
    CursorImage cursor = ReadCursor(module);
    // The height sets where CursorImage::At splits the mask from the colour bits, so it has to be
    // right before any pixel is read.
    ASSERT_EQ(64, cursor.dib.Height());
    for (const KeyPixel& k : keys)
        EXPECT_EQ(k.black ? CursorImage::Black : CursorImage::Clear, cursor.At(k.x, k.y))
            << k.what << " at (" << k.x << "," << k.y << ")";
}

}  // namespace
