// The data set builder every reader fills: which type a column's values
// arrive in (a type the caller declares for its position, else the column's
// own, from the type map's rules on the embedded database's declared
// types), and the data set it hands over.

#include "dataset/DataSetBuilder.h"
#include "dataset/TypeMap.h"

#include <QDateTime>
#include <QTest>

using namespace r209;

// Checks the path a reader takes through DataSetBuilder: declared types go to the constructor,
// addColumn answers with the type that column's values are to have, append takes the values one
// after another, and finish hands over a MemoryDataSet and leaves the builder empty.
// TypeMap::embeddedTypeOf, which turns a declared column type of the embedded database into a
// QMetaType, is checked on its own. The macro lets lists of types serve as columns of test data.
Q_DECLARE_METATYPE(QList<QMetaType>)

class TestDataSetBuilder : public QObject
{
    Q_OBJECT

private slots:
    void columnTypes_data()
    {
        QTest::addColumn<QList<QMetaType>>("declared");
        QTest::addColumn<QList<QMetaType>>("own");
        QTest::addColumn<QList<QMetaType>>("expected");
        const QMetaType integer = QMetaType::fromType<qlonglong>();
        const QMetaType number = QMetaType::fromType<double>();
        const QMetaType text = QMetaType::fromType<QString>();
        const QMetaType stamp = QMetaType::fromType<QDateTime>();
        // A default QMetaType is invalid and stands for "no type", both in a declared list and as
        // a column's own type.
        const QMetaType none;
        QTest::newRow("nothing declared: the own types") << QList<QMetaType>{} << QList<QMetaType>{integer, text}
                                                         << QList<QMetaType>{integer, text};
        QTest::newRow("declared types win") << QList<QMetaType>{number, stamp} << QList<QMetaType>{integer, text}
                                            << QList<QMetaType>{number, stamp};
        // The invalid entry still holds its position: column 0 falls back to its own integer,
        // while column 1 takes the date-time.
        QTest::newRow("an invalid declared type declares nothing")
            << QList<QMetaType>{none, stamp} << QList<QMetaType>{integer, text} << QList<QMetaType>{integer, stamp};
        QTest::newRow("columns past the declared ones keep their own")
            << QList<QMetaType>{number} << QList<QMetaType>{integer, text, none}
            << QList<QMetaType>{number, text, none};
        // Declared types alone create no columns: three are declared, one column is added, and the
        // data set has one field.
        QTest::newRow("more declared than columns") << QList<QMetaType>{number, number, number}
                                                    << QList<QMetaType>{text} << QList<QMetaType>{number};
    }
    // Each type is checked twice, in what addColumn returns and in the fields of the finished data
    // set. Both loops use the position as index, so a row's own and expected lists must have the
    // same length.
    void columnTypes()
    {
        QFETCH(QList<QMetaType>, declared);
        QFETCH(QList<QMetaType>, own);
        QFETCH(QList<QMetaType>, expected);
        DataSetBuilder builder(declared);
        for (qsizetype i = 0; i < own.size(); ++i)
            QCOMPARE(builder.addColumn(QStringLiteral("c%1").arg(i), own[i]), expected[i]);
        const MemoryDataSet set = builder.finish();
        // Comes before the loop because a failed comparison leaves the test, so the loop never
        // reads past the last field.
        QCOMPARE(set.fields().size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(set.fields()[i].name, QStringLiteral("c%1").arg(i));
            QCOMPARE(set.fields()[i].type, expected[i]);
        }
    }

