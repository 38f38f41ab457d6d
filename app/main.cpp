// The quorvantis program: the window system's application object, then the
// application's start-up, which runs the main window until it closes.
#include "app/QuorvantisApp.h"
#include "platform/Application.h"
#include "platform/FileSave.h"

int main(int argc, char** argv)
{
    // Under a file-size limit a save is refused with a message; without
    // this the limit's signal would end the program, edits and all (the
    // sound system's client already reaches the limit at start-up).
    LetWritesFailAtTheFileSizeLimit();
    InitPlatformApplication(argc, argv);
    theApp.InitInstance();
    return 0;
}
