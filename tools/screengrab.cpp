// screengrab: saves the whole screen of $DISPLAY, or one rectangle of it,
// as a PNG file.
//
//   screengrab <output.png> [<x> <y> <width> <height>]
#include <cstdio>
#include <cstdlib>

#include "platform/ScreenGrab.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: screengrab <output.png> [<x> <y> <width> <height>]\n");
        return 2;
    }
    Rect area{};
    if (argc == 6) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        area = {x, y, x + std::atoi(argv[4]), y + std::atoi(argv[5])};
    }
    if (!SaveScreenPng(argv[1], argc == 6 ? &area : nullptr)) {
        std::fprintf(stderr, "screengrab: no picture of the screen\n");
        return 1;
    }
    return 0;
}
