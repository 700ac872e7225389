#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace r209 {

class DemoRandom;

// The fixed part of the demo data of a beef packer: its plants, its product
// list, the towns its customers are in, and the makers of registry numbers,
// plates and logos.
class DemoCatalog
{
public:
    struct Company
    {
        int code;
        QString name;
        QVariant sif;                // null: a plant without federal inspection
        QVariant showShippedProduct; // zovek_ven.parametros.exibe_prod_expedicao
        double share;                // of the orders
        bool demoUserMayUse;
    };

    enum class Kind { Cut, ByProduct, Quarter, Carcass };

    struct Product
    {
        int sequence;
        QString code;
        QString description;
        QString classification;
        Kind kind;
        int shelfLifeDays;
        double boxWeight; // nominal kg per box or piece
        int substitute;   // sequence of the product sometimes shipped instead, or 0
    };

    struct Town
    {
        QString name;
        QString state;
        int postalPrefix; // first five digits of the CEP
    };

    static const QList<Company> &companies();
    static const QList<Product> &products();
    static const QList<Town> &towns();
    static const QList<QString> &streets();
    static const QList<QString> &customerKinds();
    static const QList<QString> &customerNames();
    static const QList<QString> &partnerSifs();

    // Registry numbers with valid check digits.
    static QString cnpj(DemoRandom &random);
    static QString cpf(DemoRandom &random);
    // A state registration with the digit count of the state's mask.
    static QString stateRegistration(DemoRandom &random, const QString &state);
    // "ABC1D23" (Mercosul) or "ABC1234".
    static QString plate(DemoRandom &random);
    // A small BMP of the company's colours.
    static QByteArray logo(int companyCode);
};

} // namespace r209
