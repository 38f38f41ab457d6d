/*
 * Reads a form file into 16-bit words, decodes its header and supplies the strings shown around a
 * form. ReadFormFile loads the bytes, FormWordsFromBytes pairs them into words, and ReadFormHeader
 * checks each index it reads against the word count before reading it.
 */
#include "forms/FormFile.h"

#include "forms/PathHelpers.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Larger files are not forms; refusing them keeps a stray path from
// exhausting memory.
constexpr std::uintmax_t kMaxFormFileBytes = 64u << 20;

// Only spaces and tabs are stripped, and a string made only of them becomes empty.
std::string TrimBlanks(const std::string& text)
{
    auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool ReadFormFile(const std::string& path, std::vector<FormWord>& words)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<char> bytes;
    char buffer[8192];
    // A short final read fails but still leaves gcount bytes, so the loop keeps the tail. The size
    // check runs once per chunk.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + file.gcount());
        if (bytes.size() > kMaxFormFileBytes)
            return false;
    }
    // bad() marks a real read error, while the eof and fail left by the last short read are
    // expected.
    if (file.bad())
        return false;
    words = FormWordsFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return true;
}

std::vector<FormWord> FormWordsFromBytes(const unsigned char* bytes, std::size_t size)
{
    std::vector<FormWord> words(size / 2);
    // Low byte first, so the bytes 0x34 then 0x12 give the word 0x1234.
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<FormWord>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return words;
}

std::string FormFileOpenError(const std::string& path)
{
    return "Could not open DFE data file " + path;
}

bool ReadFormHeader(const std::vector<FormWord>& words, FormHeader& header)
{
    const int count = static_cast<int>(std::min<std::size_t>(words.size(), 0x7FFFFFFF));
    if (count < kFormHeaderMinWords || words[0] < 0)
        return false;
    FormHeader h;
    h.headerLength = words[0];
    h.backgroundColor = static_cast<std::uint16_t>(words[1]) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(words[2])) << 16);
    h.scaleMode = words[3];
    h.titleMode = words[4];
    // A word 5 of 500 gives 0.5, 50 is raised to 0.2, and 2000 is cut to 1.0.
    h.screenFraction = std::clamp(words[5] / 1000.0, 0.2, 1.0);
    h.sampleCycles = words[8];
    h.nominalWidth = std::clamp<int>(words[9], 64, 4096);

    const int length = h.headerLength;
    if (length >= 12) {
        if (count <= 10)
            return false;  // the header claims a name but the file ends before its length word
        const int n = words[10];
        // The name must fit in the declared header, so L = 14 admits n up to 7 (11 + 7/2 = 14).
        // Its last character, at word 11 + (n - 1)/2, must also exist: n = 5 ends in word 13, so
        // the file needs 14 words.
        if (11 + n / 2 <= length) {
            h.tmsNameRead = true;
            // The name's words must lie inside the file, not only inside the
            // header length the file claims.
            if (n > 0 && 11 + (n - 1) / 2 >= count)
                return false;
            std::string name;
            for (int k = 0; k < n; ++k) {
                auto word = static_cast<std::uint16_t>(words[11 + k / 2]);
                // Even characters come from the low byte and odd ones from the high byte, and a
                // zero byte ends the name.
                char c = static_cast<char>(k % 2 == 0 ? word & 0xFF : word >> 8);
                if (c == '\0')
                    break;
                name += c;
            }
            h.tmsFileName = TrimBlanks(Utf8FromWindows1252(name));
        }
    }
    header = std::move(h);
    return true;
}

std::string TmsCaption(const FormHeader& header)
{
    if (!header.tmsNameRead)
        return {};
    return "TMS File: " + header.tmsFileName;
}

std::string FormNameFromPath(const std::string& path)
{
    return UpperCase(StripExtension(GetFileNamePart(path)));
}

void GetCreditLines(const std::string& programName, std::string& companyLine, std::string& noticeLine)
{
    if (programName == "Dravik") {
        companyLine = "Dravik Field Instruments";
        noticeLine = "Measurement panel - for use with calibrated instruments only";
    } else {
        companyLine = "Quorvantis - calculations for power and grounding engineers";
        noticeLine = "Check every result against the applicable standards before use";
    }
}
