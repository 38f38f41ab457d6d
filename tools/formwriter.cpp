// formwriter: turns a readable text description of a form into a form file.
//
//   formwriter <description.txt> <output file>
//
// The description is line-oriented. Blank lines and lines starting with '#'
// are ignored; tokens are separated by blanks; a string is written in double
// quotes, with \" for a quote and \\ for a backslash. Numbers are decimal or
// hexadecimal (0x...), and may be negative. The description is UTF-8 text
// (a file that is not is read as Windows-1252); form files hold 8-bit text,
// so strings and the tms name are written in the Windows-1252 code page, and
// a character it cannot hold is an error.
//
// Header lines (before the first object; each may be left out):
//   background <colour>   words 1-2, 0x00BBGGRR (default 0xC0C0C0)
//   scale <n>             word 3, 1 = x and y scaled separately (default 0)
//   title <n>             word 4, title line mode 0-3 (default 0)
//   fraction <n>          word 5, window size per mille of the screen (default 700)
//   cycles <n>            word 8, sample cycles (default 0)
//   width <n>             word 9, nominal form width in pixels (default 640)
//   tms "<name>"          words 10.., the variable-list file name
//   headerlength <n>      word 0; by default the smallest length that holds
//                         the header (10 words, or 11 plus the name's words)
//
// Each object is a block:
//   object <type> key <k> index <i> points <x> <y> [<x> <y> ...]
//     word <n> ...        plain 16-bit words
//     int <n> ...         32-bit values, low word first
//     color <c> ...       colours 0x00BBGGRR, same encoding as int
//     float <f> ...       IEEE singles, low word first
//     string "<text>" ... a length word, then one word per character
//   end
// <type> is a name (button, bitmap, textbox, editbox, statbox, plot,
// rectangle, ellipse, polygon, pinax, drawbox, edittable, listbox, oglbox,
// gauge) or a number. key and index default to 0; the record's length word
// is computed, unless "length <n>" on the object line sets it (to describe a
// damaged record). Fields are written in the order of the lines.
//
// After the last object:
//   raw <n> ...           words written as they are (a damaged trailer)
//   oddbyte <n>           one last byte, making the file length odd
#include "forms/FormObjectType.h"
#include "forms/FormRecord.h"
#include "script/TextEncoding.h"
#include "script/WholeFile.h"
#include "values/NumberText.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<Token> Tokenize(const std::string& line)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '"') {
            Token token{"", true};
            ++i;
            for (;;) {
                if (i >= line.size())
                    throw Failure("unterminated string");
                char d = line[i++];
                if (d == '"')
                    break;
                if (d == '\\') {
                    if (i >= line.size())
                        throw Failure("unterminated string");
                    d = line[i++];
                }
                token.text += d;
            }
            tokens.push_back(token);
        } else {
            std::size_t end = line.find_first_of(" \t\r\"", i);
            if (end == std::string::npos)
                end = line.size();
            tokens.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return tokens;
}

long long Number(const Token& token, long long lo, long long hi)
{
    if (token.quoted)
        throw Failure("expected a number, found a string");
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(token.text.c_str(), &end, 0);
    if (token.text.empty() || *end != '\0' || errno != 0)
        throw Failure("not a number: " + token.text);
    if (value < lo || value > hi)
        throw Failure("number out of range: " + token.text);
    return value;
}

// The 8-bit form of a description's text.
std::string EightBitText(const std::string& text)
{
    std::string bytes;
    if (!Windows1252FromUtf8(text, bytes))
        throw Failure("\"" + text + "\" holds a character that 8-bit form text cannot hold");
    return bytes;
}

int Word(const Token& token)
{
    return static_cast<int>(Number(token, -32768, 65535));
}

std::uint32_t Int32(const Token& token)
{
    return static_cast<std::uint32_t>(Number(token, -2147483648LL, 4294967295LL));
}

double Float(const Token& token)
{
    if (token.quoted)
        throw Failure("expected a number, found a string");
    std::size_t used = 0;
    const double value = ReadDecimal(token.text, &used);
    if (token.text.empty() || used != token.text.size())
        throw Failure("not a number: " + token.text);
    return value;
}

