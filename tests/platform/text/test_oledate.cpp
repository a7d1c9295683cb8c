/*
 * Checks the conversions between OLE day numbers, civil dates, QDate values and texts. A long walk
 * through the calendar takes QDate as the reference, and tables cover the accepted spellings, the
 * rounding to seconds and the picture formats. Texts are read through viaText, which sends them
 * through both overloads of isoToOle and exposes a difference between the two. One slot changes
 * the TZ variable of the whole process while it runs.
 */
#include "platform/text/OleDate.h"

#include <QtTest>
#include <cstdlib>
#include <ctime>

using namespace hc::text;
using namespace Qt::Literals::StringLiterals;

namespace {

// Day 0 of the OLE count; kEpoch.daysTo(d) is therefore the expected whole number for a date,
// negative before it.
const QDate kEpoch(1899, 12, 30);

// What a text is worth, through the UTF-16 and the UTF-8 door alike; NaN when refused.
double viaText(const QString& text)
{
    double a = 0, b = 0;
    const bool okA = isoToOle(text, &a);
    const QByteArray utf8 = text.toUtf8();
    // The size is in bytes, not characters: the ideographic blank in one of the rows takes three
    // bytes in UTF-8.
    const bool okB = isoToOle(utf8.constData(), utf8.size(), &b);
    // The marker is neither NaN nor the value of a row, so a disagreement fails both for texts
    // that should be read and for texts that should be refused.
    if (okA != okB || (okA && a != b)) return -1e300;  // the two doors disagree
    return okA ? a : std::nan("");
}

}  // namespace

class TestOleDate : public QObject {
    Q_OBJECT
private slots:
    // Calendar arithmetic agrees with QDate's calendar day by day, far before 1899 and after 9999.
    void calendarAgreesWithQDate()
    {
        // Thirteen days is shorter than the shortest month, so the walk lands in every month of
        // the range without testing each day.
        for (QDate d(-200, 1, 1); d.year() <= 10100; d = d.addDays(13)) {
            const double ole = oleFromDate(d);
            QCOMPARE(ole, double(kEpoch.daysTo(d)));
            QCOMPARE(dateFromOle(ole), d);
            // The time of day counts forward from midnight also before 1899-12-30.
            const double evening = ole < 0 ? ole - 0.75 : ole + 0.75;
            // For day -1 the evening is -1.75, not -0.25: the whole part stays the day and the
            // size of the fraction is the time, 0.75 × 24 = 18 hours.
            CivilDateTime c;
            QVERIFY(civilFromOle(evening, &c));
            QCOMPARE(QDate(c.year, c.month, c.day), d);
            QCOMPARE(c.hour, 18);
            // QCOMPARE allows doubles a relative difference of about 1e-12, far less than a second
            // at these sizes.
            QCOMPARE(oleFromCivil(c), evening);
            // The text round trip stops at 9999 because isoToOle refuses 10000-01-01, although
            // oleToIso writes it.
            if (d.year() > 0 && d.year() <= 9999) {
                QCOMPARE(dateCellText(evening), d.toString(u"yyyy-MM-dd"_s));
                QCOMPARE(viaText(oleToIso(evening)), evening);
            }
        }
    }

