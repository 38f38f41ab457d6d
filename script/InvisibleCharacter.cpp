#include "script/InvisibleCharacter.h"

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// The general categories Cc, Cf, Zl and Zp as Python's unicodedata gives
// them (Unicode 14.0), joined with the default-ignorable code points of the
// Unicode character database (DerivedCoreProperties.txt: the Hangul fillers,
// the variation selectors, the combining grapheme joiner, the Khmer inherent
// vowels, the unassigned U+2065, U+FFF0-FFF8 and the whole tag block).
// Also the noncharacters U+FDD0 and U+FDD1, which text editors use inside
// as frame marks: the program's editor holds them as characters it shows as
// nothing. Spaces (Zs) are not here: a no-break space shows as the gap it
// is. Sorted, not overlapping.
constexpr CodeRange kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFDD0, 0xFDD1},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x13438},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

} // namespace

bool IsInvisibleCharacter(char32_t code)
{
    // The first range that ends at or after the code.
    const auto range = std::lower_bound(std::begin(kInvisible), std::end(kInvisible), code,
                                        [](const CodeRange& r, char32_t c) { return r.last < c; });
    return range != std::end(kInvisible) && range->first <= code;
}
