#include "forms/PictureFit.h"

namespace {

// Products of a box side and a picture side can pass the int range.
int Scaled(long long a, long long b, long long c) { return static_cast<int>(a * b / c); }

// A one-to-one copy of the picture's part (sx, sy, w, h) to (x, y): only
// the part that lies inside the picture is copied, at its own place.
std::vector<PictureBlit> CroppedCopy(PictureCopy copy, int x, int y, int w, int h, int sx, int sy, Size picture)
{
    const Rect src = Rect{sx, sy, sx + w, sy + h}.Intersect({0, 0, picture.cx, picture.cy});
    if (src.IsEmpty())
        return {};
    const Rect dst{x + src.left - sx, y + src.top - sy, x + src.right - sx, y + src.bottom - sy};
    return {{copy, dst, src}};
}

std::vector<PictureBlit> FitBlits(int fitMode, bool transparent, bool hasAlpha, const Rect& box, Size picture)
{
    const int w = box.Width(), h = box.Height(), W = picture.cx, H = picture.cy;
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0)
        return {};
    const PictureCopy one = transparent ? PictureCopy::Keyed : PictureCopy::Copy;
    const PictureCopy scaled = transparent ? PictureCopy::Keyed : hasAlpha ? PictureCopy::Alpha : PictureCopy::Stretch;
    const Rect whole{0, 0, W, H};
    switch (fitMode) {
    case 0: return CroppedCopy(one, box.left, box.top, w, h, 0, 0, picture);
    case 1: return CroppedCopy(one, box.left, box.top, w, h, (W - w) / 2, (H - h) / 2, picture);
    case 2: return {{scaled, box, whole}};
    case 3: {
        const int srcH = Scaled(h, W, w);
        if (srcH <= H)
            return {{scaled, box, {0, (H - srcH) / 2, W, (H - srcH) / 2 + srcH}}};
        const int dstH = Scaled(w, H, W), top = box.top + (h - dstH) / 2;
        return {{scaled, {box.left, top, box.right, top + dstH}, whole}};
    }
    case 4: {
        const int srcW = Scaled(w, H, h);
        if (srcW <= W)
            return {{scaled, box, {(W - srcW) / 2, 0, (W - srcW) / 2 + srcW, H}}};
        const int dstW = Scaled(h, W, H), left = box.left + (w - dstW) / 2;
        return {{scaled, {left, box.top, left + dstW, box.bottom}, whole}};
    }
    default: return {};
    }
}

}  // namespace

std::vector<PictureBlit> FitPicture(int fitMode, bool transparent, bool hasAlpha, const Rect& box, Size picture)
{
    // A very thin box or picture can round a side to nothing.
    std::vector<PictureBlit> blits = FitBlits(fitMode, transparent, hasAlpha, box, picture);
    std::erase_if(blits, [](const PictureBlit& b) { return b.dst.IsEmpty() || b.src.IsEmpty(); });
    return blits;
}
