// Integer + - * and sign change: the exact result is formed in 64 bits; it
// stays an integer while it fits in 32 bits and becomes the real result
// beyond, so 100000*100000 is 1e10 rather than a wrapped 32-bit value.
// The value operators and the evaluator's short cut for scalar loops share
// these, so both give the same results.
#pragma once

#include <cstdint>

#include "values/Variable.h"

inline bool FitsInt32(int64_t n)
{
    return n >= INT32_MIN && n <= INT32_MAX;
}

// Makes v the integer n when it fits in 32 bits, else the real n (rounded to
// the nearest double: exact up to 2^53).
inline void SetExactInteger(CVariable& v, int64_t n)
{
    if (FitsInt32(n))
        v.SetInteger(static_cast<int32_t>(n));
    else
        v.SetReal(static_cast<double>(n));
}

// The exact sum, difference or product of two 32-bit integers (none of them
// overflows 64 bits).
inline int64_t ExactSum(int32_t a, int32_t b) { return static_cast<int64_t>(a) + b; }
inline int64_t ExactDifference(int32_t a, int32_t b) { return static_cast<int64_t>(a) - b; }
inline int64_t ExactProduct(int32_t a, int32_t b) { return static_cast<int64_t>(a) * b; }
