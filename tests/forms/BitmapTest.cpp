// Pictures in forms: the record, where a picture goes by fit mode, how its
// file is found, and a few pixels of real drawing on an off-screen image.
// Every picture is written by the tests into a temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FormControlTestSupport.h"
#include "forms/Bitmap.h"
#include "forms/CxDialog.h"
#include "forms/CxWinDraw.h"
#include "forms/PathHelpers.h"
#include "forms/PictureFit.h"
#include "forms/PictureLookup.h"
#include "platform/Image.h"
#include "tests/PipeReadGuard.h"

namespace fs = std::filesystem;

namespace {

// Builds a bitmap form record: the corners, then the border, fit and stretch-code words, then the
// name text. The data-folder word is appended only for dataFolder 0 or above. The default -1
// therefore gives a record that ends at the name, which the load test reads as data folder 0.
std::vector<FormWord> BitmapRecord(Rect corners, int border, int fit, int stretchCode, const std::string& name,
                                   int dataFolder = -1)
{
    RecordBuilder record(FormObjectType::Bitmap, 0, corners);
    record.Words({border, fit, stretchCode}).Text(name);
    if (dataFolder >= 0)
        record.Words({dataFolder});
    return record.Finish();
}

// A w x h picture: its left half red, its right half blue, with a white
// square of 4 x 4 pixels at the top-left corner.
Image TestPicture(int w, int h, bool alpha = false)
{
    Image picture(w, h, alpha);
    auto dc = picture.CreateDC();
    dc->FillSolidRect({0, 0, w / 2, h}, 0x0000FF);
    dc->FillSolidRect({w / 2, 0, w, h}, 0xFF0000);
    dc->FillSolidRect({0, 0, 4, 4}, 0xFFFFFF);
    return picture;
}

class TempFolder {
public:
    TempFolder()
    {
        // The process id in the name keeps concurrent test processes apart, and remove_all first
        // clears anything left by an earlier run that had the same id.
        path = fs::temp_directory_path() / ("quor_pictures_" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // This also runs when an ASSERT ends a test early, so the written pictures never outlive the
    // test.
    ~TempFolder() { fs::remove_all(path); }
    // Ends in a slash because callers append file names straight to it, and FindPictureFile takes
    // its folder in this form.
    std::string Folder() const { return path.string() + "/"; }
    // One byte is enough, since the lookup tests only need files with these names, not readable
    // pictures.
    void Touch(const std::string& name) const { std::ofstream(path / name) << "x"; }

    fs::path path;
};

// A file in the program's data folder, removed when the object goes, and the
// folder with it when this object made it.
class DataFolderFile {
public:
    // Members initialise in declaration order (folder, madeFolder, path), so the folder exists
    // before path is formed. create_directories returns true only when it created something, and
    // that value decides whether the destructor removes the folder.
    explicit DataFolderFile(const std::string& name)
        : folder(GetDataFolder()), madeFolder(fs::create_directories(folder)), path(folder / name)
    {
    }
    ~DataFolderFile()
    {
        // The error_code overloads keep the destructor from throwing when the file is already gone
        // or the folder is not empty.
        std::error_code ignored;
        fs::remove(path, ignored);
        if (madeFolder)
            fs::remove(folder, ignored);
    }
    // Copying is deleted so that one file is never removed twice.
    DataFolderFile(const DataFolderFile&) = delete;
    DataFolderFile& operator=(const DataFolderFile&) = delete;

    const fs::path folder;
    const bool madeFolder;
    const fs::path path;
};

}  // namespace

TEST(BitmapLoad, StretchCodeFitModeNameAndDataFolderWord)
{
    struct Case {
        const char* name;
        int stretchCode, dataFolderWord;
        int stretchMode, transparent, dataFolder;
    } cases[] = {
        {"halftone keyed", 17, -1, 1, 1, 0},
        {"white on black", 3, -1, 3, 0, 0},
        {"data folder", 0, 1, 0, 0, 1},
        {"data folder off", 31, 0, 15, 1, 0},
    };
    // The table shows how the stretch code splits. 17 loads as mode 1 and keyed, 31 as mode 15 and
    // keyed, and 3 as mode 3 and not keyed. The data-folder flag is 1 only when the trailing word
    // is 1.
    for (const Case& c : cases) {
        CxBitmap bitmap;
        LoadOrFail(bitmap, BitmapRecord({90, 80, 10, 20}, 2, 3, c.stretchCode, "C:\\Pics\\Logo.png", c.dataFolderWord));
        EXPECT_EQ(bitmap.stretchMode, c.stretchMode) << c.name;
        EXPECT_EQ(bitmap.transparent, c.transparent) << c.name;
        EXPECT_EQ(bitmap.dataFolder, c.dataFolder) << c.name;
        EXPECT_EQ(bitmap.fitMode, 3);
        EXPECT_EQ(bitmap.borderStyle, 2);
        EXPECT_EQ(bitmap.fileName, "C:\\Pics\\Logo.png");
        // Corners given as (90, 80, 10, 20) come back ordered, with the smaller coordinates first.
        EXPECT_EQ((std::vector<double>{bitmap.x1, bitmap.y1, bitmap.x2, bitmap.y2}),
                  (std::vector<double>{10, 20, 90, 80}));
        // Load reads no file, so the picture stays null until the first draw.
        EXPECT_TRUE(bitmap.picture.IsNull()) << "read at the first draw";
    }
    // Load must refuse both of these records: one built with the extra builder arguments 0 and 3,
    // and one with no name text.
    auto threePoints = RecordBuilder(FormObjectType::Bitmap, 0, {0, 0, 9, 9}, 0, 3).Words({0, 0, 0}).Text("a").Finish();
    auto noName = RecordBuilder(FormObjectType::Bitmap, 0, {0, 0, 9, 9}).Words({0, 0, 0}).Finish();
    for (const auto* record : {&threePoints, &noName}) {
        CxBitmap other;
        EXPECT_FALSE(other.Load(record->data()));
    }
}

TEST(PictureFit, RectanglesByFitMode)
{
    using P = PictureCopy;
    const Rect box{10, 20, 210, 220};  // 200 x 200
    // Worked numbers for this box: a centred 100 x 50 picture starts at 10 + (200 - 100) / 2 = 60
    // and 20 + (200 - 50) / 2 = 95. A 300 x 400 picture is cropped to its middle, from (300 - 200)
    // / 2 = 50 and (400 - 200) / 2 = 100. Fit width doubles a 100 x 400 picture, so the 200-pixel
    // box shows 100 source rows, 150 to 250. A 1000 x 1 picture would be 0.2 pixels tall and gives
    // no copy.
    struct Case {
        const char* name;
        int fit;
        bool transparent, alpha;
        Size picture;
        std::vector<PictureBlit> blits;
    } cases[] = {
        {"actual size, cropped to the picture", 0, false, false, {100, 50}, {{P::Copy, {10, 20, 110, 70}, {0, 0, 100, 50}}}},
        {"actual size, larger picture", 0, false, false, {300, 400}, {{P::Copy, box, {0, 0, 200, 200}}}},
        {"centred, smaller picture", 1, false, false, {100, 50}, {{P::Copy, {60, 95, 160, 145}, {0, 0, 100, 50}}}},
        {"centred, larger picture", 1, false, false, {300, 400}, {{P::Copy, box, {50, 100, 250, 300}}}},
        {"stretched", 2, false, false, {100, 50}, {{P::Stretch, box, {0, 0, 100, 50}}}},
        {"stretched with alpha", 2, false, true, {100, 50}, {{P::Alpha, box, {0, 0, 100, 50}}}},
        {"fit width, band of a tall picture", 3, false, false, {100, 400}, {{P::Stretch, box, {0, 150, 100, 250}}}},
        {"fit width, wide picture centred", 3, false, false, {100, 50}, {{P::Stretch, {10, 70, 210, 170}, {0, 0, 100, 50}}}},
        {"fit height, band of a wide picture", 4, false, false, {400, 100}, {{P::Stretch, box, {150, 0, 250, 100}}}},
        {"fit height, tall picture centred", 4, false, false, {50, 100}, {{P::Stretch, {60, 20, 160, 220}, {0, 0, 50, 100}}}},
        {"unknown mode", 5, false, false, {100, 50}, {}},
        // Transparent pictures are keyed with the same rectangles.
        {"keyed actual size", 0, true, false, {100, 50}, {{P::Keyed, {10, 20, 110, 70}, {0, 0, 100, 50}}}},
        {"keyed centred", 1, true, false, {300, 400}, {{P::Keyed, box, {50, 100, 250, 300}}}},
        {"keyed fit width", 3, true, true, {100, 50}, {{P::Keyed, {10, 70, 210, 170}, {0, 0, 100, 50}}}},
        // Sides whose products pass the int range.
        {"huge", 3, false, false, {60000, 30000}, {{P::Stretch, {10, 70, 210, 170}, {0, 0, 60000, 30000}}}},
        {"thin picture rounds to nothing", 3, false, false, {1000, 1}, {}},
    };
    // Transparent pictures come out Keyed even with alpha. Alpha appears only for a stretched
    // picture without a key, and an unknown fit mode gives an empty list.
    for (const Case& c : cases)
        EXPECT_EQ(FitPicture(c.fit, c.transparent, c.alpha, box, c.picture), c.blits) << c.name;
}

TEST(PictureLookup, FileNamePartOfRecordNames)
{
    struct Case {
        const char* record;
        const char* file;
    } cases[] = {
        {"Logo.PNG", "Logo.PNG"},
        {"C:\\Pics\\Sub\\Logo.PNG", "Logo.PNG"},
        {"..\\..\\etc\\passwd", "passwd"},
        {"../../x.png", "x.png"},
        {"a/b\\c.bmp", "c.bmp"},
        {"C:\\Pics\\", ""},
        {"", ""},
    };
    // Both slash kinds separate folders, so only the part after the last one stays, and a name
    // ending in a separator gives an empty file name.
    for (const Case& c : cases)
        EXPECT_EQ(PictureFileName(c.record), c.file) << c.record;
}

TEST(PictureLookup, ExactNameFirstThenTheFirstCaseInsensitiveMatch)
{
    TempFolder temp;
    // In byte order these names run PIC.png, Pic.png, pic.PNG, other.png, because capital letters
    // sort before small ones.
    for (const char* name : {"pic.PNG", "Pic.png", "PIC.png", "other.png"})
        temp.Touch(name);
    // A folder whose name looks like a picture, to check that folders are skipped.
    fs::create_directories(temp.path / "folder.png");
    const std::string f = temp.Folder();
    struct Case {
        const char* name;
        std::string found;
    } cases[] = {
        {"pic.PNG", f + "pic.PNG"},
        {"Pic.png", f + "Pic.png"},
        {"PiC.pNg", f + "PIC.png"},  // first in byte order: 'I' before 'i'
        {"OTHER.PNG", f + "other.png"},
        {"FOLDER.PNG", ""},  // folders are no pictures
        {"missing.png", ""},
        {"", ""},
        {"..", ""},
    };
    // An exact name wins even when another case-insensitive match sorts first, as for Pic.png.
    for (const Case& c : cases)
        EXPECT_EQ(FindPictureFile(f, c.name), c.found) << c.name;
    // A folder that does not exist gives an empty result.
    EXPECT_EQ(FindPictureFile(f + "none/", "pic.png"), "");
    EXPECT_EQ(GetDataFolder(), GetProgramFolder() + "DATAF/");
}

TEST(BitmapDraw, FindsItsPictureInTheFormFolderOrTheDataFolder)
{
    TempFolder temp;
    ASSERT_TRUE(TestPicture(40, 20).Save(temp.Folder() + "logo.png"));
    CxDialog form;
    form.formPath = temp.Folder() + "Test.DFE";
    FormTransform t;

    struct Case {
        const char* name;
        std::string record;
        bool withHost;
        bool drawn;
    } cases[] = {
        {"backslash folders, other case", "C:\\Forms\\PICS\\LOGO.PNG", true, true},
        {"exact", "logo.png", true, true},
        {"no host", "logo.png", false, false},
        {"missing", "C:\\Forms\\nothing.png", true, false},
    };
    // The folder part of the record name is dropped and the file name is looked up
    // case-insensitively in the host form's folder, so C:\Forms\PICS\LOGO.PNG finds logo.png.
    // Without a host there is no folder to look in.
    for (const Case& c : cases) {
        CxBitmap bitmap;
        LoadOrFail(bitmap, BitmapRecord({0, 0, 100, 60}, 1, 2, 0, c.record));
        if (c.withHost)
            bitmap.AttachHost(&form, nullptr);
        RecordingDC dc;
        EXPECT_EQ(bitmap.Draw(&dc, &t), c.drawn) << c.name;
        // The edge is drawn either way; the picture only when found.
        EXPECT_EQ(dc.Calls("DrawEdge"), (std::vector<std::string>{"DrawEdge 0,0,100,60 Etched 15"})) << c.name;
        EXPECT_EQ(dc.Calls("StretchBlt").size(), c.drawn ? 1u : 0u) << c.name;
        // The recorded pixel box runs two pixels outside the corners on every side, whether or not
        // the picture was found.
        EXPECT_EQ(bitmap.lastPixelBox, (Rect{-2, -2, 102, 62})) << c.name;
    }

    // Under the second form manager the manager's form folder is looked in.
    CxWinDraw manager;
    manager.formPath = form.formPath;
    CxBitmap managed;
    LoadOrFail(managed, BitmapRecord({0, 0, 100, 60}, 1, 2, 0, "C:\\Forms\\PICS\\LOGO.PNG"));
    // The manager is assigned directly, and this bitmap gets no AttachHost call.
    managed.manager = &manager;
    RecordingDC managedDc;
    EXPECT_TRUE(managed.Draw(&managedDc, &t));
    EXPECT_EQ(managedDc.Calls("StretchBlt").size(), 1u);

    // With the data-folder flag the form's folder plays no part.
    const std::string name = "quor_bitmap_test_" + std::to_string(::getpid()) + ".png";
    CxBitmap fromData;
    RecordingDC dc;
    {
        // The picture file is named with the process id, to keep it apart from other files in the
        // program's data folder. The file, and any folder this object made, are removed at the end
        // of the block. The draw inside the block has already read the picture, and the log is
        // checked afterwards.
        const DataFolderFile data(name);
        ASSERT_TRUE(TestPicture(40, 20).Save(data.path.string()));
        // With the data-folder word set to 1, the leading folders of the name are ignored and only
        // the file name is looked up in the data folder.
        LoadOrFail(fromData, BitmapRecord({0, 0, 100, 60}, 5, 2, 0, "..\\DATAF\\" + name, 1));
        fromData.AttachHost(&form, nullptr);
        EXPECT_TRUE(fromData.Draw(&dc, &t));
    }
    // The whole 40 x 20 source is stretched into the box two pixels inside its corners, 2 to 98 by
    // 2 to 58.
    EXPECT_EQ(dc.Calls("StretchBlt"), (std::vector<std::string>{"StretchBlt 2,2,98,58 0,0,40,20"}));

    // An explicit path wins and replaces the picture read before.
    ASSERT_TRUE(TestPicture(30, 30).Save(temp.Folder() + "square.png"));
    fromData.SetFilePath((temp.Folder() + "square.png").c_str());
    // SetFilePath drops the picture already read, so the next draw reads the new file, which is 30
    // pixels wide.
    EXPECT_TRUE(fromData.picture.IsNull());
    EXPECT_TRUE(fromData.Draw(&dc, &t));
    EXPECT_EQ(fromData.picture.Width(), 30);
}

// A picture path that names a pipe (or a folder) is no picture: the draw
// fails at once, leaving the edge, and never waits for a writer.
TEST(BitmapDraw, APipeOrFolderIsNoPicture)
{
    TempFolder temp;
    const std::string pipe = temp.Folder() + "pipe.png";
    // A FIFO opened for reading blocks until a writer opens it, so a draw that opened it would
    // hang. The folder case goes through the same guard.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directories(temp.path / "folder.png");
    for (const std::string& path : {pipe, temp.Folder() + "folder.png"}) {
        CxBitmap bitmap;
        LoadOrFail(bitmap, BitmapRecord({0, 0, 100, 60}, 0, 2, 0, "p.png"));
        bitmap.SetFilePath(path.c_str());
        RecordingDC dc;
        const GuardedRead read = ReadBesidePipe(pipe, [&] {
            FormTransform t;
            return bitmap.Draw(&dc, &t);
        });
        // GuardedRead reports whether the call waited and what it returned, and both must be false
        // for each path.
        EXPECT_FALSE(read.waited) << path;
        EXPECT_FALSE(read.result) << path;
        // Only the edge is logged, and no stretch mode is set for a picture that could not be
        // read.
        EXPECT_EQ(dc.log, std::vector<std::string>{"DrawEdge 0,0,100,60 Bump 15"}) << path;
        EXPECT_TRUE(bitmap.picture.IsNull()) << path;
    }
}

TEST(BitmapDraw, StretchModeAndSmallBoxes)
{
    TempFolder temp;
    ASSERT_TRUE(TestPicture(40, 20).Save(temp.Folder() + "p.png"));
    struct Case {
        const char* name;
        Rect corners;
        int stretchCode;
        std::vector<std::string> calls;
    } cases[] = {
        {"halftone", {0, 0, 100, 60}, 1, {"DrawEdge 0,0,100,60 Bump 15", "SetStretchBltMode Halftone",
                                          "StretchBlt 2,2,98,58 0,0,40,20", "SetStretchBltMode BlackOnWhite"}},
        {"mode left alone", {0, 0, 100, 60}, 9, {"DrawEdge 0,0,100,60 Bump 15", "StretchBlt 2,2,98,58 0,0,40,20"}},
        {"keyed", {0, 0, 100, 60}, 16, {"DrawEdge 0,0,100,60 Bump 15", "SetStretchBltMode ColorOnColor",
                                        "TransparentBlt 2,2,98,58 0,0,40,20 FFFFFF",
                                        "SetStretchBltMode BlackOnWhite"}},
        {"four pixels wide", {0, 0, 4, 60}, 1, {"DrawEdge 0,0,4,60 Bump 15"}},
    };
    // Stretch code 1 sets halftone before the copy and BlackOnWhite after it, and 9 sets no mode
    // at all. Code 16 keys out 0xFFFFFF under ColorOnColor and then also sets BlackOnWhite. A box
    // four pixels wide leaves nothing inside the two-pixel inset on each side, so only the edge is
    // drawn, and Draw still returns true.
    for (const Case& c : cases) {
        CxBitmap bitmap;
        LoadOrFail(bitmap, BitmapRecord(c.corners, 0, 2, c.stretchCode, "p.png"));
        bitmap.SetFilePath((temp.Folder() + "p.png").c_str());
        RecordingDC dc;
        FormTransform t;
        EXPECT_TRUE(bitmap.Draw(&dc, &t)) << c.name;
        EXPECT_EQ(dc.log, c.calls) << c.name;
    }
}

// Golden pixels: the picture drawn by the platform's painter off-screen.
TEST(BitmapPixels, FitWidthKeyedAndSmoothed)
{
    TempFolder temp;
    ASSERT_TRUE(TestPicture(100, 50).Save(temp.Folder() + "p.png"));
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        const char* name;
        int fit, stretchCode;
        std::vector<Probe> probes;
    } cases[] = {
        // 100 x 50 into the inner box 200 x 200 at (12, 12): 200 x 100,
        // 50 pixels above and below.
        {"fit width", 3, 0,
         {{20, 40, 0x00FF00}, {20, 240, 0x00FF00}, {30, 150, 0x0000FF}, {190, 150, 0xFF0000},
          {13, 63, 0xFFFFFF}}},
        // Actual size, keyed: the white corner shows the background.
        {"keyed actual size", 0, 16, {{13, 13, 0x00FF00}, {30, 30, 0x0000FF}, {80, 30, 0xFF0000}, {150, 30, 0x00FF00}}},
        // Centred, keyed: the picture sits at (62, 87).
        {"keyed centred", 1, 16, {{63, 88, 0x00FF00}, {70, 100, 0x0000FF}, {150, 100, 0xFF0000}, {30, 30, 0x00FF00}}},
    };
    // Corners 10 to 214 give an inner box of 200 x 200 at (12, 12). Fit width makes the 100 x 50
    // picture 200 x 100 starting at y 62, so (20, 40) and (20, 240) keep the fill. The 4 x 4
    // corner grows to 8 x 8 at (12, 62), which (13, 63) hits.
    for (const Case& c : cases) {
        Image canvas(300, 300);
        // Pixels the picture leaves uncovered, or keys out, read as this fill colour.
        canvas.Fill(0x00FF00);
        {
            auto dc = canvas.CreateDC();
            CxBitmap bitmap;
            LoadOrFail(bitmap, BitmapRecord({10, 10, 214, 214}, 5, c.fit, c.stretchCode, "p.png"));
            bitmap.SetFilePath((temp.Folder() + "p.png").c_str());
            FormTransform t;
            ASSERT_TRUE(bitmap.Draw(dc.get(), &t));
        }
        for (const Probe& p : c.probes)
            EXPECT_EQ(canvas.GetPixel(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }

    // A two-pixel picture, black and white, stretched 100 times: halftone
    // mixes the colours near the middle, the other modes keep them pure.
    Image pair(2, 1);
    // Only pixel 0 is set. Pixel 1 keeps the image's initial colour, which the right-end check
    // expects to be 0xFFFFFF.
    pair.CreateDC()->SetPixel(0, 0, 0x000000);
    for (StretchMode mode : {StretchMode::Halftone, StretchMode::ColorOnColor}) {
        Image canvas(200, 10);
        {
            auto dc = canvas.CreateDC();
            dc->SetStretchBltMode(mode);
            dc->StretchBlt({0, 0, 200, 10}, pair, {0, 0, 2, 1});
        }
        // With a black and a white source pixel, the low byte of the middle pixel shows whether
        // the two were mixed.
        const int grey = canvas.GetPixel(100, 5) & 0xFF;
        if (mode == StretchMode::Halftone)
            EXPECT_TRUE(grey > 0 && grey < 255) << grey;
        else
            EXPECT_TRUE(grey == 0 || grey == 255) << grey;
        // Both ends keep their source colours in every mode.
        EXPECT_EQ(canvas.GetPixel(0, 5), 0x000000u);
        EXPECT_EQ(canvas.GetPixel(199, 5), 0xFFFFFFu);
    }
}

TEST(BitmapDraw, ReadsThePictureFormatsOfTheImageReaders)
{
    TempFolder temp;
    for (const char* name : {"p.bmp", "p.png", "p.jpg", "p.tif", "p.ppm", "p.gif"}) {
        const std::string path = temp.Folder() + name;
        // The literal holds zero bytes, so its length is passed to std::string; without it the
        // string would stop at the first zero.
        if (std::string(name) == "p.gif")  // Qt writes no GIF: a 1 x 1 one by hand
            std::ofstream(path, std::ios::binary)
                << std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00"
                               "\x01\x00\x00\x02\x02\x44\x01\x00;",
                               43);
        else
            ASSERT_TRUE(TestPicture(40, 20).Save(path)) << name;
        CxBitmap bitmap;
        LoadOrFail(bitmap, BitmapRecord({0, 0, 100, 60}, 5, 2, 0, name));
        bitmap.SetFilePath(path.c_str());
        RecordingDC dc;
        FormTransform t;
        EXPECT_TRUE(bitmap.Draw(&dc, &t)) << name;
        // The hand-written GIF is one pixel wide, and every other file holds the 40-pixel test
        // picture.
        EXPECT_EQ(bitmap.picture.Width(), std::string(name) == "p.gif" ? 1 : 40) << name;
    }
}
