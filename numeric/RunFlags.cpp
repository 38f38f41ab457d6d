/*
 * Defines the run-state flags: all start at 0, and AngleFactor starts at 1.
 */
#include "numeric/RunFlags.h"

std::atomic<int> StopFlag{0};
std::atomic<int> RunningFlag{0};
std::atomic<int> SuppressErrorReports{0};
std::atomic<double> AngleFactor{1.0};
