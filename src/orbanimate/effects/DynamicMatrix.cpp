#include "orbanimate/effects/DynamicMatrix.h"

void DynamicMatrix::create(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return;
    m_width = width;
    m_height = height;
    m_matrix.emplace(static_cast<size_t>(height), std::vector<double>(static_cast<size_t>(width), 0.0));
}

double DynamicMatrix::getValue(int32_t row, int32_t col) const {
    if (!m_matrix || row < 0 || col < 0 || row >= m_height || col >= m_width) return 0;
    return (*m_matrix)[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void DynamicMatrix::setValue(int32_t row, int32_t col, double value) {
    if (!m_matrix || row < 0 || col < 0 || row >= m_height || col >= m_width) return;
    (*m_matrix)[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
}

void DynamicMatrix::loadIdentity() {
    if (!m_matrix) return;
    for (int32_t row = 0; row < m_height; ++row)
        for (int32_t col = 0; col < m_width; ++col) setValue(row, col, row == col ? 1 : 0);
}

bool DynamicMatrix::multiplyNumber(double x) {
    if (!m_matrix) return false;
    for (std::vector<double>& row : *m_matrix)
        for (double& value : row) value = x * value;
    return true;
}

bool DynamicMatrix::add(const DynamicMatrix* other) {
    if (!m_matrix || !other || other->getWidth() != m_width || other->getHeight() != m_height) return false;
    for (int32_t row = 0; row < m_height; ++row)
        for (int32_t col = 0; col < m_width; ++col) setValue(row, col, getValue(row, col) + other->getValue(row, col));
    return true;
}

bool DynamicMatrix::multiply(const DynamicMatrix* other, int32_t) {
    if (!m_matrix || !other || other->getHeight() != m_width) return false;
    const int32_t width = other->getWidth();
    std::vector<std::vector<double>> product(static_cast<size_t>(m_height),
                                             std::vector<double>(static_cast<size_t>(width), 0.0));
    for (int32_t i = 0; i < m_height; ++i)
        for (int32_t j = 0; j < width; ++j) {
            double total = 0;
            for (int32_t k = 0; k < m_width; ++k) total = total + getValue(i, k) * other->getValue(k, j);
            product[static_cast<size_t>(i)][static_cast<size_t>(j)] = total;
        }
    m_width = width;
    m_matrix = std::move(product);
    return true;
}

RT_REFLECT(DynamicMatrix, "orbanimate.effects.DynamicMatrix", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<DynamicMatrix>(a.integer(0), a.integer(1)); });
    r.field("m_width", &DynamicMatrix::m_width);
    r.field("m_height", &DynamicMatrix::m_height);
    r.method("getValue", &DynamicMatrix::getValue);
    r.method("setValue", &DynamicMatrix::setValue);
    r.method("loadIdentity", &DynamicMatrix::loadIdentity);
    r.method("loadZeros", &DynamicMatrix::loadZeros);
    r.method("multiplyNumber", &DynamicMatrix::multiplyNumber);
}
