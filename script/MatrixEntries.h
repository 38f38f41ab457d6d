// The entries of a MATRIX block in order, as the compile pass leaves them. A
// plain number (the usual entry) keeps only its value; any other entry is an
// expression, compiled into the statement's next argument. Nine bytes per
// entry, so that a large block of typed numbers costs little beside the
// matrix it fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MatrixEntries {
public:
    void Clear()
    {
        values.clear();
        kinds.clear();
    }
    void Reserve(size_t count)
    {
        values.reserve(count);
        kinds.reserve(count);
    }
    void AddNumber(double value, bool rowEnd) { Add(value, rowEnd ? RowEnd : 0); }
    void AddExpression(bool rowEnd) { Add(0.0, Expression | (rowEnd ? RowEnd : 0)); }

    size_t Size() const { return kinds.size(); }
    // True when entry k was followed by a ";" (it ends its row).
    bool IsRowEnd(size_t k) const { return (kinds[k] & RowEnd) != 0; }
    bool IsExpression(size_t k) const { return (kinds[k] & Expression) != 0; }
    // The value of a plain number entry.
    double Value(size_t k) const { return values[k]; }

private:
    enum : uint8_t { RowEnd = 1, Expression = 2 };
    std::vector<double> values;  // 0.0 for an expression
    std::vector<uint8_t> kinds;

    void Add(double value, int kind)
    {
        values.push_back(value);
        kinds.push_back(static_cast<uint8_t>(kind));
    }
};
