/*
 * Loads a picture box's settings from its form record and draws it: the edge first, then the
 * picture copied into the box by the blits FitPicture returns. LoadImage reads the picture when
 * the box is drawn and keeps it. SetFilePath empties it, so the next draw reads the new file.
 */
#include "forms/Bitmap.h"

#include "forms/CxDialog.h"
#include "forms/CxWinDraw.h"
#include "forms/PathHelpers.h"
#include "forms/PictureFit.h"
#include "forms/PictureLookup.h"

bool CxBitmap::Load(const FormWord* record)
{
    FormRecordReader reader(record);
    if (!LoadBoxHead(reader, FormObjectType::Bitmap))
        return false;
    borderStyle = reader.ReadWord();
    fitMode = reader.ReadWord();
    // Values above 15 turn white-key transparency on, and the low four bits give the stretch mode:
    // 18 gives transparent and mode 2.
    const int stretchCode = reader.ReadWord();
    transparent = stretchCode > 15 ? 1 : 0;
    stretchMode = stretchCode & 15;
    ReadRecordString(fileName, reader);
    // A record that ends before this word reads as no data-folder flag.
    dataFolder = reader.HasMore() ? reader.ReadWord() : 0;
    return FinishLoad(reader);
}

bool CxBitmap::Draw(DeviceContext* dc, const FormTransform* transform)
{
    if (!visible)
        return true;
    if (!CanDraw(dc, transform))
        return false;
    const Rect box = PixelBox(*transform);
    // Kept so that an erasing redraw clears what this draw left.
    lastPixelBox = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    DrawBorderStyle(*dc, box, borderStyle);
    // The edge is drawn before the picture is read, so a picture that cannot be read still leaves
    // the edge while Draw returns false.
    if (!LoadImage())
        return false;
    if (box.Width() > 0 && box.Height() > 0)
        DrawImage(*dc, box);
    return true;
}

std::string CxBitmap::PicturePath() const
{
    // Sources are tried in order: the explicit path, the data folder, the host's form folder, then
    // the manager's form folder. When none applies the path is empty, which LoadImage treats as a
    // failed read.
    if (!explicitPath.empty())
        return explicitPath;
    if (dataFolder)
        return FindPictureFile(GetDataFolder(), PictureFileName(fileName));
    if (host)
        return FindPictureFile(GetFolderPart(host->formPath), PictureFileName(fileName));
    if (manager)
        return FindPictureFile(GetFolderPart(manager->formPath), PictureFileName(fileName));
    return {};
}

bool CxBitmap::LoadImage()
{
    if (!picture.IsNull())
        return true;
    const std::string path = PicturePath();
    return !path.empty() && picture.Load(path);
}

void CxBitmap::DrawImage(DeviceContext& dc, const Rect& pixelBox)
{
    static constexpr StretchMode modes[] = {StretchMode::ColorOnColor, StretchMode::Halftone,
                                            StretchMode::BlackOnWhite, StretchMode::WhiteOnBlack};
    const Rect inner = pixelBox.Deflated(2);
    if (inner.IsEmpty())
        return;
    // Modes outside 0..3 leave the context's own mode in place, and there is then nothing to put
    // back afterwards.
    const bool setMode = stretchMode >= 0 && stretchMode < 4;
    const StretchMode oldMode = setMode ? dc.SetStretchBltMode(modes[stretchMode]) : StretchMode::BlackOnWhite;
    const Size size{picture.Width(), picture.Height()};
    for (const PictureBlit& b : FitPicture(fitMode, transparent != 0, picture.HasAlphaChannel(), inner, size)) {
        switch (b.copy) {
        case PictureCopy::Copy:
            dc.BitBlt(b.dst.left, b.dst.top, b.dst.Width(), b.dst.Height(), picture, b.src.left, b.src.top);
            break;
        case PictureCopy::Stretch: dc.StretchBlt(b.dst, picture, b.src); break;
        case PictureCopy::Alpha: dc.AlphaBlend(b.dst, picture, b.src); break;
        case PictureCopy::Keyed: dc.TransparentBlt(b.dst, picture, b.src, 0xFFFFFF); break;
        }
    }
    if (setMode)
        dc.SetStretchBltMode(oldMode);
}

void CxBitmap::SetFilePath(const char* path)
{
    explicitPath = path ? path : "";
    picture = Image();
}
