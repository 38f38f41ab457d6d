// Form file header, record framing and the typed, sorted object lists.
#include "forms/FormFile.h"
#include "forms/FormLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An object of any code that accepts every record whose head fits in it and
// rejects records whose word 5 is -1.
class AnyObject : public CxObject {
public:
    // Reads the head with the record's own type code, so the type check passes for every
    // registered type; a negative result from LoadRecordHead means the head did not fit.
    bool Load(const FormWord* record) override
    {
        FormRecordReader reader(record);
        if (LoadRecordHead(reader, static_cast<FormObjectType>(record[1]), -1) < 0)
            return false;
        // With no points, the head takes words 0–4, so the first word read here is word 5.
        if (reader.HasMore() && reader.ReadWord() == -1)
            reader.Fail();
        // FinishLoad gives the result once the reader has failed, as the -1 case shows by leaving
        // the object unloaded.
        return FinishLoad(reader);
    }
};

// A fresh factory for each use; each of the four Register calls must succeed. Types it does not
// register, such as code 5, are skipped by the loader.
FormObjectFactory TestFactory()
{
    FormObjectFactory f;
    for (auto type : {FormObjectType::Button, FormObjectType::Bitmap, FormObjectType::TextBox,
                      FormObjectType::Rectangle})
        EXPECT_TRUE(f.Register(type, MakeFormObject<AnyObject>));
    return f;
}

// Header words for a form with the given header length (at least 10 words).
std::vector<FormWord> Header(int length = 10)
{
    // Always at least ten words, so the header can be read, while word 0 may hold a smaller or
    // larger length than the vector's size.
    std::vector<FormWord> w(std::max(length, 10), 0);
    w[0] = static_cast<FormWord>(length);
    // Word 5 is the screen-fraction word and word 9 the nominal width; 700 and 640 both lie inside
    // the ranges the clamping test shows.
    w[5] = 700;
    w[9] = 640;
    return w;
}

// A five-word record with no points: length 5, type code, key, index and a point count of 0.
void AddRecord(std::vector<FormWord>& w, FormObjectType type, int index, int key = 0)
{
    w.insert(w.end(), {5, static_cast<FormWord>(TypeCode(type)), static_cast<FormWord>(key),
                       static_cast<FormWord>(index), 0});
}

// Reads indices from a typed list, which holds plain pointers.
std::vector<int> Indices(const std::vector<CxObject*>& list)
{
    std::vector<int> out;
    for (auto* o : list)
        out.push_back(o->index);
    return out;
}

// Reads indices from the list of all objects, which owns them and keeps file order.
std::vector<int> Indices(const std::vector<std::unique_ptr<CxObject>>& list)
{
    std::vector<int> out;
    for (auto& o : list)
        out.push_back(o->index);
    return out;
}

TEST(FormHeaderRead, ClampsAndDecodes)
{
    struct Case {
        int word5, word9;
        double fraction;
        int width;
    };
    // The fraction is word 5 in thousandths, limited to 0.2 to 1.0 (50 → 0.2, 1500 → 1.0, 700 →
    // 0.7, -3 → 0.2); the width is word 9, limited to 64 to 4096 (5000 → 4096, 10 → 64, -3 → 64).
    const Case cases[] = {{50, 5000, 0.2, 4096}, {1500, 10, 1.0, 64}, {700, 800, 0.7, 800}, {-3, -3, 0.2, 64}};
    for (const auto& c : cases) {
        auto w = Header();
        // The background colour is word 1 as the low 16 bits and word 2 as the high bits: 0x0011
        // and 0x3344 give 0x113344.
        w[1] = 0x3344;
        w[2] = 0x0011;
        w[3] = 1;
        w[4] = 2;
        w[5] = static_cast<FormWord>(c.word5);
        w[8] = 7;
        w[9] = static_cast<FormWord>(c.word9);
        FormHeader h;
        ASSERT_TRUE(ReadFormHeader(w, h));
        EXPECT_EQ(h.headerLength, 10);
        EXPECT_EQ(h.backgroundColor, 0x113344u);
        EXPECT_EQ(h.scaleMode, 1);
        EXPECT_EQ(h.titleMode, 2);
        EXPECT_DOUBLE_EQ(h.screenFraction, c.fraction);
        EXPECT_EQ(h.sampleCycles, 7);
        EXPECT_EQ(h.nominalWidth, c.width);
        // A header length of 10 leaves no room for a name, so it stays empty.
        EXPECT_TRUE(h.tmsFileName.empty());
    }
}

