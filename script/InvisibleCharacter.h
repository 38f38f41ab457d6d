// Characters that show nothing where they stand: control, format, line and
// paragraph separator characters, the two noncharacters text editors use as
// frame marks and the other code points a text display ignores. A message that names such a character cannot show it (a
// right-to-left override would turn the rest of the message around, a line
// separator would break it), so it names it by its code point.
#pragma once

bool IsInvisibleCharacter(char32_t code);
