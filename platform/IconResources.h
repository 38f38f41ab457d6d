// The program's icon resources, by the numbers its windows name them with.
// The program ships no resource files: each picture is drawn here.
#pragma once

#include "platform/Image.h"

// The program's own icon (the classic platform's main-frame icon number).
constexpr int IDR_PROGRAM_ICON = 128;

// The icon resource's picture at size x size pixels, with an alpha channel;
// a null image for an id the program has no icon for.
Image LoadIconResource(int id, int size);
