// The application object of the window system and its event processing.
#pragma once

// Creates the application object (once); argc and argv must outlive it.
void InitPlatformApplication(int& argc, char** argv);
// Creates it with a fixed argument list when none exists yet (tests).
void EnsurePlatformApplication();
// Handles pending events without waiting.
void ProcessPendingEvents();
// Handles events for about the given time.
void ProcessEventsFor(int milliseconds);
