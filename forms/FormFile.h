// The form file: a binary file of signed 16-bit little-endian words with no
// signature. A header comes first; its word 0 is the index of the first
// word of the first record, and records follow one another without gaps.
//
// Header words:
//   0     header length L (index of the first record)
//   1-2   background colour 0x00BBGGRR, low word first
//   3     scale mode: 1 = x and y scaled separately on screen, else one scale
//   4     title mode 0-3 (title line below the objects; 0 = none)
//   5     window size as a fraction of the screen, times 1000 (0.2 .. 1.0)
//   6-7   unused
//   8     sample cycles of the instrument panel
//   9     nominal form width in pixels (64 .. 4096)
//   10    byte length n of the variable-list (TMS) file name, when L >= 12
//   11..  the name, two characters per word, low byte first; 8-bit text
//         like the records' strings, read into UTF-8
#pragma once

#include "forms/FormRecord.h"

#include <cstdint>
#include <string>
#include <vector>

struct FormHeader {
    int headerLength = 0;
    std::uint32_t backgroundColor = 0;
    int scaleMode = 0;
    int titleMode = 0;
    double screenFraction = 0.2;
    int sampleCycles = 0;
    int nominalWidth = 64;
    std::string tmsFileName;
    // The header's length covers the name it declares: the form's caption
    // then names the file, even when the name is empty.
    bool tmsNameRead = false;
};

// Header words the reader needs before it can decode anything.
constexpr int kFormHeaderMinWords = 10;

// Reads a whole form file into words (a trailing odd byte belongs to no
// word). False when the file cannot be opened or read.
bool ReadFormFile(const std::string& path, std::vector<FormWord>& words);

// The words of a form file's bytes: little-endian pairs; a trailing odd
// byte belongs to no word.
std::vector<FormWord> FormWordsFromBytes(const unsigned char* bytes, std::size_t size);

// The message shown when a form file cannot be opened.
std::string FormFileOpenError(const std::string& path);

// Decodes the header. False for a damaged header: fewer than ten words, a
// negative header length, or a variable-list file name that runs past the
// end of the file.
bool ReadFormHeader(const std::vector<FormWord>& words, FormHeader& header);

// The caption a form whose header declares a variable-list file name gets
// ("TMS File: " and the name); empty when the header declares none.
std::string TmsCaption(const FormHeader& header);

// The default name of a form: its file name without folder and extension,
// upper-cased ("QUORVANTIS" for the main form).
std::string FormNameFromPath(const std::string& path);

// The two credit lines of the title line; a program named "Dravik" gets the
// second pair, every other program the first.
void GetCreditLines(const std::string& programName, std::string& companyLine, std::string& noticeLine);
