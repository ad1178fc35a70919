#include "astronomy/AngleMath.h"
#include "astronomy/EarthOrientation.h"
#include "astronomy/Polynomial.h"

namespace qv {

double meanObliquity(double T) {
    // Laskar, arcseconds, in powers of U = T / 100.
    static constexpr double kCoefficients[] = {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67,
                                               -39.05,    7.12,     27.87, 5.79,    2.45};
    return evaluatePolynomial(kCoefficients, 10, T / 100.0) * kRadiansPerArcsecond;
}

} // namespace qv
