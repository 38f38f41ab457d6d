// Storage of the numerical library's matrices: the row-pointer layout, its
// allocation and release, plain vectors and the 1-based views.
//
// A matrix is held by a row block of rows + 1 pointer-sized slots. Slot 0
// holds the row count (a signed 32-bit integer); slots 1..rows hold the row
// pointers. The handle is the address of slot 1, so handle[i] is row i and
// handle[i][j] is element (i, j), both 0-based. Each row is a separate array
// of cols elements. The column count is not stored: the owner keeps rows and
// cols beside the handle and passes them to every routine. A null handle
// means no matrix.
//
// Conventions of every numerical routine: failure is a return value (0, 0.0
// or a null handle), never a message; routines with long loops poll StopFlag
// and return failure when it is set; work storage is released on every exit;
// whoever creates a handle owns it and releases it once with the delete
// routine of its type. Allocation failure throws std::bad_alloc, and so does a
// size beyond the storage limit (numeric/StorageLimit.h), before allocating.
#pragma once

#include <complex>
#include <cstdint>

using Complex = std::complex<double>;
using RealMatrix = double**;
using ComplexMatrix = Complex**;

// Allocation; every element starts at zero.
RealMatrix NewRealMatrix(int32_t rows, int32_t cols);
ComplexMatrix NewComplexMatrix(int32_t rows, int32_t cols);
double* NewVector(int32_t n);
// n x 1 and 1 x n matrices holding a copy of values[0..n-1].
RealMatrix NewColumnMatrix(int32_t n, const double* values);
RealMatrix NewRowMatrix(int32_t n, const double* values);

// Release. Null is accepted and does nothing. The row count is read from the
// slot before row 0; the handle must not be in its 1-based view.
void DeleteRealMatrix(RealMatrix a);
void DeleteComplexMatrix(ComplexMatrix z);
// Releases any row block made by this library, whatever its element type.
void DeletePointerMatrix(void* handle);
void DeleteVector(double* v);

// The row count stored in the slot before row 0 of a (0-based) handle.
int32_t StoredRowCount(const void* handle);

// 1-based views, made and undone in place: after ToOneBased, view[i][j] with
// i, j from 1 addresses element (i-1, j-1); view[0] is the count slot and is
// never a row. FromOneBased restores the handle and every row pointer
// exactly. Null handles are left alone.
void ToOneBased(RealMatrix* handle);
void FromOneBased(RealMatrix* handle);
void ComplexToOneBased(ComplexMatrix* handle);
void ComplexFromOneBased(ComplexMatrix* handle);
