// Record readers, the common record head, the world-to-pixel mapping and
// the immediate redraw of form objects.
#include "forms/FormObject.h"
#include "forms/FormRecord.h"
#include "forms/FormTransform.h"
#include "platform/RecordingDC.h"
#include "platform/SystemColours.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A record whose word 0 is its length, followed by the given words.
std::vector<FormWord> Record(std::vector<int> body)
{
    // Word 0 counts itself, so a body of n words gives length n + 1; for example, the body {1, 2}
    // becomes {3, 1, 2}.
    std::vector<FormWord> words{static_cast<FormWord>(body.size() + 1)};
    for (int w : body)
        words.push_back(static_cast<FormWord>(w));
    return words;
}

TEST(FormRecordReader, ReadsValuesAndAdvances)
{
    auto rec = Record({0x1234, 0x5678, 0x0000, 0x3F80, 0, 3, 0x0041, 0x0142, 0x0043, -7});
    // Reading starts at word 1, just past the length word. The record here is 11 words, so index
    // 10 (the -7) is its last word.
    FormRecordReader reader(rec.data(), 1);
    // The int is two words, low word first: 0x1234 then 0x5678 give 0x56781234, and the position
    // moves from 1 to 3.
    EXPECT_EQ(ReadRecordInt(reader), 0x56781234);
    EXPECT_EQ(reader.Position(), 3);
    // The float is also two words, low first, forming the IEEE single-precision bits 0x3F800000,
    // which is 1.0.
    EXPECT_EQ(ReadRecordFloat(reader), 1.0);
    EXPECT_EQ(reader.Position(), 5);
    std::string text = "old";
    // A length word of 0 reads as an empty string, and it still replaces the old text.
    EXPECT_TRUE(ReadRecordString(text, reader));
    EXPECT_EQ(text, "");
    EXPECT_EQ(reader.Position(), 6);
    // The length word 3 is followed by three character words, so the position moves from 6 to 10.
    EXPECT_TRUE(ReadRecordString(text, reader));
    EXPECT_EQ(text, "ABC");  // only the low byte of each word counts
    EXPECT_EQ(reader.Position(), 10);
    EXPECT_TRUE(reader.HasMore());
    EXPECT_EQ(reader.ReadWord(), -7);
    EXPECT_FALSE(reader.HasMore());
    EXPECT_FALSE(reader.Failed());
}

// Every read that would leave the record fails the reader instead. The words
// after the record hold data that must never be picked up.
TEST(FormRecordReader, ReadsPastTheRecordFail)
{
    struct Case {
        const char* what;
        std::vector<int> body;  // the record after its length word
        int start;
        int (*read)(FormRecordReader&, std::string&);
    };
    auto readInt = [](FormRecordReader& r, std::string&) { return ReadRecordInt(r); };
    auto readFloat = [](FormRecordReader& r, std::string&) { return static_cast<int>(ReadRecordFloat(r)); };
    auto readString = [](FormRecordReader& r, std::string& s) { return static_cast<int>(ReadRecordString(s, r)); };
    auto readWord = [](FormRecordReader& r, std::string&) { return r.ReadWord(); };
    // Each case puts a read on a record boundary. For example, an int started at word 2 of a
    // 3-word record needs word 3, which is already in the trailer.
    const Case cases[] = {
        {"int on the last word", {1, 2}, 2, readInt},
        {"float on the last word", {1, 2}, 2, readFloat},
        {"word after the end", {1}, 2, readWord},
        {"string longer than the record", {3, 'A', 'B'}, 1, readString},
        {"string length word after the end", {1}, 2, readString},
        {"negative string length", {-2, 'A', 'B'}, 1, readString},
        {"most negative string length", {-32768, 'A'}, 1, readString},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto words = Record(c.body);
        // The 0x4444 trailer makes any read that ignores the length word return non-zero data,
        // which the zero check below would catch.
        words.insert(words.end(), {0x4444, 0x4444, 0x4444, 0x4444});
        words[0] = static_cast<FormWord>(c.body.size() + 1);  // the trailer is outside
        FormRecordReader reader(words.data(), c.start);
        std::string text = "unchanged";
        // On failure each wrapper yields 0, and a failed string read leaves the caller's text
        // untouched.
        EXPECT_EQ(c.read(reader, text), 0);
        EXPECT_TRUE(reader.Failed());
        EXPECT_EQ(text, "unchanged");
        EXPECT_FALSE(reader.HasMore());
        // Once failed, the reader keeps returning 0 even though trailer words follow.
        EXPECT_EQ(reader.ReadWord(), 0);  // stays failed
    }
}

