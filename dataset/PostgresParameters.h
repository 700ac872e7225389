#pragma once

#include "dataset/StatementBinding.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

namespace r209 {

// The values bound to a statement's numbered parameters, in the arrays
// libpq's PQsendQueryParams takes. Each value is sent in the text form the
// server reads for the parameter's type, which the server infers from where
// the placeholder stands; byte arrays go in binary. A name without a
// binding is sent as null.
class PostgresParameters
{
public:
    // `names[n - 1]` is the ":NAME" that $n stands for.
    PostgresParameters(const QStringList &names, const QList<StatementBinding> &bindings);
    PostgresParameters(const PostgresParameters &) = delete;
    PostgresParameters &operator=(const PostgresParameters &) = delete;

    int count() const { return int(m_data.size()); }
    // Valid while this object lives; null entries are nulls.
    const char *const *values() const { return m_values.data(); }
    const int *lengths() const { return m_lengths.data(); }
    const int *formats() const { return m_formats.data(); }

private:
    std::vector<QByteArray> m_data;
    std::vector<const char *> m_values;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

} // namespace r209
