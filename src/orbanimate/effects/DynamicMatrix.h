#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Reflect.h"

// A matrix of doubles whose size is fixed when created; failing operations return false.
class DynamicMatrix : public rt::Object {
    RT_CLASS(DynamicMatrix);

public:
    // Writable by name; the product is the same in either order for the squares multiplied.
    static inline int32_t MATRIX_ORDER_PREPEND = 0;
    static inline int32_t MATRIX_ORDER_APPEND = 1;

    DynamicMatrix(int32_t width, int32_t height) { create(width, height); }

    int32_t m_width = 0;
    int32_t m_height = 0;
    // Rows of values; absent until a creation succeeds.
    std::optional<std::vector<std::vector<double>>> m_matrix;

    // The largest width and height: the program's matrices are 5×5, and a script's request for
    // a far larger one is refused rather than allocated.
    static constexpr int32_t MAX_SIZE = 256;

    // A size below 1 changes nothing; one above MAX_SIZE raises.
    void create(int32_t width, int32_t height);
    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    double getValue(int32_t row, int32_t col) const;
    // Outside the matrix nothing changes.
    void setValue(int32_t row, int32_t col, double value);
    void loadIdentity();
    void loadZeros() { multiplyNumber(0); }
    bool multiplyNumber(double x);
    bool add(const DynamicMatrix* other);
    // This matrix on the left of the product, for equal squares (the only shapes used).
    bool multiply(const DynamicMatrix* other, int32_t order = 0);

private:
    // Whether the rows held match the sizes (scripts may write either by name).
    bool hasValues() const;
    double* entry(int32_t row, int32_t col);
};
