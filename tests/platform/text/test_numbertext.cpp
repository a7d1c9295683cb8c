/*
 * Checks the conversions between numbers, dates and their texts against fixed tables. Qt Test runs
 * a slot once for each row filled in by the `_data` slot of the same name, and QFETCH reads the
 * columns by name, so names and types must match on both sides. Number rows are checked in one
 * direction, while the OLE date rows go to text and back.
 */
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QtTest>

using namespace hc::text;

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    void singles_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenths") << 12.7f << "12.7";
        QTest::newRow("whole") << 150.0f << "150";
        QTest::newRow("negative") << -0.25f << "-0.25";
        QTest::newRow("negative zero") << -0.0f << "0";
        QTest::newRow("small") << 0.008f << "0.008";
        QTest::newRow("large whole, no exponent") << 1.0e10f << "10000000000";
        QTest::newRow("tiny, no exponent") << 1.0e-7f << "0.0000001";
    }
    void singles()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(singleText(value), text);
        // Widened as it stands, 12.7f is about 12.6999998, so singleAsDecimal has to yield a
        // double that numberText still writes as 12.7.
        QCOMPARE(numberText(singleAsDecimal(value)), text);
    }

    // Computed singles shown to the 7 significant digits a single holds.
    void singleDigits_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        // Volatile keeps the compiler from folding the arithmetic, so real single rounding takes
        // place: 5 × 2.88f gives 14.4000006, one step above 14.4f, and must still read 14.4.
        volatile float pieces = 5.0f, perPiece = 2.88f, tenth = 0.1f, fifth = 0.2f, third = 1.1f;
        float tenTenths = 0.0f;
        for (int i = 0; i < 10; ++i) tenTenths += tenth;
        QTest::newRow("product") << pieces * perPiece << "14.4";
        QTest::newRow("negative product") << -pieces * perPiece << "-14.4";
        QTest::newRow("whole product") << 10.0f * 6.0f << "60";
        QTest::newRow("seven-digit whole") << 1234567.0f << "1234567";
        // Seven digits of 12345678 are 1234568, and a zero fills the last place.
        QTest::newRow("eight digits rounded") << 12345678.0f << "12345680";
        QTest::newRow("sum of tenths") << tenth + fifth << "0.3";
        QTest::newRow("ten tenths") << tenTenths << "1";
        QTest::newRow("3 × 1.1") << 3.0f * third << "3.3";
        QTest::newRow("fraction rounded") << 123.456789f << "123.4568";
        QTest::newRow("rounding carries") << 9.9999999f << "10";
        QTest::newRow("tiny, no exponent") << 1.0e-7f << "0.0000001";
        QTest::newRow("large, no exponent") << 1.0e10f << "10000000000";
        QTest::newRow("negative zero") << -0.0f << "0";
    }
    void singleDigits()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(singleDigitsText(value), text);
    }

    void storedSinglesSumClean()
    {
        // A plain widening of 150.3f is about 150.300003, and that tail would show up in the sum.
        QCOMPARE(numberText(singleAsDecimal(150.3f) + singleAsDecimal(50.0f)), QStringLiteral("200.3"));
    }

    void textsToNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        QTest::newRow("empty") << "" << 0.0 << true;
        QTest::newRow("blank") << "  " << 0.0 << true;
        QTest::newRow("padded") << " 3.5 " << 3.5 << true;
        QTest::newRow("garbage") << "3a" << 0.0 << false;
        QTest::newRow("negative") << "-2" << -2.0 << true;
    }
    void textsToNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected flag, so a call that never sets it fails the
        // comparison below.
        bool good = !ok;
        QCOMPARE(textToNumber(text, &good), value);
        QCOMPARE(good, ok);
    }

    void oleDates_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QString>("iso");
        QTest::newRow("epoch") << 0.0 << "1899-12-30 00:00:00";
        QTest::newRow("2017-09-29") << 43007.0 << "2017-09-29 00:00:00";
        QTest::newRow("noon") << 43007.5 << "2017-09-29 12:00:00";
        // The whole part -1 picks 29 December and the fraction counts forward from that midnight:
        // 0.25 × 24 = 6 hours.
        QTest::newRow("before epoch with time") << -1.25 << "1899-12-29 06:00:00";
    }
    void oleDates()
    {
        QFETCH(double, ole);
        QFETCH(QString, iso);
        QCOMPARE(oleToIso(ole), iso);
        // No row uses 99, so a conversion that leaves its output alone is noticed.
        double back = 99;
        QVERIFY(isoToOle(iso, &back));
        QCOMPARE(back, ole);
    }

    void dateCells()
    {
        double d = 0;
        QVERIFY(parseDateCellText(QStringLiteral("2018-03-05"), &d));
        QCOMPARE(dateCellText(d), QStringLiteral("2018-03-05"));
        QCOMPARE(d, oleFromDate(QDate(2018, 3, 5)));
        QVERIFY(!parseDateCellText(QStringLiteral("2018-13-05"), &d));
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "test_numbertext.moc"