// A record's string is 8-bit text in the Windows-1252 code page, one
// character per word; it is read as UTF-8, the text of the whole program.
TEST(FormRecordReader, StringsAreWindows1252ReadAsUtf8)
{
    // Only the low byte of each word is used, so -0x50 (0xFFB0) reads like 0xB0. Bytes in the 0x80
    // to 0x9F range go through the code page, and a byte the code page leaves unassigned falls
    // back to the Latin-1 character.
    const struct {
        int word;
        const char* text;
    } cases[] = {
        {'A', "A"},
        {0x00B5, "\xC2\xB5"},            // micro sign
        {0x00B0, "\xC2\xB0"},            // degree sign
        {-0x50, "\xC2\xB0"},             // the same byte sign-extended
        {0x00D6, "\xC3\x96"},            // O with diaeresis
        {0x0080, "\xE2\x82\xAC"},        // euro sign
        {0x0096, "\xE2\x80\x93"},        // en dash
        {0x0081, "\xC2\x81"},            // unassigned: the Latin-1 character
        {0x4142, "B"},                   // only the low byte counts
    };
    for (const auto& c : cases) {
        auto rec = Record({1, c.word});
        FormRecordReader reader(rec.data(), 1);
        std::string text;
        EXPECT_TRUE(ReadRecordString(text, reader));
        EXPECT_EQ(text, c.text) << c.word;
    }
}

TEST(FormRecordReader, WritersRoundTrip)
{
    // Word 0 is a placeholder length until all fields are written.
    std::vector<FormWord> rec{0};
    WriteRecordInt(0xDEADBEEF, rec);
    WriteRecordFloat(-2.5, rec);
    WriteRecordString("a\xC3\xA9z", rec);  // e acute: the byte 0xE9, sign-extended
    WriteRecordWord(-1, rec);
    rec[0] = static_cast<FormWord>(rec.size());
    // The int takes words 1 and 2 and the float words 3 and 4, so the string's length word lands
    // at index 5. It holds 3 because the two UTF-8 bytes of e acute become one character.
    EXPECT_EQ(rec[5], 3);
    EXPECT_EQ(rec[7], static_cast<FormWord>(static_cast<signed char>('\xE9')));

    FormRecordReader reader(rec.data(), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadRecordInt(reader)), 0xDEADBEEFu);
    EXPECT_EQ(ReadRecordFloat(reader), -2.5);
    std::string text;
    EXPECT_TRUE(ReadRecordString(text, reader));
    EXPECT_EQ(text, "a\xC3\xA9z");
    EXPECT_EQ(reader.ReadWord(), -1);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(HighWord(0x56781234u), 0x5678);
    EXPECT_EQ(LowWord(0x56781234u), 0x1234);

    // A character that 8-bit text cannot hold is written as '?' and said.
    std::vector<FormWord> refused;
    // The writer appends its own length word, counting characters. It still writes the whole
    // string with '?' in place, but returns false.
    EXPECT_FALSE(WriteRecordString("R \xCE\xA9", refused));
    EXPECT_EQ(refused, (std::vector<FormWord>{3, 'R', ' ', '?'}));
}

// A box object with a string and an optional trailing word, loaded through
// the common frame every class uses.
class TestBox : public CxObject {
public:
    // The fields are read in a fixed order: box head (type, key, index, two corner points), style,
    // caption, an optional word read only while the record has words left, then FinishLoad, which
    // decides the result and the loaded flag.
    bool Load(const FormWord* record) override
    {
        FormRecordReader reader(record);
        if (!LoadBoxHead(reader, FormObjectType::TextBox, keepCorners))
            return false;
        style = reader.ReadWord();
        ReadRecordString(caption, reader);
        if (reader.HasMore())
            extra = reader.ReadWord();
        return FinishLoad(reader);
    }
    bool keepCorners = false;
    int style = -1;
    std::string caption;
    int extra = -1;
};

