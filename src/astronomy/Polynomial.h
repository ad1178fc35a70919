#pragma once

#include <cstdint>

namespace qv {

// x to the power n by repeated multiplication; n <= 0 gives 1.
double integerPower(std::int16_t n, double x);

// c[0] + c[1] x + ... + c[degree] x^degree by Horner's rule. A negative degree gives 0.
double evaluatePolynomial(const double* coefficients, std::int16_t degree, double x);

} // namespace qv
