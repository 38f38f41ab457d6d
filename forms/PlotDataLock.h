// The process-wide lock over the curve buffers of plot objects: it keeps a
// curve's arrays from being replaced while a draw or a cursor routine reads
// them. Recursive, so a routine that holds it may call another that takes it.
#pragma once

#include <mutex>

extern std::recursive_mutex PlotDataLock;