// The variable-list file name: read only when the header length covers it,
// ended by a zero byte, trimmed; a name past the end of the file is damage.
// A name the header length covers gives the caption, even an empty one.
TEST(FormHeaderRead, TmsFileName)
{
    // Packs two characters per word, the first in the low byte; an odd-length text gets a zero
    // high byte in its last word.
    auto name = [](std::string text) {
        std::vector<FormWord> w;
        for (std::size_t k = 0; k < text.size(); k += 2)
            w.push_back(static_cast<FormWord>(static_cast<unsigned char>(text[k]) |
                                              (k + 1 < text.size() ? static_cast<unsigned char>(text[k + 1]) << 8 : 0)));
        return w;
    };
    struct Case {
        const char* what;
        int length;
        int n;
        std::string bytes;
        int cutFileTo;  // 0: keep the file whole
        bool ok;
        const char* expected;
        const char* caption;  // empty: the caller's caption stays
    };
    // Length 14 is 10 words, the name's length word and 3 words for 6 characters. Length 12 covers
    // only one name word, so a 6-character name is not read, while a 0-character name fits.
    // Cutting the file to 13 or 10 words leaves the name, or its length word, past the end.
    const Case cases[] = {
        {"plain name", 14, 6, "ab.tms", 0, true, "ab.tms", "TMS File: ab.tms"},
        {"trimmed", 15, 8, " a.tms  ", 0, true, "a.tms", "TMS File: a.tms"},
        {"zero byte ends it", 14, 6, std::string("ab\0xyz", 6), 0, true, "ab", "TMS File: ab"},
        {"header length 11 reads no name", 11, 6, "ab.tms", 0, true, "", ""},
        {"name longer than the header", 12, 6, "ab.tms", 0, true, "", ""},
        // A declared name that is empty still names the form.
        {"empty name", 12, 0, "", 0, true, "", "TMS File: "},
        {"negative length", 14, -6, "ab.tms", 0, true, "", "TMS File: "},
        {"name past the end of the file", 14, 6, "ab.tms", 13, false, "", ""},
        {"file ends before the name's length word", 14, 6, "ab.tms", 10, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Header(10);
        // Replaces the length that Header wrote, so the header can claim words that the file may
        // not have.
        w[0] = static_cast<FormWord>(c.length);
        w.push_back(static_cast<FormWord>(c.n));
        auto n = name(c.bytes);
        w.insert(w.end(), n.begin(), n.end());
        // Drops the tail to act as a cut-off file.
        if (c.cutFileTo)
            w.resize(c.cutFileTo);
        FormHeader h;
        EXPECT_EQ(ReadFormHeader(w, h), c.ok);
        if (c.ok) {
            EXPECT_EQ(h.tmsFileName, c.expected);
            EXPECT_EQ(TmsCaption(h), c.caption);
        }
    }
}

TEST(FormHeaderRead, RefusesDamagedHeaders)
{
    FormHeader h;
    // Nine words are one short of the smallest header.
    EXPECT_FALSE(ReadFormHeader(std::vector<FormWord>(9, 10), h));  // shorter than ten words
    auto w = Header();
    w[0] = -5;
    EXPECT_FALSE(ReadFormHeader(w, h));
    LoadedForm form;
    form.words = w;
    // LoadFormWords reports the same header as Damaged, not as an empty form.
    EXPECT_EQ(LoadFormWords(form, TestFactory()), FormLoadResult::Damaged);
}

TEST(FormLoaderBuild, RecordFraming)
{
    struct Case {
        const char* what;
        std::vector<FormWord> records;
        bool ok;
        std::vector<int> all;  // indices in file order
    };
    // The records follow a ten-word header, and the type code sits in word 1 of each record.
    const int button = TypeCode(FormObjectType::Button);
    // Skipped records are stepped over by their own length word (5, then 4). A length of 2 or less
    // ends the list without error. A length running past the file, or a length word with nothing
    // after it, fails but keeps the objects already built. A record of length 3 that ends exactly
    // at the end of the file still gives an object.
    const Case cases[] = {
        {"type 3 is skipped", {5, 3, 0, 9, 0, 5, FormWord(button), 0, 1, 0}, true, {1}},
        {"gauge and unknown codes are skipped", {5, 16, 0, 9, 0, 4, 99, 0, 8, 5, FormWord(button), 0, 1, 0}, true, {1}},
        {"unregistered class is skipped", {5, 5, 0, 9, 0, 5, FormWord(button), 0, 1, 0}, true, {1}},
        {"length 2 ends the list", {5, FormWord(button), 0, 1, 0, 2, FormWord(button), 0, 2, 0}, true, {1}},
        {"negative length ends the list", {5, FormWord(button), 0, 1, 0, -4, FormWord(button), 0, 2, 0}, true, {1}},
        {"overrun keeps earlier objects", {5, FormWord(button), 0, 1, 0, 6, FormWord(button), 0, 2, 0}, false, {1}},
        {"length word is the last word", {5, FormWord(button), 0, 1, 0, 5}, false, {1}},
        {"rejected record stays unloaded", {6, FormWord(button), 0, 4, 0, -1}, true, {4}},
        {"longest record reaches the end", {3, FormWord(button), 0}, true, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Header();
        w.insert(w.end(), c.records.begin(), c.records.end());
        FormObjectLists lists;
        EXPECT_EQ(BuildFormObjects(w, 10, TestFactory(), lists), c.ok);
        EXPECT_EQ(Indices(lists.all), c.all);
        // Every object built here is a button, so the typed count must equal the count in all.
        EXPECT_EQ(lists[FormListKind::Buttons].size(), c.all.size());
    }
}

TEST(FormLoaderBuild, RejectedObjectStaysInListsUnloaded)
{
    auto w = Header();
    // The -1 in word 5 makes AnyObject refuse this index-4 record, but the loader still keeps the
    // object.
    w.insert(w.end(), {6, FormWord(TypeCode(FormObjectType::Button)), 0, 4, 0, -1});
    AddRecord(w, FormObjectType::Button, 3);
    FormObjectLists lists;
    ASSERT_TRUE(BuildFormObjects(w, 10, TestFactory(), lists));
    ASSERT_EQ(lists[FormListKind::Buttons].size(), 2u);
    // loaded is 1 for the accepted index-3 button and 0 for the refused one; a position past the
    // end gives nullptr.
    EXPECT_EQ(lists.Get<CxObject>(FormListKind::Buttons, 0)->loaded, 1);  // index 3 sorts first
    EXPECT_EQ(lists.Get<CxObject>(FormListKind::Buttons, 1)->loaded, 0);
    EXPECT_EQ(lists.Get<CxObject>(FormListKind::Buttons, 2), nullptr);
}

TEST(FormLoaderBuild, TypedListsSortedByIndexExceptBitmaps)
{
    auto w = Header();
    AddRecord(w, FormObjectType::Button, 1);
    AddRecord(w, FormObjectType::Bitmap, 2);
    AddRecord(w, FormObjectType::Rectangle, 7);
    AddRecord(w, FormObjectType::Button, 0);
    AddRecord(w, FormObjectType::Bitmap, 0);
    AddRecord(w, FormObjectType::TextBox, -1);
    AddRecord(w, FormObjectType::TextBox, -3);
    FormObjectLists lists;
    ASSERT_TRUE(BuildFormObjects(w, 10, TestFactory(), lists));
    // The list of all objects keeps file order, including the rectangle and the negative indices.
    EXPECT_EQ(Indices(lists.all), (std::vector<int>{1, 2, 7, 0, 0, -1, -3}));
    EXPECT_EQ(Indices(lists[FormListKind::Buttons]), (std::vector<int>{0, 1}));
    // Bitmaps keep file order (2 before 0); buttons and text boxes are sorted by index.
    EXPECT_EQ(Indices(lists[FormListKind::Bitmaps]), (std::vector<int>{2, 0}));
    EXPECT_EQ(Indices(lists[FormListKind::TextBoxes]), (std::vector<int>{-3, -1}));  // signed order
    for (int k = 0; k < kFormListCount; ++k)
        if (k != int(FormListKind::Buttons) && k != int(FormListKind::Bitmaps) && k != int(FormListKind::TextBoxes)) {
            EXPECT_TRUE(lists.typed[k].empty()) << "list " << k;  // shapes join no typed list
        }
}

TEST(FormLoaderBuild, HeaderLengthAtOrPastTheEndLoadsNoObjects)
{
    // The header plus one record is 15 words, so lengths of 15, 16 and 400 put the first record at
    // or past the end; the form still loads, just with no objects.
    for (int length : {15, 16, 400}) {
        auto w = Header();
        AddRecord(w, FormObjectType::Button, 0);
        w[0] = static_cast<FormWord>(length);
        LoadedForm form;
        form.words = w;
        EXPECT_EQ(LoadFormWords(form, TestFactory()), FormLoadResult::Loaded);
        EXPECT_TRUE(form.objects.all.empty());
    }
}

TEST(FormLoaderFactory, RegistersOnlyCodesTheLoaderCreates)
{
    FormObjectFactory f;
    // Register refuses the gauge code, the reserved code and codes outside the known range.
    EXPECT_FALSE(f.Register(FormObjectType::Gauge, MakeFormObject<AnyObject>));
    EXPECT_FALSE(f.Register(FormObjectType::Reserved, MakeFormObject<AnyObject>));
    EXPECT_FALSE(f.Register(static_cast<FormObjectType>(-1), MakeFormObject<AnyObject>));
    EXPECT_FALSE(f.Register(static_cast<FormObjectType>(1000), MakeFormObject<AnyObject>));
    // Create returns nullptr for codes with nothing registered: gauge 16, -32768 and 1 in a fresh
    // factory.
    EXPECT_EQ(f.Create(16), nullptr);
    EXPECT_EQ(f.Create(-32768), nullptr);
    EXPECT_EQ(f.Create(1), nullptr);
    EXPECT_TRUE(f.Register(FormObjectType::OglBox, MakeFormObject<AnyObject>));
    // Once OglBox is registered, code 15 creates an object.
    EXPECT_NE(f.Create(15), nullptr);
}

class FormFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel test processes apart.
        dir = fs::temp_directory_path() / ("quor_formfile_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = (dir / name).string();
        // Writes the bytes unchanged, so odd lengths and zero bytes reach the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Runs the form writer on a description, which it is expected to accept
    // or refuse; returns the form file's path.
    std::string Compile(const std::string& description, bool accepted = true)
    {
        std::string text = Write("form.txt", description);
        std::string out = (dir / "Form.DFE").string();
        std::string tool = std::string(QUOR_BINARY_DIR) + "/tools/formwriter";
        EXPECT_TRUE(fs::exists(tool)) << "build the formwriter target first";
        // Output goes to Form.DFE each time; the writer's exit status must be 0 exactly when
        // accepted is true, and its error text is thrown away.
        EXPECT_EQ(std::system((tool + " " + text + " " + out + " 2>/dev/null").c_str()) == 0, accepted);
        return out;
    }
    fs::path dir;
};

TEST_F(FormFileOnDisk, OddLengthFileDropsItsLastByte)
{
    // 21 bytes: ten words plus one extra byte 0x7F, which ReadFormFile drops. Bytes 0x44 0x33 0x22
    // 0x00 form words 1 and 2, so the colour is 0x223344.
    std::string bytes = {10, 0, 0x44, 0x33, 0x22, 0, 0, 0, 0, 0, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x7F};
    std::vector<FormWord> words;
    ASSERT_TRUE(ReadFormFile(Write("odd.DFE", bytes), words));
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words[1], 0x3344);
    // The bytes 0 and 1 form word 9, so the high byte makes it 0x100.
    EXPECT_EQ(words[9], 0x100);  // little-endian
    FormHeader h;
    EXPECT_TRUE(ReadFormHeader(words, h));
    EXPECT_EQ(h.backgroundColor, 0x223344u);
}

TEST_F(FormFileOnDisk, MissingFileCannotBeOpened)
{
    LoadedForm form;
    std::string path = (dir / "none.DFE").string();
    EXPECT_EQ(LoadFormFile(path, form, TestFactory()), FormLoadResult::CannotOpen);
    EXPECT_EQ(FormFileOpenError(path), "Could not open DFE data file " + path);
    // A folder path also fails as CannotOpen, not as Damaged.
    EXPECT_EQ(LoadFormFile(dir.string(), form, TestFactory()), FormLoadResult::CannotOpen);  // a folder
}

TEST_F(FormFileOnDisk, WriterDescriptionLoads)
{
    std::string path = Compile(R"(# two buttons in reverse order, a bitmap and a shape
background 0x00FF8040
scale 1
title 3
fraction 800
width 1000
tms " vars.tms"
object button key 1 index 1 points 10 20 110 60
  word 2
  color 0x0000FF
  string "Run \"now\""
  float 0.25
end
object button key 2 index 0 points 120 20 220 60
end
object rectangle points 0 0 5 5
end
object 3 index 9
  int -1
end
)");
    LoadedForm form;
    ASSERT_EQ(LoadFormFile(path, form, TestFactory()), FormLoadResult::Loaded);
    EXPECT_EQ(form.header.headerLength, 16);  // 11 words + "vars.tms" with its blank in 5 words
    EXPECT_EQ(form.header.backgroundColor, 0xFF8040u);
    EXPECT_EQ(form.header.scaleMode, 1);
    EXPECT_EQ(form.header.titleMode, 3);
    EXPECT_DOUBLE_EQ(form.header.screenFraction, 0.8);
    EXPECT_EQ(form.header.nominalWidth, 1000);
    EXPECT_EQ(form.header.tmsFileName, "vars.tms");
    // File order: button 1, button 0, then the rectangle with its default index 0; "object 3" has
    // type code 3 and is skipped.
    EXPECT_EQ(Indices(form.objects.all), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Indices(form.objects[FormListKind::Buttons]), (std::vector<int>{0, 1}));
    // Sorted by index, position 1 is the button with index 1, which has key 1.
    EXPECT_EQ(form.objects.Get<CxObject>(FormListKind::Buttons, 1)->key, 1);

    // The first record's own words, as a class would read them.
    const FormWord* rec = form.words.data() + form.header.headerLength;
    // Reading starts at word 9: a 5-word head plus two points of 2 words each.
    FormRecordReader reader(rec, 9);
    EXPECT_EQ(reader.ReadWord(), 2);
    EXPECT_EQ(ReadRecordInt(reader), 0x0000FF);
    std::string caption;
    EXPECT_TRUE(ReadRecordString(caption, reader));
    EXPECT_EQ(caption, "Run \"now\"");
    EXPECT_EQ(ReadRecordFloat(reader), 0.25);
    // The record ends after its own words, with no padding left.
    EXPECT_FALSE(reader.HasMore());
    EXPECT_FALSE(reader.Failed());
}

// Form files hold 8-bit text (Windows-1252): one character per word in
// strings, two per word in the variable-list name. A description in UTF-8
// and one in Windows-1252 give the same file, which loads as the characters
// written; a character that 8-bit text cannot hold is refused.
TEST_F(FormFileOnDisk, WriterStoresEightBitTextThatLoadsAsWritten)
{
    const std::string inUtf8 = "tms \" Pr\xC3\xBC" "fung.tms\"\nobject button index 0 points 0 0 1 1\n"
                               "  string \"90\xC2\xB0 \xC2\xB5" "F \xE2\x82\xAC\"\nend\n";
    const std::string inWindows1252 = "tms \" Pr\xFC" "fung.tms\"\nobject button index 0 points 0 0 1 1\n"
                                      "  string \"90\xB0 \xB5" "F \x80\"\nend\n";
    for (const std::string& description : {inUtf8, inWindows1252}) {
        SCOPED_TRACE(description);
        LoadedForm form;
        ASSERT_EQ(LoadFormFile(Compile(description), form, TestFactory()), FormLoadResult::Loaded);
        EXPECT_EQ(form.header.headerLength, 17);  // 11 words + 12 characters in 6 words
        EXPECT_EQ(form.header.tmsFileName, "Pr\xC3\xBC" "fung.tms");
        const FormWord* rec = form.words.data() + form.header.headerLength;
        // Words 9 through 17 must be there for the comparison below.
        ASSERT_GE(rec[0], 18);
        // The string has a length word (8) and then one character per word, stored as a signed
        // value: 0xB0 becomes 0xB0 − 0x100 = −0x50.
        EXPECT_EQ(std::vector<FormWord>(rec + 9, rec + 18),
                  (std::vector<FormWord>{8, '9', '0', -0x50, ' ', -0x4B, 'F', ' ', -0x80}));
        FormRecordReader reader(rec, 9);
        std::string caption;
        EXPECT_TRUE(ReadRecordString(caption, reader));
        // Reading the string gives back the UTF-8 form of the same characters.
        EXPECT_EQ(caption, "90\xC2\xB0 \xC2\xB5" "F \xE2\x82\xAC");
    }
    // A character with no 8-bit form makes the writer refuse the description, both in a string and
    // in the variable-list name.
    Compile("object button index 0 points 0 0 1 1\n  string \"R in \xCE\xA9\"\nend\n", false);
    Compile("tms \"\xCE\xA9.tms\"\n", false);
}

TEST_F(FormFileOnDisk, WriterDescribesDamagedFiles)
{
    // The second record claims 40 words but the file ends first, and oddbyte adds a stray byte at
    // the end.
    std::string path = Compile(R"(object button index 0 points 0 0 1 1
end
object button index 1 length 40
end
oddbyte 7
)");
    LoadedForm form;
    // Loading reports Damaged but keeps the first button.
    EXPECT_EQ(LoadFormFile(path, form, TestFactory()), FormLoadResult::Damaged);
    EXPECT_EQ(form.objects.all.size(), 1u);
    EXPECT_EQ(fs::file_size(path) % 2, 1u);
}

TEST(FormFileName, DefaultFormName)
{
    // The form name is the file name without its extension, in capitals; .DFE and .dfe are both
    // removed.
    EXPECT_EQ(FormNameFromPath("/opt/quor/Quorvantis.DFE"), "QUORVANTIS");
    EXPECT_EQ(FormNameFromPath("/opt/quor/Quorvantis_Plot.dfe"), "QUORVANTIS_PLOT");
    std::string company, notice;
    GetCreditLines("HZN", company, notice);
    std::string otherCompany, otherNotice;
    GetCreditLines("Dravik", otherCompany, otherNotice);
    // Different names given to GetCreditLines produce different company lines.
    EXPECT_NE(company, otherCompany);
    EXPECT_FALSE(notice.empty());
}

}  // namespace
