#pragma once

// What the server benchmarks share: their "--name value" options and the
// percentiles they print.

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

inline QString option(const QStringList &arguments, const QString &name, const QString &fallback = {})
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
}

// The value below which a share `p` (0 to 1) of the values lie.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}
