// The worker thread reaches windows only through the user-interface
// thread: RunOnUiThread runs the call there and waits for it. On the
// user-interface thread it runs the call directly. Once the application
// is shutting down, calls from other threads return at once without
// running. No lock may be held across a call.
#pragma once

#include <functional>

void RunOnUiThread(const std::function<void()>& call);
// Runs the call on the user-interface thread at its next turn of events,
// without waiting for it (also when called there); nothing once the
// application is shutting down.
void PostToUiThread(std::function<void()> call);
bool IsUiThread();
