#pragma once

#include <QString>

namespace r209 {

// The ERP's masks for Brazilian document numbers, as its server routines
// print them: CNPJ and CPF, state registrations and identity numbers. A
// value that is not all digits, or has no mask of its length, is returned
// unchanged.
class DocumentMasks
{
public:
    // 14 digits as 00.000.000/0000-00 (CNPJ), 11 as 000.000.000-00 (CPF).
    static QString formatCnpj(const QString &value);
    // State registrations of legal persons ('J') get the mask of their state
    // when the number has that state's length; identity numbers of natural
    // persons ('F') of nine digits print as 00.000.000-0.
    static QString formatRegistration(const QString &number, const QString &personType, const QString &state);
};

} // namespace r209