int TypeFromName(const Token& token)
{
    static const std::map<std::string, FormObjectType> names = {
        {"button", FormObjectType::Button},     {"bitmap", FormObjectType::Bitmap},
        {"textbox", FormObjectType::TextBox},   {"editbox", FormObjectType::EditBox},
        {"statbox", FormObjectType::StatBox},   {"plot", FormObjectType::Plot},
        {"rectangle", FormObjectType::Rectangle}, {"ellipse", FormObjectType::Ellipse},
        {"polygon", FormObjectType::Polygon},   {"pinax", FormObjectType::Pinax},
        {"drawbox", FormObjectType::DrawBox},   {"edittable", FormObjectType::EditTable},
        {"listbox", FormObjectType::ListBox},   {"oglbox", FormObjectType::OglBox},
        {"gauge", FormObjectType::Gauge},
    };
    auto found = names.find(token.text);
    if (found != names.end() && !token.quoted)
        return TypeCode(found->second);
    return Word(token);
}

struct Header {
    std::uint32_t background = 0xC0C0C0;
    int scale = 0;
    int title = 0;
    int fraction = 700;
    int cycles = 0;
    int width = 640;
    std::optional<std::string> tms;
    std::optional<int> length;
};

class FormDescription {
public:
    void Line(const std::vector<Token>& tokens)
    {
        const std::string& keyword = tokens[0].text;
        if (tokens[0].quoted)
            throw Failure("a line starts with a keyword");
        if (inObject_) {
            ObjectLine(keyword, tokens);
        } else if (keyword == "object") {
            BeginObject(tokens);
        } else if (keyword == "raw") {
            for (std::size_t i = 1; i < tokens.size(); ++i)
                WriteRecordWord(Word(tokens[i]), trailer_);
        } else if (keyword == "oddbyte") {
            Expect(tokens, 2);
            oddByte_ = static_cast<int>(Number(tokens[1], 0, 255));
        } else if (!objects_.empty() || !trailer_.empty()) {
            throw Failure("header line after the objects: " + keyword);
        } else {
            HeaderLine(keyword, tokens);
        }
    }

    void Finish() const
    {
        if (inObject_)
            throw Failure("object without end");
    }

    std::vector<FormWord> Words() const
    {
        std::vector<FormWord> words;
        int nameWords = header_.tms ? static_cast<int>((header_.tms->size() + 1) / 2) : 0;
        int length = header_.length.value_or(header_.tms ? 11 + nameWords : 10);
        WriteRecordWord(length, words);
        WriteRecordInt(header_.background, words);
        WriteRecordWord(header_.scale, words);
        WriteRecordWord(header_.title, words);
        WriteRecordWord(header_.fraction, words);
        WriteRecordWord(0, words);
        WriteRecordWord(0, words);
        WriteRecordWord(header_.cycles, words);
        WriteRecordWord(header_.width, words);
        if (header_.tms) {
            const std::string& name = *header_.tms;
            WriteRecordWord(static_cast<int>(name.size()), words);
            for (std::size_t k = 0; k < name.size(); k += 2) {
                int low = static_cast<unsigned char>(name[k]);
                int high = k + 1 < name.size() ? static_cast<unsigned char>(name[k + 1]) : 0;
                WriteRecordWord(low | (high << 8), words);
            }
        }
        // Pad a header that claims more words than it holds, so the first
        // record starts where word 0 says.
        while (static_cast<int>(words.size()) < length)
            WriteRecordWord(0, words);
        for (const auto& object : objects_)
            words.insert(words.end(), object.begin(), object.end());
        words.insert(words.end(), trailer_.begin(), trailer_.end());
        return words;
    }

    std::optional<int> OddByte() const { return oddByte_; }

private:
    static void Expect(const std::vector<Token>& tokens, std::size_t count)
    {
        if (tokens.size() != count)
            throw Failure(tokens[0].text + " takes " + std::to_string(count - 1) + " value(s)");
    }

