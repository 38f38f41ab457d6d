// Reading and writing the records of a form file. A record is a run of
// signed 16-bit words whose word 0 holds the record's own length in words.
// Fields after the common head are plain words, 32-bit values and floats in
// two words (low word first) and strings (a length word, then one word per
// character, the character being the low byte of its word). A string is
// 8-bit text in the Windows-1252 code page; it is read into UTF-8, the text
// of the whole program, and written back as 8-bit text.
//
// Form files come from disk and may be damaged, so every read is checked
// against the record's own length: a field that would run past it, or a
// string with a negative length, marks the reader as failed and yields a
// neutral value. A class's Load checks Failed() once at the end and rejects
// the record; nothing is ever read outside the record.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "script/TextEncoding.h"

using FormWord = std::int16_t;

class FormRecordReader {
public:
    // The record starts at record[0], which holds its length. The caller
    // guarantees that the words [0, length) exist (the form loader checks
    // every record against the end of the file before handing it on).
    explicit FormRecordReader(const FormWord* record, int position = 0);

    const FormWord* Record() const { return record_; }
    int Length() const { return length_; }
    int Position() const { return position_; }
    // True while the position is still inside the record: optional trailing
    // fields are read only then.
    bool HasMore() const { return !failed_ && position_ < length_; }
    bool Failed() const { return failed_; }

    // The next plain word, sign-extended; 0 and failed past the end.
    int ReadWord();
    // The next word as an unsigned 16-bit value (point counts).
    int ReadUnsignedWord();
    // Moves over n words; fails when they are not all inside the record.
    void Skip(int n);
    // Marks the record as invalid (a class found a value it cannot accept).
    void Fail() { failed_ = true; }

private:
    friend std::int32_t ReadRecordInt(FormRecordReader& reader);
    friend double ReadRecordFloat(FormRecordReader& reader);
    friend bool ReadRecordString(std::string& text, FormRecordReader& reader);
    // True when n more words lie inside the record; otherwise fails.
    bool Take(int n);

    const FormWord* record_;
    int length_;
    int position_;
    bool failed_ = false;
};

// The 32-bit value whose low half is the next word and whose high half is
// the word after it.
std::int32_t ReadRecordInt(FormRecordReader& reader);
// The IEEE-754 single held in the next two words (low half first), widened.
double ReadRecordFloat(FormRecordReader& reader);
// A length word, then that many characters, read as UTF-8. A negative
// length or a string running past the record fails the reader and leaves
// text unchanged.
bool ReadRecordString(std::string& text, FormRecordReader& reader);

// The high and low 16 bits of a 32-bit value.
inline int HighWord(std::uint32_t value) { return static_cast<int>(value >> 16); }
inline int LowWord(std::uint32_t value) { return static_cast<int>(value & 0xFFFF); }

// Writers, the inverse of the readers; they append to a record under
// construction. Header-only so that tools can use them without the form
// library.
inline void WriteRecordWord(int value, std::vector<FormWord>& record)
{
    record.push_back(static_cast<FormWord>(static_cast<std::uint16_t>(value & 0xFFFF)));
}

inline void WriteRecordInt(std::uint32_t value, std::vector<FormWord>& record)
{
    WriteRecordWord(LowWord(value), record);
    WriteRecordWord(HighWord(value), record);
}

inline void WriteRecordFloat(double value, std::vector<FormWord>& record)
{
    WriteRecordInt(std::bit_cast<std::uint32_t>(static_cast<float>(value)), record);
}

// Writes UTF-8 text as 8-bit text: the length as one word, then each
// character's byte sign-extended to a word. False when a character has no
// 8-bit code (it is written as '?').
inline bool WriteRecordString(const std::string& text, std::vector<FormWord>& record)
{
    std::string bytes;
    const bool complete = Windows1252FromUtf8(text, bytes);
    WriteRecordWord(static_cast<int>(bytes.size()), record);
    for (char c : bytes)
        record.push_back(static_cast<FormWord>(static_cast<signed char>(c)));
    return complete;
}
