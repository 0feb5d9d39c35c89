#include "utils/number_format.h"

#include <algorithm>
#include <cmath>

QString formatDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The tolerance covers the representation error of the quotients shown (ratings, shares), far below any real
    // difference between two of them.
    const double rounded = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, std::abs(scaled)));
    // 0.0 rather than -0.0 for small negative values.
    return QString::number(rounded == 0.0 ? 0.0 : rounded / scale, 'f', decimals);
}
