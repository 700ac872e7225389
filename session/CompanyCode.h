#pragma once

#include <QString>
#include <QtGlobal>

namespace r209 {

// A company code as the host hands it over: a double from SetEmpresa, a text
// from the "DEFAULT COMPANY" line. The session binds it as a number and reads
// it back as a 32-bit integer, so a code must be finite and lie within that
// range; anything else is refused here, before any conversion to an integer.
class CompanyCode
{
public:
    // `code` unchanged when it is usable; throws r209::Error otherwise.
    static double checked(double code);
    // The code as a whole number, the fraction dropped; throws r209::Error
    // when it is not finite or lies outside the 32-bit range.
    static qint32 toInt(double code);
    // The "DEFAULT COMPANY" text read with the product locale's decimal
    // separator (no thousands separators, blanks around it allowed). An empty
    // text or one that is not a number gives 0; a number outside the range
    // throws r209::Error.
    static double fromText(const QString &text);
};

} // namespace r209
