// An off-screen picture of 32-bit pixels: the target of off-screen drawing
// (CMemoDC, clipboard and print images), the source of blits, and pictures
// loaded from files. Copies share pixels until one of them is drawn on.
#pragma once

#include <memory>
#include <string>

#include "platform/DeviceContext.h"

struct ImageData;

class Image {
public:
    Image();
    // A picture of w x h pixels filled with white; an alpha channel makes
    // it keep transparency for AlphaBlend.
    Image(int w, int h, bool withAlpha = false);
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);

    // Loads any picture format the imaging library reads from a regular file
    // (symbolic links followed; a pipe, device or folder is refused without
    // being opened); false leaves the image null.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;

    bool IsNull() const;
    int Width() const;
    int Height() const;
    // True for a loaded picture with an alpha channel (drawn by AlphaBlend).
    bool HasAlphaChannel() const;
    COLORREF GetPixel(int x, int y) const;
    void Fill(COLORREF c);

    // A device context that draws into this image. The image must outlive it.
    // As a printer's, it says it is printing (a page image of a test printer).
    std::unique_ptr<DeviceContext> CreateDC(bool asPrinter = false);

    ImageData* Data() const { return d.get(); }

private:
    std::shared_ptr<ImageData> d;
};
