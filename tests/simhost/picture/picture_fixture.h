// What the tests of the pictures share: saved pictures read back through the
// imaging component's PNG decoder, the colours found in them, and the host
// with the plug-in on the default scene, its two camera views and its pick.

#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "host.h"
#include "owners.h"
#include "png_file.h"
#include "render.h"

using Microsoft::WRL::ComPtr;
using simhost::SimNode;


constexpr int PickButton = 1204;
constexpr int ViewWidth = 400, ViewHeight = 300;

struct Image {
    int width = 0, height = 0;
    std::vector<BYTE> bgr;  // 3 bytes a pixel, rows packed
    COLORREF At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
        const BYTE* p = &bgr[(std::size_t(y) * width + x) * 3];
        return RGB(p[2], p[1], p[0]);
    }
};

// The PNG as the imaging component decodes it, in 24-bit BGR.
inline bool ReadPng(const std::string& path, Image& image) {
    const std::wstring wide(path.begin(), path.end());
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))))
        return false;
    if (FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  &decoder)))
        return false;
    GUID container{};
    if (FAILED(decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatPng))
        return false;
    if (FAILED(decoder->GetFrame(0, &frame))) return false;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame.Get(), &converted))) return false;
    UINT w = 0, h = 0;
    converted->GetSize(&w, &h);
    image.width = int(w);
    image.height = int(h);
    image.bgr.assign(std::size_t(w) * h * 3, 0);
    return SUCCEEDED(converted->CopyPixels(nullptr, w * 3, UINT(image.bgr.size()), image.bgr.data()));
}

inline long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return long(data.nFileSizeLow);
}

// Where a viewport's top left lies in a saved picture.
inline POINT ViewOrigin(int index) {
    return {(index % 2) * ViewWidth, simhost::PictureTitleHeight + (index / 2) * ViewHeight};
}

inline bool ColourWithin(const Image& image, int x, int y, int reach, COLORREF colour) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (image.At(x + dx, y + dy) == colour) return true;
    return false;
}

// The square of pixels within `reach` of a view's pixel, in the picture.
inline RECT Around(POINT view, ScreenPoint pixel, int reach) {
    return {view.x + pixel.x - reach, view.y + pixel.y - reach, view.x + pixel.x + reach + 1,
            view.y + pixel.y + reach + 1};
}

inline int CountColour(const Image& image, RECT area, COLORREF colour) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) count += image.At(x, y) == colour;
    return count;
}

// The pixels of area whose colour lies outside the span from one colour to
// another, channel by channel (letters smoothed onto their backing stay within it).
inline int CountOutside(const Image& image, RECT area, COLORREF from, COLORREF to) {
    auto within = [](int c, int a, int b) { return c >= std::min(a, b) - 2 && c <= std::max(a, b) + 2; };
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = image.At(x, y);
            count += !(within(GetRValue(c), GetRValue(from), GetRValue(to)) &&
                       within(GetGValue(c), GetGValue(from), GetGValue(to)) &&
                       within(GetBValue(c), GetBValue(from), GetBValue(to)));
        }
    return count;
}

// One viewport as the window draws it, read back.
inline Image DrawnView(simhost::Host& host, int index) {
    const simhost::SimViewWindow& window = host.ViewportAt(index).Window();
    support::Canvas canvas(window.Width(), window.Height());
    Image image;
    if (!canvas.bits) return image;
    simhost::DrawViewport(canvas.dc(), host, index, {0, 0});
    GdiFlush();
    image.width = canvas.width;
    image.height = canvas.height;
    for (int i = 0; i < image.width * image.height; ++i) {
        const std::uint32_t p = canvas.bits[i];
        image.bgr.insert(image.bgr.end(), {BYTE(p & 0xFF), BYTE((p >> 8) & 0xFF), BYTE((p >> 16) & 0xFF)});
    }
    return image;
}

