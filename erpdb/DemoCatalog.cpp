/*
 * Supplies the fixed lists and the random identifiers from which demonstration data can be made
 * up. The list methods each build a static list on first use and return a reference to that same
 * list from then on, so callers share it and no copy is made. The identifier methods draw from the
 * caller's random source and keep no state of their own, so what they return depends on that
 * source and on the order of the calls. The logo is drawn from the company code alone, with no
 * random draw.
 */
#include "erpdb/DemoCatalog.h"

#include "erpdb/DemoRandom.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>

namespace r209 {

namespace {

// Check digit of the Brazilian registries: weighted sum modulo 11.
int checkDigit(const QString &digits, const QList<int> &weights)
{
    // The weights set how many digits are read, so the text must hold at least that many. A sum of
    // 162 leaves 8 and gives 11 - 8 = 3. Remainders 0 and 1 give 0, because 11 and 10 would not
    // fit in one digit.
    int sum = 0;
    for (int i = 0; i < weights.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

// Makes one draw for each digit and keeps leading zeros, which is why the result is text and not a
// number.
QString randomDigits(DemoRandom &random, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits.append(QChar(u'0' + random.between(0, 9)));
    return digits;
}

} // namespace

const QList<DemoCatalog::Company> &DemoCatalog::companies()
{
    // An empty QVariant() says that there is no value, which is different from 0: the second row
    // holds a real 0 where the third holds nothing. The fractions 0.70, 0.18, 0.09 and 0.03 add up
    // to 1.00.
    static const QList<Company> list{
        {1, QStringLiteral("Frigorífico Vale do Cerrado Ltda"), 2179, 1, 0.70, true},
        {2, QStringLiteral("Frigorífico Serra Azul S.A."), 337, 0, 0.18, true},
        {3, QStringLiteral("Carnes Pantanal Exportadora Ltda"), 12045, QVariant(), 0.09, true},
        {4, QStringLiteral("Charqueada Rio Pardo Ltda"), QVariant(), 2, 0.03, false},
    };
    return list;
}

const QList<DemoCatalog::Product> &DemoCatalog::products()
{
    // The first number of a row is its key and not its position: the keys jump from 16 to 21 and
    // from 33 to 35, so a row has to be searched for by key. A last number other than 0 is the key
    // of another row in this list: 1 points to 31, 5 to 35. Removing or renumbering such a row
    // means changing the row that points to it. The short text goes with the kind: "des" with Cut,
    // "miu" with ByProduct, "cco" with Quarter and "car" with Carcass.
    static const QList<Product> list{
        {1, QStringLiteral("1001"), QStringLiteral("Picanha Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 18, 31},
        {2, QStringLiteral("1002"), QStringLiteral("Contrafilé Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 25, 32},
        {3, QStringLiteral("1003"), QStringLiteral("Alcatra Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 25, 33},
        {4, QStringLiteral("1004"), QStringLiteral("Fraldinha Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 20, 0},
        {5, QStringLiteral("1005"), QStringLiteral("Acém Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 28, 35},
        {6, QStringLiteral("1006"), QStringLiteral("Costela Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 60, 28, 36},
        {7, QStringLiteral("1007"), QStringLiteral("Cupim Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 20, 0},
        {8, QStringLiteral("1008"), QStringLiteral("Maminha Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 18, 0},
        {9, QStringLiteral("1009"), QStringLiteral("Filé Mignon Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 18, 0},
        {10, QStringLiteral("1010"), QStringLiteral("Patinho Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 25, 0},
        {11, QStringLiteral("1011"), QStringLiteral("Coxão Mole Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 28, 0},
        {12, QStringLiteral("1012"), QStringLiteral("Coxão Duro Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 28, 0},
        {13, QStringLiteral("1013"), QStringLiteral("Músculo Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 25, 0},
        {14, QStringLiteral("1014"), QStringLiteral("Paleta Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 28, 0},
        {15, QStringLiteral("1015"), QStringLiteral("Peito Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 28, 0},
        {16, QStringLiteral("1016"), QStringLiteral("Lagarto Bovino Resfriado"), QStringLiteral("des"), Kind::Cut, 90, 22, 0},
        {21, QStringLiteral("3001"), QStringLiteral("Fígado Bovino Congelado"), QStringLiteral("miu"), Kind::ByProduct, 720, 20, 0},
        {22, QStringLiteral("3002"), QStringLiteral("Língua Bovina Congelada"), QStringLiteral("miu"), Kind::ByProduct, 720, 18, 0},
        {23, QStringLiteral("3003"), QStringLiteral("Coração Bovino Congelado"), QStringLiteral("miu"), Kind::ByProduct, 720, 20, 0},
        {24, QStringLiteral("3004"), QStringLiteral("Rabo Bovino Congelado"), QStringLiteral("miu"), Kind::ByProduct, 720, 15, 0},
        {25, QStringLiteral("3005"), QStringLiteral("Bucho Bovino Cozido Congelado"), QStringLiteral("miu"), Kind::ByProduct, 540, 20, 0},
        {26, QStringLiteral("3006"), QStringLiteral("Mocotó Bovino Congelado"), QStringLiteral("miu"), Kind::ByProduct, 720, 20, 0},
        {31, QStringLiteral("2001"), QStringLiteral("Picanha Bovina Congelada"), QStringLiteral("des"), Kind::Cut, 720, 18, 0},
        {32, QStringLiteral("2002"), QStringLiteral("Contrafilé Bovino Congelado"), QStringLiteral("des"), Kind::Cut, 720, 25, 0},
        {33, QStringLiteral("2003"), QStringLiteral("Alcatra com Maminha Resfriada"), QStringLiteral("des"), Kind::Cut, 90, 27, 0},
        {35, QStringLiteral("2005"), QStringLiteral("Acém Bovino Congelado"), QStringLiteral("des"), Kind::Cut, 720, 28, 0},
        {36, QStringLiteral("2006"), QStringLiteral("Costela Janela Bovina Resfriada"), QStringLiteral("des"), Kind::Cut, 60, 30, 0},
        {41, QStringLiteral("4001"), QStringLiteral("Traseiro Serrote Bovino Resfriado"), QStringLiteral("cco"), Kind::Quarter, 15, 75, 0},
        {42, QStringLiteral("4002"), QStringLiteral("Dianteiro com 5 Costelas Resfriado"), QStringLiteral("cco"), Kind::Quarter, 15, 55, 0},
        {43, QStringLiteral("4003"), QStringLiteral("Ponta de Agulha Bovina Resfriada"), QStringLiteral("cco"), Kind::Quarter, 15, 30, 0},
        {51, QStringLiteral("5001"), QStringLiteral("Meia Carcaça Bovina Resfriada"), QStringLiteral("car"), Kind::Carcass, 10, 130, 0},
    };
    return list;
}

const QList<DemoCatalog::Town> &DemoCatalog::towns()
{
    // Each state used here has its own length in stateRegistration. A town in a state that is not
    // in that table would get the default of 9 digits there.
    static const QList<Town> list{
        {QStringLiteral("São Paulo"), QStringLiteral("SP"), 1000},
        {QStringLiteral("Campinas"), QStringLiteral("SP"), 13000},
        {QStringLiteral("Ribeirão Preto"), QStringLiteral("SP"), 14000},
        {QStringLiteral("Belo Horizonte"), QStringLiteral("MG"), 30000},
        {QStringLiteral("Uberlândia"), QStringLiteral("MG"), 38400},
        {QStringLiteral("Curitiba"), QStringLiteral("PR"), 80000},
        {QStringLiteral("Londrina"), QStringLiteral("PR"), 86000},
        {QStringLiteral("Porto Alegre"), QStringLiteral("RS"), 90000},
        {QStringLiteral("Florianópolis"), QStringLiteral("SC"), 88000},
        {QStringLiteral("Goiânia"), QStringLiteral("GO"), 74000},
        {QStringLiteral("Anápolis"), QStringLiteral("GO"), 75000},
        {QStringLiteral("Campo Grande"), QStringLiteral("MS"), 79000},
        {QStringLiteral("Dourados"), QStringLiteral("MS"), 79800},
        {QStringLiteral("Cuiabá"), QStringLiteral("MT"), 78000},
        {QStringLiteral("Rondonópolis"), QStringLiteral("MT"), 78700},
        {QStringLiteral("Porto Velho"), QStringLiteral("RO"), 76800},
        {QStringLiteral("Palmas"), QStringLiteral("TO"), 77000},
        {QStringLiteral("Salvador"), QStringLiteral("BA"), 40000},
        {QStringLiteral("Rio de Janeiro"), QStringLiteral("RJ"), 20000},
    };
    return list;
}

const QList<QString> &DemoCatalog::streets()
{
    // The kind of road is part of each text, and one entry already holds a comma and a kilometre
    // mark, so a comma does not reliably end the street name.
    static const QList<QString> list{
        QStringLiteral("Avenida Brasil"),        QStringLiteral("Rua XV de Novembro"),
        QStringLiteral("Rua Sete de Setembro"),  QStringLiteral("Avenida Getúlio Vargas"),
        QStringLiteral("Rua das Acácias"),       QStringLiteral("Avenida Afonso Pena"),
        QStringLiteral("Rua Marechal Deodoro"),  QStringLiteral("Avenida Goiás"),
        QStringLiteral("Rua Barão do Rio Branco"), QStringLiteral("Rodovia BR-163, Km 12"),
        QStringLiteral("Rua São João"),          QStringLiteral("Avenida dos Bandeirantes"),
        QStringLiteral("Rua Tiradentes"),        QStringLiteral("Avenida Presidente Vargas"),
        QStringLiteral("Rua Dom Pedro II"),      QStringLiteral("Estrada do Matadouro"),
    };
    return list;
}

const QList<QString> &DemoCatalog::customerKinds()
{
    // These read as the first half of a trade name, with an entry of customerNames after it, as in
    // "Casa de Carnes Boi Gordo". The 9 kinds and 18 names allow 162 different pairs.
    static const QList<QString> list{
        QStringLiteral("Supermercado"), QStringLiteral("Açougue"),   QStringLiteral("Casa de Carnes"),
        QStringLiteral("Distribuidora de Alimentos"), QStringLiteral("Churrascaria"), QStringLiteral("Mercado"),
        QStringLiteral("Atacadista"),   QStringLiteral("Restaurante"), QStringLiteral("Comercial de Carnes"),
    };
    return list;
}

const QList<QString> &DemoCatalog::customerNames()
{
    // "do Vale" begins in lower case because it only reads well after another word, such as one
    // from customerKinds.
    static const QList<QString> list{
        QStringLiteral("São Jorge"),  QStringLiteral("Boi Gordo"),  QStringLiteral("Bom Preço"),
        QStringLiteral("Ipiranga"),   QStringLiteral("Santa Luzia"), QStringLiteral("Três Irmãos"),
        QStringLiteral("Nova Era"),   QStringLiteral("Central"),    QStringLiteral("do Vale"),
        QStringLiteral("Gaúcho"),     QStringLiteral("Mineiro"),    QStringLiteral("Bandeirante"),
        QStringLiteral("Primavera"),  QStringLiteral("Estrela"),    QStringLiteral("Paraíso"),
        QStringLiteral("Pioneiro"),   QStringLiteral("Real"),       QStringLiteral("Aliança"),
    };
    return list;
}

const QList<QString> &DemoCatalog::partnerSifs()
{
    // Kept as text, unlike the numbers in companies, and none of the four repeats a number listed
    // there.
    static const QList<QString> list{QStringLiteral("1940"), QStringLiteral("4267"), QStringLiteral("76"),
                                     QStringLiteral("3250")};
    return list;
}

// Gives 14 digits without punctuation: 8 random ones, the fixed "0001" and two check digits. The
// order matters, since the second check digit is computed over 13 digits that include the first
// one.
QString DemoCatalog::cnpj(DemoRandom &random)
{
    QString digits = randomDigits(random, 8) + QStringLiteral("0001");
    // Twelve weights for the twelve digits so far. They run from 2 at the right end up to 9 and
    // start again at 2, so the fixed "0001" adds 1 * 2 = 2 to the sum.
    digits.append(QChar(u'0' + checkDigit(digits, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    // One weight more than before, as the text has grown by the first check digit, which takes the
    // weight 2 here.
    digits.append(QChar(u'0' + checkDigit(digits, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    return digits;
}

// Gives 11 digits without punctuation, built in the same way as cnpj but with 9 random digits and
// weights that rise from 2 at the right without starting again.
QString DemoCatalog::cpf(DemoRandom &random)
{
    QString digits = randomDigits(random, 9);
    digits.append(QChar(u'0' + checkDigit(digits, {10, 9, 8, 7, 6, 5, 4, 3, 2})));
    // Reads the first check digit as its tenth digit, so it cannot be computed before the line
    // above has run.
    digits.append(QChar(u'0' + checkDigit(digits, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
    return digits;
}

// Only the length follows the state; the digits are all random and no check digit is worked out,
// unlike in cnpj and cpf.
QString DemoCatalog::stateRegistration(DemoRandom &random, const QString &state)
{
    static const QHash<QString, int> lengths{
        {QStringLiteral("SP"), 12}, {QStringLiteral("MG"), 13}, {QStringLiteral("PR"), 10},
        {QStringLiteral("RS"), 10}, {QStringLiteral("SC"), 9},  {QStringLiteral("GO"), 9},
        {QStringLiteral("MS"), 9},  {QStringLiteral("MT"), 11}, {QStringLiteral("RO"), 14},
        {QStringLiteral("TO"), 9},  {QStringLiteral("BA"), 8},  {QStringLiteral("RJ"), 8},
    };
    // A state missing from the table gets 9 digits. "SP" gives 12, and so takes 12 draws from the
    // random source.
    return randomDigits(random, lengths.value(state, 9));
}

// Gives seven characters without a separator, in one of two patterns that differ only in the
// fifth: a letter as in ABC1D23, or a digit as in ABC1234.
QString DemoCatalog::plate(DemoRandom &random)
{
    QString text;
    for (int i = 0; i < 3; ++i)
        text.append(QChar(u'A' + random.between(0, 25)));
    text.append(QChar(u'0' + random.between(0, 9)));
    // The letter comes from the first ten of the alphabet, A to J, one for each digit that could
    // stand in its place.
    if (random.chance(0.6))
        text.append(QChar(u'A' + random.between(0, 9)));
    else
        text.append(QChar(u'0' + random.between(0, 9)));
    text.append(randomDigits(random, 2));
    return text;
}

// Returns the bytes of a complete BMP file, 96 by 48 pixels, and gives the same picture for the
// same code each time.
QByteArray DemoCatalog::logo(int companyCode)
{
    static const QList<QColor> colours{QColor(0x8b, 0x1a, 0x1a), QColor(0x1f, 0x4e, 0x79), QColor(0x2e, 0x6b, 0x30),
                                       QColor(0x7a, 0x4b, 0x12)};
    // Codes 1 to 4 take the four colours in turn and 5 starts again with the first. qAbs keeps the
    // index from going negative for codes below 1: code 0 gives 1 and so shares the colour of code
    // 2.
    const QColor colour = colours.at(qAbs(companyCode - 1) % colours.size());
    QImage image(96, 48, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the rounded shape drawn later leaves a margin of 2
    // pixels and the corners uncovered, so the background has to be filled first.
    image.fill(Qt::white);
    {
        // Shapes only: drawing text would need a GUI application for fonts.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Without this each shape would also get an outline in the painter's default pen.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(2, 2, 92, 44), 8, 8);
        // Later shapes cover earlier ones, so the white disc and the two lighter bars have to come
        // after the coloured plate.
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(10, 10, 28, 28));
        painter.setBrush(colour.lighter(160));
        painter.drawRect(QRectF(46, 14, 40, 6));
        painter.drawRect(QRectF(46, 28, 30, 6));
    }
    // The block above ends the painter's life before the image is saved, so that nothing is still
    // painting on it.
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first and therefore outlives it.
    // It has to be open for writing before the image is saved into it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which Qt could infer it.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace r209
