#include "numeric/MatrixStorage.h"

#include "numeric/StorageLimit.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Every block and row comes from calloc so that one release routine can free
// a row block of any element type, and so that new rows are zero-filled
// ((0, 0) complex values are all-zero bits too).
void* ZeroedBlock(size_t count, size_t size)
{
    void* p = std::calloc(count == 0 ? 1 : count, size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Allocates the row block and its rows of elementSize bytes each; returns the
// handle (slot 1). A matrix beyond the storage limit is refused before any
// allocation; when a row cannot be had, the rows made so far and the block
// are released before the failure is passed on.
void** NewRowBlock(int32_t rows, int32_t cols, size_t elementSize)
{
    int32_t count = rows < 0 ? 0 : rows;
    size_t width = cols < 0 ? 0 : static_cast<size_t>(cols);
    RequireStorage(count, static_cast<double>(width) * static_cast<double>(elementSize) + sizeof(void*));
    void** block = static_cast<void**>(ZeroedBlock(static_cast<size_t>(count) + 1, sizeof(void*)));
    std::memcpy(block, &count, sizeof count);
    for (int32_t i = 0; i < count; i++) {
        try {
            block[i + 1] = ZeroedBlock(width, elementSize);
        } catch (const std::bad_alloc&) {
            for (int32_t k = 0; k < i; k++)
                std::free(block[k + 1]);
            std::free(block);
            throw;
        }
    }
    return block + 1;
}

// Row pointers of a view move by whole elements outside their arrays; doing
// it on the integer value keeps the arithmetic well defined.
template <typename T>
T* Shifted(T* p, long elements)
{
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(p) + elements * static_cast<long>(sizeof(T)));
}

template <typename T>
void MakeOneBased(T*** handle)
{
    if (*handle == nullptr)
        return;
    int32_t count = StoredRowCount(*handle);
    for (int32_t i = 0; i < count; i++)
        (*handle)[i] = Shifted((*handle)[i], -1);
    *handle -= 1;
}

template <typename T>
void MakeZeroBased(T*** handle)
{
    if (*handle == nullptr)
        return;
    *handle += 1;
    int32_t count = StoredRowCount(*handle);
    for (int32_t i = 0; i < count; i++)
        (*handle)[i] = Shifted((*handle)[i], 1);
}

}  // namespace

int32_t StoredRowCount(const void* handle)
{
    int32_t count;
    std::memcpy(&count, static_cast<const void* const*>(handle) - 1, sizeof count);
    return count;
}

RealMatrix NewRealMatrix(int32_t rows, int32_t cols)
{
    return reinterpret_cast<RealMatrix>(NewRowBlock(rows, cols, sizeof(double)));
}

ComplexMatrix NewComplexMatrix(int32_t rows, int32_t cols)
{
    return reinterpret_cast<ComplexMatrix>(NewRowBlock(rows, cols, sizeof(Complex)));
}

double* NewVector(int32_t n)
{
    RequireStorage(n, sizeof(double));
    return static_cast<double*>(ZeroedBlock(n < 0 ? 0 : static_cast<size_t>(n), sizeof(double)));
}

RealMatrix NewColumnMatrix(int32_t n, const double* values)
{
    RealMatrix m = NewRealMatrix(n, 1);
    for (int32_t i = 0; i < n; i++)
        m[i][0] = values[i];
    return m;
}

RealMatrix NewRowMatrix(int32_t n, const double* values)
{
    RealMatrix m = NewRealMatrix(1, n);
    if (n > 0)
        std::memcpy(m[0], values, static_cast<size_t>(n) * sizeof(double));
    return m;
}

void DeletePointerMatrix(void* handle)
{
    if (handle == nullptr)
        return;
    void** rows = static_cast<void**>(handle);
    int32_t count = StoredRowCount(handle);
    for (int32_t i = 0; i < count; i++)
        std::free(rows[i]);
    std::free(rows - 1);
}

void DeleteRealMatrix(RealMatrix a)
{
    DeletePointerMatrix(a);
}

void DeleteComplexMatrix(ComplexMatrix z)
{
    DeletePointerMatrix(z);
}

void DeleteVector(double* v)
{
    std::free(v);
}

void ToOneBased(RealMatrix* handle)
{
    MakeOneBased(handle);
}

void FromOneBased(RealMatrix* handle)
{
    MakeZeroBased(handle);
}

void ComplexToOneBased(ComplexMatrix* handle)
{
    MakeOneBased(handle);
}

void ComplexFromOneBased(ComplexMatrix* handle)
{
    MakeZeroBased(handle);
}
