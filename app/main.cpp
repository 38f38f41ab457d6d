// The quorvantis program: the window system's application object, then the
// application's start-up, which runs the main window until it closes.
#include "app/QuorvantisApp.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    InitPlatformApplication(argc, argv);
    theApp.InitInstance();
    return 0;
}
