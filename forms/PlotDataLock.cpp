/*
 * The one definition of the process-wide plot data lock.
 */
#include "forms/PlotDataLock.h"

std::recursive_mutex PlotDataLock;
