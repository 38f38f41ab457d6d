// screengrab: saves the whole screen of $DISPLAY as a PNG file.
//
//   screengrab <output.png>
#include <cstdio>

#include "platform/ScreenGrab.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screengrab <output.png>\n");
        return 2;
    }
    if (!SaveScreenPng(argv[1])) {
        std::fprintf(stderr, "screengrab: no picture of the screen\n");
        return 1;
    }
    return 0;
}