TEST(FormObjectLoad, BoxHeadAndOptionalField)
{
    struct Case {
        const char* what;
        std::vector<int> body;
        bool keepCorners;
        bool loads;
        double x1, y1, x2, y2;
        int extra;
    };
    const int box = TypeCode(FormObjectType::TextBox);
    // Each body is laid out as type, key 5, index 2, point count, corners, style 4, string length,
    // characters. In the first case the corners (100, 80) and (20, 10) are put in order as 20, 10,
    // 100, 80; in the second, only the y pair 80 and 10 is swapped.
    const Case cases[] = {
        {"reversed corners are ordered", {box, 5, 2, 2, 100, 80, 20, 10, 4, 1, 'X'}, false, true, 20, 10, 100, 80, -1},
        {"one reversed pair is swapped", {box, 5, 2, 2, 10, 80, 20, 10, 4, 1, 'X'}, false, true, 10, 10, 20, 80, -1},
        {"corners kept when asked", {box, 5, 2, 2, 100, 80, 20, 10, 4, 1, 'X'}, true, true, 100, 80, 20, 10, -1},
        {"optional word present", {box, 5, 2, 2, 0, 0, 1, 1, 4, 1, 'X', 9}, false, true, 0, 0, 1, 1, 9},
        {"another type", {TypeCode(FormObjectType::Button), 5, 2, 2, 0, 0, 1, 1, 4, 0}, false, false, 0, 0, 0, 0, -1},
        {"three points", {box, 5, 2, 3, 0, 0, 1, 1, 2, 2, 4, 0}, false, false, 0, 0, 0, 0, -1},
        {"string runs past the record", {box, 5, 2, 2, 0, 0, 1, 1, 4, 5, 'X'}, false, false, 0, 0, 1, 1, -1},
        {"negative string length", {box, 5, 2, 2, 0, 0, 1, 1, 4, -1}, false, false, 0, 0, 1, 1, -1},
        {"record ends inside the points", {box, 5, 2, 2, 0, 0}, false, false, 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rec = Record(c.body);
        TestBox object;
        object.keepCorners = c.keepCorners;
        // Presetting loaded to 1 shows that a failed Load resets it to 0 rather than leaving it as
        // it was.
        object.loaded = 1;  // Load clears it first
        EXPECT_EQ(object.Load(rec.data()), c.loads);
        EXPECT_EQ(object.loaded, c.loads ? 1 : 0);
        // Key and index are stored even when the type check fails, as in the Button case.
        EXPECT_EQ(object.key, 5);  // key and index are stored before the checks
        EXPECT_EQ(object.index, 2);
        if (c.loads) {
            EXPECT_EQ(object.x1, c.x1);
            EXPECT_EQ(object.y1, c.y1);
            EXPECT_EQ(object.x2, c.x2);
            EXPECT_EQ(object.y2, c.y2);
            EXPECT_EQ(object.caption, "X");
            EXPECT_EQ(object.extra, c.extra);
        }
    }
}

TEST(FormObjectLoad, RecordTooShortForItsHead)
{
    // Length 3: key present, index and point count missing.
    std::vector<FormWord> rec{3, static_cast<FormWord>(TypeCode(FormObjectType::TextBox)), 1};
    TestBox object;
    EXPECT_FALSE(object.Load(rec.data()));
    EXPECT_EQ(object.loaded, 0);
}

TEST(FormObjectBase, DefaultsOfTheInterface)
{
    // The base class's Load rejects any record, CreateControl returns false until the object is
    // marked loaded, and Draw returns false.
    CxObject object;
    std::vector<FormWord> rec{5, 1, 0, 0, 0};
    EXPECT_FALSE(object.Load(rec.data()));
    EXPECT_FALSE(object.CreateControl());
    object.loaded = 1;
    EXPECT_TRUE(object.CreateControl());
    FormTransform transform;
    EXPECT_FALSE(object.Draw(nullptr, &transform));
    EXPECT_EQ(object.visible, 1);
    EXPECT_EQ(object.enabled, 1);
}

TEST(FormTransformMap, RoundsHalfUpAndTruncatesTowardZero)
{
    // Each map computes value times scale, plus offset, plus 0.5, then truncates toward zero. So
    // MapY(3) gives 6 + 10 + 0.5 = 16.5, which becomes 16.
    FormTransform t;
    t.scaleX = 0.5;
    t.scaleY = 2.0;
    t.offsetY = 10.0;
    EXPECT_EQ(t.MapX(3), 2);   // 1.5 + 0.5 = 2.0
    EXPECT_EQ(t.MapX(-2), 0);  // -1 + 0.5 = -0.5 -> 0, not -1
    EXPECT_EQ(t.MapX(-4), -1);  // -1.5 -> -1 (toward zero)
    EXPECT_EQ(t.MapX(-5), -2);
    EXPECT_EQ(t.MapY(3), 16);
    EXPECT_EQ(t.MapBox(0, 0, 10, 5), (Rect{0, 10, 5, 20}));
    // A result beyond the int range is clamped to INT_MAX or INT_MIN rather than overflowing.
    t.scaleX = 1e300;
    EXPECT_EQ(t.MapX(1000), INT_MAX);
    EXPECT_EQ(t.MapX(-1000), INT_MIN);
}

TEST(FormObjectDrawing, BorderStylesAndButtonFace)
{
    RecordingDC dc;
    // Styles 0 to 3 select Bump, Etched, Raised and Sunken in that order. Comparing the logs
    // checks the order, the rectangle and the BF_RECT flag together.
    for (int style : {0, 1, 2, 3, 4, 5, -1})
        DrawBorderStyle(dc, {1, 2, 30, 40}, style);
    ASSERT_EQ(dc.Calls("DrawEdge").size(), 4u);  // styles 4 and beyond draw no edge
    RecordingDC reference;
    for (EdgeKind kind : {EdgeKind::Bump, EdgeKind::Etched, EdgeKind::Raised, EdgeKind::Sunken})
        reference.DrawEdge({1, 2, 30, 40}, kind, BF_RECT);
    EXPECT_EQ(dc.log, reference.log);

    // Only the exact value 0xC0C0C0 is replaced with the system button face; a colour one step off
    // passes through unchanged. The next check makes sure these two results can actually differ.
    EXPECT_EQ(FormFillColor(0xC0C0C0), GetSysColor(SysColour::ButtonFace));
    EXPECT_NE(GetSysColor(SysColour::ButtonFace), 0xC0C0C0u);
    EXPECT_EQ(FormFillColor(0xC0C0C1), 0xC0C0C1u);
}

class FakeHost : public FormObjectHost {
public:
    bool HasLiveWindow() const override { return live; }
    void InvalidatePixels(const Rect& box, bool erase) override
    {
        // Only the left and bottom edges are logged, which is enough to identify the box from
        // lastPixelBox.
        log += "invalidate(" + std::to_string(box.left) + "," + std::to_string(box.bottom) + (erase ? ",erase) " : ") ");
    }
    void DrawObjectNow(CxObject&) override { log += "draw "; }
    bool live = true;
    std::string log;
};

TEST(FormObjectRedraw, DrawsAtOnceOnlyOnALiveHost)
{
    struct Case {
        const char* what;
        bool attach;
        bool live;
        bool erase;
        const char* log;
    };
    // Redraw does nothing without a host or when the host reports no live window. With erase it
    // invalidates the last pixel box (left 3, bottom 9) before drawing.
    const Case cases[] = {
        {"no host", false, true, true, ""},
        {"window not created or destroyed", true, false, true, ""},
        {"erase invalidates the last box first", true, true, true, "invalidate(3,9,erase) draw "},
        {"without erase it only draws", true, true, false, "draw "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeHost host;
        host.live = c.live;
        CxObject object;
        object.lastPixelBox = {3, 4, 5, 9};
        if (c.attach)
            object.AttachHost(nullptr, &host);
        object.Redraw(c.erase);
        EXPECT_EQ(host.log, c.log);
    }
}

}  // namespace