    void isoTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("ole");  // NaN: refused
        const double no = std::nan("");
        QTest::newRow("midnight") << u"2018-03-05 00:00:00"_s << 43164.0;
        QTest::newRow("day alone") << u"2018-03-05"_s << 43164.0;
        QTest::newRow("time of day") << u"2018-03-05 18:00:00"_s << 43164.75;
        QTest::newRow("blanks around") << u" \t2018-03-05 12:00:00 "_s << 43164.5;
        QTest::newRow("ideographic blank around") << u"\u30002018-03-05\u3000"_s << 43164.0;
        QTest::newRow("before 1899-12-30 with time") << u"1899-12-29 06:00:00"_s << -1.25;
        QTest::newRow("first day of year 1") << u"0001-01-01 00:00:00"_s << -693593.0;
        // One day below 0001-01-01 at -693593: year -1 is followed directly by year 1, and year 0
        // is refused further down.
        QTest::newRow("year before Christ") << u"-0001-12-31"_s << -693594.0;
        QTest::newRow("last second of 9999")
            << u"9999-12-31 23:59:59"_s << 2958465.0 + 86399.0 / 86400.0;
        QTest::newRow("leap day") << u"2000-02-29"_s << 36585.0;
        // 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 in the row above is
        // one.
        QTest::newRow("no leap day in 1900") << u"1900-02-29"_s << no;
        QTest::newRow("no 30 February") << u"2018-02-30 00:00:00"_s << no;
        QTest::newRow("after 9999") << u"10000-01-01 00:00:00"_s << no;
        QTest::newRow("year 0") << u"0000-01-01"_s << no;
        QTest::newRow("unpadded") << u"2018-3-5"_s << no;
        QTest::newRow("hour 24") << u"2018-03-05 24:00:00"_s << no;
        QTest::newRow("no seconds") << u"2018-03-05 12:00"_s << no;
        QTest::newRow("T between") << u"2018-03-05T12:00:00"_s << no;
        QTest::newRow("two blanks between") << u"2018-03-05  12:00:00"_s << no;
        QTest::newRow("trailing word") << u"2018-03-05x"_s << no;
        QTest::newRow("empty") << QString() << no;
    }
    void isoTexts()
    {
        QFETCH(QString, text);
        QFETCH(double, ole);
        const double got = viaText(text);
        if (std::isnan(ole)) {
            QVERIFY(std::isnan(got));
            // A refused text must leave the caller's value as it was; 7 is there to show that it
            // did.
            double kept = 7;
            QVERIFY(!isoToOle(text, &kept));
            QCOMPARE(kept, 7.0);
        } else {
            QCOMPARE(got, ole);
        }
    }

    void textsOfValues_data()
    {
        QTest::addColumn<double>("ole");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("shown");  // a day at midnight without its time
        QTest::newRow("midnight") << 43164.0 << u"2018-03-05 00:00:00"_s << u"2018-03-05"_s;
        QTest::newRow("time of day")
            << 43164.25 << u"2018-03-05 06:00:00"_s << u"2018-03-05 06:00:00"_s;
        // 0.999999 × 86400 is 86399.91 seconds, which rounds to a full 86400 and so to the next
        // midnight.
        QTest::newRow("rounds into the next day")
            << 43164.999999 << u"2018-03-06 00:00:00"_s << u"2018-03-06"_s;
        QTest::newRow("before 1899-12-30")
            << -1.5 << u"1899-12-29 12:00:00"_s << u"1899-12-29 12:00:00"_s;
        // 29 December 1899, 23:59:59.9: the next midnight is 30 December.
        QTest::newRow("rounds into the next day before 1899-12-30")
            << -1.999999 << u"1899-12-30 00:00:00"_s << u"1899-12-30"_s;
        // The whole part is 0, so the day is 30 December although the number is negative; its
        // 86399.99 seconds round up into the 31st.
        QTest::newRow("rounds into the next day from 30 December 1899")
            << -0.9999999 << u"1899-12-31 00:00:00"_s << u"1899-12-31"_s;
        // The carry goes forward in the calendar, from day -657434 to -657433, even though a
        // larger fraction makes a negative number smaller.
        QTest::newRow("rounds into the next day on 1 January 100")
            << -657434.999999 << u"0100-01-02 00:00:00"_s << u"0100-01-02"_s;
        QTest::newRow("half a second before 1899-12-30 rounds up")
            << -1.0 - 0.5 / 86400.0 << u"1899-12-29 00:00:01"_s << u"1899-12-29 00:00:01"_s;
        QTest::newRow("after 9999") << 2958466.0 << u"10000-01-01 00:00:00"_s << u"10000-01-01"_s;
        // Values that cannot be shown, NaN included, give an empty text instead of a wrong date.
        QTest::newRow("out of range") << 4.0e6 << QString() << QString();
        QTest::newRow("not a number") << double(NAN) << QString() << QString();
    }
    void textsOfValues()
    {
        QFETCH(double, ole);
        QFETCH(QString, iso);
        QFETCH(QString, shown);
        QCOMPARE(oleToIso(ole), iso);
        QCOMPARE(dateOrDateTimeText(ole), shown);
        // Rows with an empty text have no date to compare, so the QDateTime route is checked for
        // the others only.
        if (!iso.isEmpty()) {
            QDateTime dt = dateTimeFromOle(ole);
            QCOMPARE(dt.toString(u"yyyy-MM-dd HH:mm:ss"_s), iso);
        }
    }

    // A day is the same day in every time zone, also where the clocks skip midnight.
    void noTimeZoneTakesPart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("midnight skipped") << QByteArray("America/Sao_Paulo");
        QTest::newRow("far east") << QByteArray("Asia/Shanghai");
    }
    void noTimeZoneTakesPart()
    {
        QFETCH(QByteArray, zone);
        const QByteArray former = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library reads TZ again here; the variable must be set first, or the former zone
        // stays in force.
        tzset();
        double ole = 0;
        QVERIFY(isoToOle(u"2018-11-04 00:00:00"_s, &ole));  // São Paulo went 00:00 → 01:00
        QCOMPARE(ole, oleFromDate(QDate(2018, 11, 4)));
        QCOMPARE(oleToIso(ole), u"2018-11-04 00:00:00"_s);
        QCOMPARE(dateTimeFromOle(ole + 0.25).time(), QTime(6, 0));
        // 06:00 lies well after the skipped hour, and the value must still come back as the day
        // plus 0.25, not shifted by the hour the clocks moved.
        QCOMPARE(oleFromDateTime(dateTimeFromOle(ole + 0.25)), ole + 0.25);
        QVERIFY(parseDateCellText(u"2018-11-04"_s, &ole));
        QCOMPARE(dateCellText(ole), u"2018-11-04"_s);
        qputenv("TZ", former);
        tzset();
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("date") << u"yyyy-MM-dd"_s;
        QTest::newRow("date and time") << u"yyyy-MM-dd HH:mm:ss"_s;
        QTest::newRow("Chinese") << u"yyyy年MM月dd日 HH时mm分"_s;
        // Covers unpadded fields, a two-digit year and quoted literal text; the value below gives
        // "5.3.18 7:8 Uhr".
        QTest::newRow("Qt's own") << u"d.M.yy h:m 'Uhr'"_s;
    }
    void pictures()
    {
        QFETCH(QString, picture);
        // Month, day and times are single digits, so padded and unpadded fields give different
        // texts: dd is 05, d is 5.
        const CivilDateTime c{2018, 3, 5, 7, 8, 9};
        QCOMPARE(formatCivil(c, picture),
                 QDateTime(QDate(2018, 3, 5), QTime(7, 8, 9), Qt::UTC).toString(picture));
    }
};

QTEST_APPLESS_MAIN(TestOleDate)
#include "test_oledate.moc"