    // The embedded database's declared column types, as the type map rules
    // read them; what no rule names is what SQLite stores under the
    // declaration (nothing for NUMERIC and computed columns: each value's own).
    void embeddedDeclaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QMetaType>("expected");
        // The integer rows follow the number of digits: 99 fits in 8 bits, 9999 in 16 and 99999999
        // in 32.
        QTest::newRow("NUMBER(2,0)") << QStringLiteral("NUMBER(2,0)") << QMetaType::fromType<qint8>();
        QTest::newRow("NUMBER(4,0)") << QStringLiteral("NUMBER(4,0)") << QMetaType::fromType<qint16>();
        QTest::newRow("NUMBER(8,0)") << QStringLiteral("NUMBER(8,0)") << QMetaType::fromType<qint32>();
        // Nine digits would still fit in 32 bits, so this row fixes where the rule ends, not what
        // the type could hold.
        QTest::newRow("NUMBER(9,0): no rule, no affinity type") << QStringLiteral("NUMBER(9,0)") << QMetaType();
        QTest::newRow("NUMBER(10,2)") << QStringLiteral("NUMBER(10,2)") << QMetaType::fromType<double>();
        // Letter case and spaces do not matter, and a missing scale counts as 0. Three digits
        // reach 999, too much for 8 bits, hence 16.
        QTest::newRow("numeric ( 3 ) in small letters") << QStringLiteral("numeric ( 3 )") << QMetaType::fromType<qint16>();
        QTest::newRow("DECIMAL(12,3)") << QStringLiteral("DECIMAL(12,3)") << QMetaType::fromType<double>();
        QTest::newRow("DATE") << QStringLiteral("DATE") << QMetaType::fromType<QDateTime>();
        QTest::newRow("timestamp") << QStringLiteral("timestamp") << QMetaType::fromType<QDateTime>();
        QTest::newRow("INTEGER") << QStringLiteral("INTEGER") << QMetaType::fromType<qlonglong>();
        QTest::newRow("VARCHAR(40)") << QStringLiteral("VARCHAR(40)") << QMetaType::fromType<QString>();
        QTest::newRow("TEXT") << QStringLiteral("TEXT") << QMetaType::fromType<QString>();
        QTest::newRow("BLOB") << QStringLiteral("BLOB") << QMetaType::fromType<QByteArray>();
        QTest::newRow("REAL") << QStringLiteral("REAL") << QMetaType::fromType<double>();
        QTest::newRow("computed column") << QString() << QMetaType();
    }
    void embeddedDeclaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(QMetaType, expected);
        QCOMPARE(TypeMap::embeddedTypeOf(declared), expected);
    }

    // Values go in row order; the data set is active and hands them back by
    // row and column, and the builder starts over empty.
    void valuesInRowOrder()
    {
        // No types are declared here, so both columns keep the ones given to addColumn.
        DataSetBuilder builder;
        builder.addColumn(QStringLiteral("CODIGO"), QMetaType::fromType<qlonglong>());
        builder.addColumn(QStringLiteral("nome"), QMetaType::fromType<QString>());
        builder.append(QVariant(qlonglong(7)));
        builder.append(QVariant(QStringLiteral("sete")));
        builder.append(QVariant(qlonglong(8)));
        // A null has to be appended like any other value. Leaving it out would leave the second
        // row one value short.
        builder.append(QVariant(QMetaType::fromType<QString>()));
        const MemoryDataSet set = builder.finish();
        QVERIFY(set.isActive());
        // No call marks the end of a row; the number of columns does: four values over two columns
        // make two rows.
        QCOMPARE(set.rowCount(), 2);
        // Column names are found whatever their case: CODIGO answers to codigo here, and nome to
        // NOME below.
        QCOMPARE(set.value(0, QStringLiteral("codigo")), QVariant(qlonglong(7)));
        QCOMPARE(set.value(0, 1), QVariant(QStringLiteral("sete")));
        QCOMPARE(set.value(1, 0), QVariant(qlonglong(8)));
        QVERIFY(set.value(1, QStringLiteral("NOME")).isNull());
        QCOMPARE(builder.columnCount(), 0);
        // Finishing with no columns is allowed and still gives an active data set, with no rows
        // and no fields.
        const MemoryDataSet empty = builder.finish();
        QVERIFY(empty.isActive());
        QCOMPARE(empty.rowCount(), 0);
        QVERIFY(empty.fields().isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestDataSetBuilder)
#include "tst_datasetbuilder.moc"
