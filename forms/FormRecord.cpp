/*
 * Reads a record's fields under a bounds check. Every read goes through Take, which fails the
 * reader when the field would pass the record's own length. The friend readers for 32-bit values,
 * floats and strings call Take and then read the words directly.
 */
#include "forms/FormRecord.h"

#include <bit>

FormRecordReader::FormRecordReader(const FormWord* record, int position)
    : record_(record), length_(record ? record[0] : 0), position_(position)
{
    if (record_ == nullptr || position_ < 0)
        failed_ = true;
}

bool FormRecordReader::Take(int n)
{
    // With length 8 and position 7, Take(1) passes and Take(2) fails. Failure is sticky: once
    // failed_ is set, every later Take fails too.
    if (failed_ || n < 0 || position_ > length_ - n) {
        failed_ = true;
        return false;
    }
    return true;
}

int FormRecordReader::ReadWord()
{
    if (!Take(1))
        return 0;
    return record_[position_++];
}

int FormRecordReader::ReadUnsignedWord()
{
    // The mask turns a sign-extended word of -1 into 65535.
    return ReadWord() & 0xFFFF;
}

void FormRecordReader::Skip(int n)
{
    if (Take(n))
        position_ += n;
}

std::int32_t ReadRecordInt(FormRecordReader& reader)
{
    if (!reader.Take(2))
        return 0;
    auto low = static_cast<std::uint16_t>(reader.record_[reader.position_]);
    auto high = static_cast<std::uint16_t>(reader.record_[reader.position_ + 1]);
    reader.position_ += 2;
    // Casting each half to uint16 first keeps the low word from sign-extending. A low word of -1
    // and a high word of 0 give 65535.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}

double ReadRecordFloat(FormRecordReader& reader)
{
    auto bits = static_cast<std::uint32_t>(ReadRecordInt(reader));
    return static_cast<double>(std::bit_cast<float>(bits));
}

bool ReadRecordString(std::string& text, FormRecordReader& reader)
{
    if (!reader.Take(1))
        return false;
    int length = reader.record_[reader.position_];
    if (length < 0) {
        reader.failed_ = true;
        return false;
    }
    // The length word is consumed only after its sign has been checked.
    reader.position_ += 1;
    if (!reader.Take(length))
        return false;
    std::string read(static_cast<std::size_t>(length), '\0');
    for (int i = 0; i < length; ++i)
        read[i] = static_cast<char>(reader.record_[reader.position_ + i] & 0xFF);
    reader.position_ += length;
    text = Utf8FromWindows1252(read);
    return true;
}