    void HeaderLine(const std::string& keyword, const std::vector<Token>& tokens)
    {
        Expect(tokens, 2);
        const Token& value = tokens[1];
        if (keyword == "background")
            header_.background = Int32(value);
        else if (keyword == "scale")
            header_.scale = Word(value);
        else if (keyword == "title")
            header_.title = Word(value);
        else if (keyword == "fraction")
            header_.fraction = Word(value);
        else if (keyword == "cycles")
            header_.cycles = Word(value);
        else if (keyword == "width")
            header_.width = Word(value);
        else if (keyword == "headerlength")
            header_.length = Word(value);
        else if (keyword == "tms") {
            if (!value.quoted)
                throw Failure("tms takes a quoted name");
            std::string name = EightBitText(value.text);
            if (name.size() > 32767)
                throw Failure("name too long");
            header_.tms = std::move(name);
        } else
            throw Failure("unknown header line: " + keyword);
    }

    void BeginObject(const std::vector<Token>& tokens)
    {
        if (tokens.size() < 2)
            throw Failure("object needs a type");
        int type = TypeFromName(tokens[1]);
        int key = 0, index = 0;
        std::vector<int> points;
        lengthOverride_.reset();
        for (std::size_t i = 2; i < tokens.size();) {
            const std::string& name = tokens[i].text;
            if (name == "points") {
                for (++i; i < tokens.size() && tokens[i].text != "key" && tokens[i].text != "index" &&
                          tokens[i].text != "length";
                     ++i)
                    points.push_back(Word(tokens[i]));
                continue;
            }
            if (i + 1 >= tokens.size())
                throw Failure(name + " needs a value");
            if (name == "key")
                key = Word(tokens[i + 1]);
            else if (name == "index")
                index = Word(tokens[i + 1]);
            else if (name == "length")
                lengthOverride_ = Word(tokens[i + 1]);
            else
                throw Failure("unknown object field: " + name);
            i += 2;
        }
        if (points.size() % 2 != 0)
            throw Failure("points come in x y pairs");
        record_.clear();
        WriteRecordWord(0, record_);  // the length, filled in at "end"
        WriteRecordWord(type, record_);
        WriteRecordWord(key, record_);
        WriteRecordWord(index, record_);
        WriteRecordWord(static_cast<int>(points.size() / 2), record_);
        for (int p : points)
            WriteRecordWord(p, record_);
        inObject_ = true;
    }

    void ObjectLine(const std::string& keyword, const std::vector<Token>& tokens)
    {
        if (keyword == "end") {
            Expect(tokens, 1);
            if (record_.size() > 32767)
                throw Failure("record longer than 32767 words");
            record_[0] = static_cast<FormWord>(lengthOverride_.value_or(static_cast<int>(record_.size())));
            objects_.push_back(record_);
            inObject_ = false;
            return;
        }
        if (tokens.size() < 2)
            throw Failure(keyword + " needs at least one value");
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const Token& value = tokens[i];
            if (keyword == "word")
                WriteRecordWord(Word(value), record_);
            else if (keyword == "int" || keyword == "color" || keyword == "colour")
                WriteRecordInt(Int32(value), record_);
            else if (keyword == "float")
                WriteRecordFloat(Float(value), record_);
            else if (keyword == "string") {
                if (!value.quoted)
                    throw Failure("string takes quoted text");
                if (EightBitText(value.text).size() > 32767)
                    throw Failure("string too long");
                WriteRecordString(value.text, record_);
            } else
                throw Failure("unknown field kind: " + keyword);
        }
    }

    Header header_;
    std::vector<std::vector<FormWord>> objects_;
    std::vector<FormWord> record_;
    std::vector<FormWord> trailer_;
    std::optional<int> lengthOverride_;
    std::optional<int> oddByte_;
    bool inObject_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: formwriter <description> <form file>\n";
        return 2;
    }
    std::string description;
    if (!ReadWholeFile(argv[1], description)) {
        std::cerr << "formwriter: cannot open " << argv[1] << "\n";
        return 1;
    }
    std::istringstream in(TextFromFileBytes(description));
    FormDescription form;
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            auto tokens = Tokenize(line);
            if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#'))
                continue;
            form.Line(tokens);
        }
        form.Finish();
    } catch (const Failure& failure) {
        std::cerr << argv[1] << ":" << number << ": " << failure.what() << "\n";
        return 1;
    }
    std::string bytes;
    for (FormWord w : form.Words()) {
        auto u = static_cast<std::uint16_t>(w);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    if (auto odd = form.OddByte())
        bytes += static_cast<char>(*odd);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        std::cerr << "formwriter: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
