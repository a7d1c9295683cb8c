/*
 * Checks number and date conversions in both directions: singles to text, text to doubles, and OLE
 * day numbers to ISO and cell text. Singles pass through their shortest decimal form, so a stored
 * 12.7 shows as 12.7 and not with the digits of its binary value.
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
        // The sign of a negative zero must not show as "-0".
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
        // The decimal way must give the same text as the direct one, so both displays agree.
        QCOMPARE(numberText(singleAsDecimal(value)), text);
    }

    void storedSinglesSumClean()
    {
        // Widened directly, 150.3f is about 150.300003 and the sum would show that tail. Going
        // through the decimal form first gives 200.3.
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
        // Starts as the opposite of the expected flag, so a call that leaves it unset fails.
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
        // The whole part counts days back from the epoch, but the fraction still runs forward
        // within the day: -1 is 1899-12-29 and .25 is 06:00.
        QTest::newRow("before epoch with time") << -1.25 << "1899-12-29 06:00:00";
    }
    void oleDates()
    {
        QFETCH(double, ole);
        QFETCH(QString, iso);
        QCOMPARE(oleToIso(ole), iso);
        // No row has this value, so an isoToOle that reports success without storing a result is
        // noticed.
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
