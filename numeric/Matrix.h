// The numerical library's matrix types and kernels in one include.
#pragma once

#include "numeric/ComplexMatrix.h"
#include "numeric/MatrixStorage.h"
#include "numeric/RealMatrix.h"