// A click's mark at a view's pixel: the arms of its cross and a pixel of its
// ring in each quarter, all in its colour. A line through the pixel, as a
// line of sight drawn in another view, covers at most two of each.
inline bool MarkedAt(const Image& view, double x, double y, COLORREF colour) {
    const int cx = int(std::lround(x)), cy = int(std::lround(y));
    for (const POINT arm : {POINT{8, 0}, POINT{-8, 0}, POINT{0, 8}, POINT{0, -8}})
        if (view.At(cx + arm.x, cy + arm.y) != colour) return false;
    for (const POINT quarter : {POINT{1, 1}, POINT{1, -1}, POINT{-1, 1}, POINT{-1, -1}}) {
        bool ring = false;
        for (int a = 3; a <= 4; ++a)
            for (int b = 3; b <= 4; ++b) ring = ring || view.At(cx + quarter.x * a, cy + quarter.y * b) == colour;
        if (!ring) return false;
    }
    return true;
}

// How far apart two colours stand in lightness: the ratio of their relative
// luminances (sRGB), each plus 0.05, from 1 (alike) to 21 (black on white).
inline double Luminance(COLORREF c) {
    const auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(GetRValue(c)) + 0.7152 * linear(GetGValue(c)) + 0.0722 * linear(GetBValue(c));
}

inline double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        host.LoadPlugins("plugins");
        host.UseDefaultScene();
        ASSERT_TRUE(host.OpenUtility("Oculaport"));
        ASSERT_TRUE(host.ViewportAt(1).LookThrough(host.GetScene().Find("Camera01")));
        ASSERT_TRUE(host.ViewportAt(2).LookThrough(host.GetScene().Find("Camera02")));
    }
    void TearDown() override { CoUninitialize(); }

    ScreenPoint PixelOf(int view, const Point3& world) {
        ScreenPoint pixel{};
        float depth = 0;
        EXPECT_TRUE(host.ViewportAt(view).Project(world, host.GetScene().Time(), pixel, depth));
        return pixel;
    }
    // The plug-in's pick: a click in each camera view.
    void Pick(const Point3& inFirst, const Point3& inSecond) {
        ASSERT_TRUE(host.PressControl(PickButton));
        ASSERT_TRUE(host.ClickViewport(1, PixelOf(1, inFirst)));
        ASSERT_TRUE(host.ClickViewport(2, PixelOf(2, inSecond)));
    }
    // Samples a line of sight from its eye to `end` where the top view shows
    // it; true when nine in ten of them carry its colour, give or take a pixel.
    void ExpectLineInTopView(const Image& image, const simhost::Line3d& line, const simhost::V3d& end,
                             COLORREF colour) {
        const POINT top = ViewOrigin(0);
        int inView = 0, found = 0;
        std::string missing;
        for (int step = 1; step <= 40; ++step) {
            const simhost::V3d p = line.origin + (end - line.origin) * (step / 40.0);
            float x, y, depth;
            if (!host.ViewportAt(0).Project(Point3(float(p.x), float(p.y), float(p.z)), 0, x, y, depth)) continue;
            ++inView;
            const int px = top.x + int(x + 0.5f), py = top.y + int(y + 0.5f);
            if (ColourWithin(image, px, py, 1, colour)) ++found;
            else missing += " (" + std::to_string(px) + ", " + std::to_string(py) + ")";
        }
        EXPECT_GT(inView, 10);
        EXPECT_GE(found * 10, inView * 9) << "not drawn at" << missing;
    }
    Image Save(const std::string& name, const std::string& title) {
        std::remove(name.c_str());
        std::string error;
        EXPECT_TRUE(simhost::SavePicture(host, name, title, error)) << error;
        Image image;
        EXPECT_TRUE(ReadPng(name, image)) << name << " does not read back as a PNG";
        return image;
    }

    simhost::Host host;
};


// Nodes of a scene as the host makes them, placed at `at`.
inline SimNode* AddNode(simhost::Host& host, SuperClassCode superClass, ClassKey key, const std::string& name,
                 const Point3& at, std::initializer_list<float> params) {
    simhost::SimObject* object = host.GetScene().MakeObject(superClass, key);
    int index = 0;
    for (float value : params) object->Params().Put(index++, 0, value);
    SimNode* node = host.GetScene().MakeNode(object, name);
    node->Transform().Set(0, TranslationMatrix(at));
    return node;
}

// The distance from a pixel to the nearest pixel of a box.
inline float DistanceToBox(ScreenPoint p, const RECT& box) {
    const float dx = float(std::max({box.left - p.x, 0L, p.x - (box.right - 1)}));
    const float dy = float(std::max({box.top - p.y, 0L, p.y - (box.bottom - 1)}));
    return std::hypot(dx, dy);
}
