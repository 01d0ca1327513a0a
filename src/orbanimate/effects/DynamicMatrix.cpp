/*
 * Stores a matrix of doubles as a list of rows and does the arithmetic on it. Single cells are
 * reached through entry(), which checks both the declared sizes and the rows really present, so
 * getValue reads 0 and setValue does nothing outside them. Operations that need a well-formed
 * matrix ask hasValues() first and report false, or do nothing, when it fails.
 */
#include "orbanimate/effects/DynamicMatrix.h"

#include <string>

#include "runtime/Error.h"

void DynamicMatrix::create(int32_t width, int32_t height) {
    // A size below 1 leaves the current sizes and values untouched, as does the exception below,
    // because both checks come before the first assignment.
    if (width < 1 || height < 1) return;
    if (width > MAX_SIZE || height > MAX_SIZE)
        throw rt::Error(rt::Value("DynamicMatrix: " + std::to_string(width) + "x" + std::to_string(height) +
                                  " is larger than " + std::to_string(MAX_SIZE) + "x" + std::to_string(MAX_SIZE)));
    m_width = width;
    m_height = height;
    // Rows are the outer list: height many, each with width zeros. Earlier values are dropped.
    m_matrix.emplace(static_cast<size_t>(height), std::vector<double>(static_cast<size_t>(width), 0.0));
}

// The entry at row and column, when the matrix and the rows it holds reach it: scripts may
// write the sizes and the rows by name, apart.
double* DynamicMatrix::entry(int32_t row, int32_t col) {
    if (!m_matrix || row < 0 || col < 0 || row >= m_height || col >= m_width) return nullptr;
    if (static_cast<size_t>(row) >= m_matrix->size()) return nullptr;
    std::vector<double>& values = (*m_matrix)[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < values.size() ? &values[static_cast<size_t>(col)] : nullptr;
}

// True only if the rows match the declared sizes exactly; one row that is too short or too long is
// enough to fail.
bool DynamicMatrix::hasValues() const {
    if (!m_matrix || m_height < 1 || m_width < 1 || m_matrix->size() != static_cast<size_t>(m_height)) return false;
    for (const std::vector<double>& row : *m_matrix)
        if (row.size() != static_cast<size_t>(m_width)) return false;
    return true;
}

double DynamicMatrix::getValue(int32_t row, int32_t col) const {
    // Borrows the bounds check of the non-const entry(); the pointer is only read here.
    const double* value = const_cast<DynamicMatrix*>(this)->entry(row, col);
    return value ? *value : 0;
}

void DynamicMatrix::setValue(int32_t row, int32_t col, double value) {
    if (double* at = entry(row, col)) *at = value;
}

void DynamicMatrix::loadIdentity() {
    if (!hasValues()) return;
    // Also works for matrices that are not square: cells beyond the diagonal become 0.
    for (int32_t row = 0; row < m_height; ++row)
        for (int32_t col = 0; col < m_width; ++col) setValue(row, col, row == col ? 1 : 0);
}

bool DynamicMatrix::multiplyNumber(double x) {
    // Walks the rows actually stored and not the declared sizes, so it needs no match between
    // them.
    if (!m_matrix) return false;
    for (std::vector<double>& row : *m_matrix)
        for (double& value : row) value = x * value;
    return true;
}

bool DynamicMatrix::add(const DynamicMatrix* other) {
    if (!hasValues() || !other || !other->hasValues() || other->getWidth() != m_width ||
        other->getHeight() != m_height)
        return false;
    // Each cell is read before it is written and depends on no other, so adding a matrix to itself
    // doubles it.
    for (int32_t row = 0; row < m_height; ++row)
        for (int32_t col = 0; col < m_width; ++col) setValue(row, col, getValue(row, col) + other->getValue(row, col));
    return true;
}

bool DynamicMatrix::multiply(const DynamicMatrix* other, int32_t) {
    // This matrix is the left factor, so its width must equal the other's height: 2 rows by 3
    // columns times 3 by 4 gives 2 by 4.
    if (!hasValues() || !other || !other->hasValues() || other->getHeight() != m_width) return false;
    const int32_t width = other->getWidth();
    // The result is gathered apart because the loops still read the old cells, and the other
    // matrix may be this very one.
    std::vector<std::vector<double>> product(static_cast<size_t>(m_height),
                                             std::vector<double>(static_cast<size_t>(width), 0.0));
    for (int32_t i = 0; i < m_height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            double total = 0;
            for (int32_t k = 0; k < m_width; ++k) total = total + getValue(i, k) * other->getValue(k, j);
            product[static_cast<size_t>(i)][static_cast<size_t>(j)] = total;
        }
    // Width and rows must change together, or hasValues() would fail from here on; the height
    // stays the same.
    m_width = width;
    m_matrix = std::move(product);
    return true;
}

RT_REFLECT(DynamicMatrix, "orbanimate.effects.DynamicMatrix", rt::Object) {
    // The script constructor takes the width first, then the height, whereas getValue and setValue
    // take the row first.
    r.construct([](rt::Args a) { return rt::make<DynamicMatrix>(a.integer(0), a.integer(1)); });
    r.field("m_width", &DynamicMatrix::m_width);
    r.field("m_height", &DynamicMatrix::m_height);
    r.field("m_matrix", &DynamicMatrix::m_matrix);
    r.staticField("MATRIX_ORDER_PREPEND", &DynamicMatrix::MATRIX_ORDER_PREPEND);
    r.staticField("MATRIX_ORDER_APPEND", &DynamicMatrix::MATRIX_ORDER_APPEND);
    r.method("create", &DynamicMatrix::create);
    r.method("getWidth", &DynamicMatrix::getWidth);
    r.method("getHeight", &DynamicMatrix::getHeight);
    r.method("getValue", &DynamicMatrix::getValue);
    r.method("setValue", &DynamicMatrix::setValue);
    r.method("loadIdentity", &DynamicMatrix::loadIdentity);
    r.method("loadZeros", &DynamicMatrix::loadZeros);
    r.method("multiplyNumber", &DynamicMatrix::multiplyNumber);
    r.method("add", &DynamicMatrix::add);
    r.method("multiply", &DynamicMatrix::multiply, {0});
}
