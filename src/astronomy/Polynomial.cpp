/*
 * Evaluates powers and polynomials by plain loops, without calling std::pow.
 */
#include "astronomy/Polynomial.h"

namespace qv {

double integerPower(std::int16_t n, double x) {
    double result = 1.0;
    for (std::int16_t i = 0; i < n; ++i)
        result *= x;
    return result;
}

double evaluatePolynomial(const double* coefficients, std::int16_t degree, double x) {
    if (degree < 0) return 0.0;
    double a = coefficients[degree];
    // For coefficients {1, 2, 3} at x = 2, a runs 3, 8, 17.
    for (int i = degree - 1; i >= 0; --i)
        a = a * x + coefficients[i];
    return a;
}

} // namespace qv
