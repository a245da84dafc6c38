#include "png_file.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>

#include "text.h"

namespace simhost {

namespace {

using Microsoft::WRL::ComPtr;

// COM for this thread while a picture is written. A thread that has COM
// already, in another apartment, can use it as it is.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        // Every successful start needs its own CoUninitialize, even S_FALSE, which means COM was
        // already running in this mode. RPC_E_CHANGED_MODE is a failure code and added no
        // reference, so it must not be balanced.
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

std::string Failure(const char* step, HRESULT hr) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s failed (0x%08lX)", step, static_cast<unsigned long>(hr));
    return buffer;
}

}  // namespace

bool HasPngExtension(const std::string& path) {
    // More than four characters are required, so a bare ".png" is refused.
    return path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".png") == 0;
}

bool WritePngFile(const std::string& path, const void* bgrRows, int width, int height, int stride,
                  std::string& error) {
    const std::string shown = ShownText(path);
    ComApartment com;
    if (!com.Usable()) {
        error = shown + ": cannot write the picture: COM cannot start";
        return false;
    }
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory));
    if (FAILED(hr)) {
        error = shown + ": cannot write the picture: " + Failure("making the imaging factory", hr);
        return false;
    }
    // Encoded in memory, then written as every file is: only to a file on disk.
    ComPtr<IStream> stream;
    hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    const auto failed = [&](const char* step, HRESULT result) {
        error = shown + ": cannot write the picture: " + Failure(step, result);
        return false;
    };
    if (FAILED(hr)) return failed("making a stream in memory", hr);
    ComPtr<IWICBitmapEncoder> encoder;
    hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder);
    if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache);
    if (FAILED(hr)) return failed("making the PNG encoder", hr);
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    hr = encoder->CreateNewFrame(&frame, &options);
    if (SUCCEEDED(hr)) hr = frame->Initialize(options.Get());
    if (SUCCEEDED(hr)) hr = frame->SetSize(width, height);
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
    if (FAILED(hr)) return failed("making the frame", hr);

    auto* bits = static_cast<BYTE*>(const_cast<void*>(bgrRows));
    const UINT size = static_cast<UINT>(stride) * static_cast<UINT>(height);
    if (IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        hr = frame->WritePixels(height, stride, size, bits);
    } else {
        // The encoder offered another format: WIC converts to it.
        ComPtr<IWICBitmap> bitmap;
        ComPtr<IWICBitmapSource> converted;
        hr = factory->CreateBitmapFromMemory(width, height, GUID_WICPixelFormat24bppBGR, stride, size, bits, &bitmap);
        if (SUCCEEDED(hr)) hr = WICConvertBitmapSource(format, bitmap.Get(), &converted);
        if (SUCCEEDED(hr)) hr = frame->WriteSource(converted.Get(), nullptr);
    }
    if (FAILED(hr)) return failed("writing the pixels", hr);
    hr = frame->Commit();
    if (SUCCEEDED(hr)) hr = encoder->Commit();
    if (FAILED(hr)) return failed("finishing the file", hr);

    STATSTG stat{};
    HGLOBAL memory = nullptr;
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr)) hr = GetHGlobalFromStream(stream.Get(), &memory);
    const void* encoded = SUCCEEDED(hr) ? GlobalLock(memory) : nullptr;
    if (!encoded) return failed("reading the stream in memory", FAILED(hr) ? hr : E_OUTOFMEMORY);
    const std::string png(static_cast<const char*>(encoded), std::size_t(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    std::string why;
    if (WriteWholeFile(path, png, why)) return true;
    error = shown + ": " + (why.empty() ? "cannot write the picture" : why);
    return false;
}

}  // namespace simhost
