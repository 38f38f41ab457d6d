// Process-wide state of a script run, shared by the interpreter (which sets it),
// the numerical routines and value functions (which read it) and the main
// window (which requests a stop and watches for the end of a run).
#pragma once

#include <atomic>

// 1 when the user asked the running script to stop. Written by the user
// interface thread, polled by the worker between statements and inside the
// long numerical loops.
extern std::atomic<int> StopFlag;

// The poll of the long numerical loops.
inline bool StopRequested()
{
    return StopFlag.load(std::memory_order_relaxed) != 0;
}

// 1 while a run is active: raised when a run is accepted, cleared by the
// worker when it ends.
extern std::atomic<int> RunningFlag;

// While 1, evaluation errors of statements are not reported (the first
// run-up of PLOT and CPLOT). Worker thread only.
extern std::atomic<int> SuppressErrorReports;

// Turns the user's angle unit into radians: DEG_TO_RAD in degree mode, else 1.
// Set at the start of every run; worker thread only.
extern std::atomic<double> AngleFactor;

inline constexpr double DEG_TO_RAD = 0.017453292519943295;
