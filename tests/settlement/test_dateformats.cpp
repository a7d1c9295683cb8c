/*
 * Checks how day numbers become date and time text, and how such numbers are limited and put into
 * time order. Most tests are table-driven: a slot ending in _data supplies rows, and the slot of
 * the same name runs once per row. Expected hours depend on the locale's clock, so rows tied to
 * one clock are compared with localeClockSetting and skipped under the other.
 */
#include "settlement/DateFormats.h"

#include "platform/text/OleDate.h"

#include <QDate>
#include <QtTest>

using namespace hc::settlement;
using namespace Qt::Literals::StringLiterals;

namespace {

// Days are counted from 30 December 1899, which is 0.
constexpr double k5March2018 = 43164.0;
// The time of day is the fraction: 14:07:09 is 50829 seconds, about 0.5883 of a day. An afternoon
// hour makes the two clocks print differently, 14 against 02.
const double kAt140709 = k5March2018 + (14 * 3600 + 7 * 60 + 9) / 86400.0;

}  // namespace

// Run twice by ctest: under a locale with a 24-hour clock and under one with a 12-hour clock;
// rows that need the other clock are skipped in each run.
class TestDateFormats : public QObject {
    Q_OBJECT
private slots:
    // The variable holds 1 for a 24-hour clock and 0 for a 12-hour one. Without it the test is
    // skipped, so a run by hand does not fail on the machine's own locale.
    void clockFollowsLocale()
    {
        const QByteArray expected = qgetenv("HC_EXPECTED_CLOCK");
        if (expected.isEmpty()) QSKIP("no expected clock given for this run");
        QCOMPARE(localeClockSetting(), expected.toInt());
    }

    // Style picks the separators: 0 Chinese characters, 1 hyphens and colons, 2 slashes, 3 none.
    // Part picks the fields: 0 date and time, 1 date, 2 month and day, 3 time, 4 hour and minute,
    // 5 minute and second. Values outside these ranges behave as 0.
    void formatDateTime_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("clock");  // -1: either clock
        QTest::addColumn<QString>("text");
        QTest::newRow("style 1 date") << k5March2018 << 1 << 1 << -1 << u"2018-03-05"_s;
        QTest::newRow("style 2 date") << k5March2018 << 2 << 1 << -1 << u"2018/03/05"_s;
        QTest::newRow("style 3 date") << k5March2018 << 3 << 1 << -1 << u"20180305"_s;
        QTest::newRow("date part drops the time") << kAt140709 << 1 << 1 << -1 << u"2018-03-05"_s;
        QTest::newRow("style 0 date and time, 24h")
            << kAt140709 << 0 << 0 << 1 << u"2018年03月05日 14时07分09秒"_s;
        QTest::newRow("style 0 date and time, 12h")
            << kAt140709 << 0 << 0 << 0 << u"2018年03月05日 02时07分09秒"_s;
        QTest::newRow("style 1 time, 12h") << kAt140709 << 1 << 3 << 0 << u"02:07:09"_s;
        QTest::newRow("style 1 time, 24h") << kAt140709 << 1 << 3 << 1 << u"14:07:09"_s;
        QTest::newRow("minute and second") << kAt140709 << 1 << 5 << -1 << u"07:09"_s;
        QTest::newRow("hour and minute, 24h") << kAt140709 << 2 << 4 << 1 << u"14/07"_s;
        QTest::newRow("hour and minute, 12h") << kAt140709 << 2 << 4 << 0 << u"02/07"_s;
        QTest::newRow("month and day") << kAt140709 << 0 << 2 << -1 << u"03月05日"_s;
        QTest::newRow("style 3 has no blank") << kAt140709 << 3 << 0 << 1 << u"20180305140709"_s;
        QTest::newRow("style 7 is style 0") << k5March2018 << 7 << 1 << -1 << u"2018年03月05日"_s;
        QTest::newRow("negative style is style 0") << k5March2018 << -2 << 2 << -1 << u"03月05日"_s;
        QTest::newRow("part 6 is part 0") << kAt140709 << 1 << 6 << 1 << u"2018-03-05 14:07:09"_s;
        QTest::newRow("part -1 is part 0") << kAt140709 << 1 << -1 << 0 << u"2018-03-05 02:07:09"_s;
        // Hour 0 is written as 12 on a 12-hour clock, so taking the hour modulo 12 alone would not
        // be enough.
        QTest::newRow("midnight on a 12-hour clock") << k5March2018 << 1 << 3 << 0 << u"12:00:00"_s;
        QTest::newRow("midnight on a 24-hour clock") << k5March2018 << 1 << 3 << 1 << u"00:00:00"_s;
        // The whole part -1 selects 29 December 1899 and the fraction 0.25 is added as 06:00; it
        // is not subtracted from the day.
        QTest::newRow("fraction counts forward before 1899")
            << -1.25 << 1 << 0 << 1 << u"1899-12-29 06:00:00"_s;
        QTest::newRow("zero date") << 0.0 << 1 << 1 << -1 << u"1899-12-30"_s;
        // Noon of the last day is still in range, so the upper limit cannot be a plain comparison
        // with 2958465.
        QTest::newRow("last day") << 2958465.5 << 1 << 1 << -1 << u"9999-12-31"_s;
        QTest::newRow("first day") << -657434.0 << 1 << 1 << -1 << u"0100-01-01"_s;
        QTest::newRow("past 9999") << 2958466.0 << 1 << 1 << -1 << QString();
        // This is 0.0864 seconds before the year 10000. The nearest whole second is already out of
        // range, so the text is empty.
        QTest::newRow("just past 9999") << 2958465.999999 << 1 << 0 << -1 << QString();
        QTest::newRow("before the year 100") << -657435.0 << 1 << 1 << -1 << QString();
        // NaN compares false with both limits, so a range check that only looks for values too
        // small or too large would let it through.
        QTest::newRow("not a number") << qQNaN() << 1 << 1 << -1 << QString();
    }

    void formatDateTime()
    {
        QFETCH(double, date);
        QFETCH(int, style);
        QFETCH(int, part);
        QFETCH(int, clock);
        QFETCH(QString, text);
        if (clock >= 0 && clock != localeClockSetting()) QSKIP("needs the other clock");
        // The full qualification is needed because this slot has the same name and hides the
        // function under test.
        QCOMPARE(hc::settlement::formatDateTime(date, style, part), text);
    }

    // The day is read before and after the call, and either is accepted, so the test also holds
    // when midnight passes in between.
    void withoutDateFormatsNow()
    {
        const QString before = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        const QString text = hc::settlement::formatDateTime(std::nullopt, 1, 1);
        const QString after = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        QVERIFY(text == before || text == after);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("datePicture");
        QTest::addColumn<QString>("timePicture");
        QTest::addColumn<bool>("force24");
        QTest::addColumn<QString>("text");
        // Both pictures are two bytes long and give no text. The next row, with one letter and one
        // Chinese character, counts as three and is formatted.
        QTest::newRow("short pictures are left out") << u"MM"_s << u"ss"_s << false << QString();
        QTest::newRow("a Chinese character counts two bytes")
            << u"M月"_s << QString() << false << u"3月"_s;
        // Forcing turns a lower-case hh into the 24-hour value; without it, the next row gives 2
        // for the same time.
        QTest::newRow("force 24 hours") << QString() << u"hh:mm"_s << true << u"14:07"_s;
        QTest::newRow("12 hours") << QString() << u"h:mm"_s << false << u"2:07"_s;
        // Date and time are joined without a separator, hence 5 and 14 run together as 514. A
        // capital H gives the 24-hour value without forcing.
        QTest::newRow("unpadded letters")
            << u"yy/M/d"_s << u"H:m:s"_s << false << u"18/3/514:7:9"_s;
        QTest::newRow("literal letters are copied")
            << u"第yyyy年"_s << u"at HH"_s << false << u"第2018年at 14"_s;
    }

    void pictures()
    {
        QFETCH(QString, datePicture);
        QFETCH(QString, timePicture);
        QFETCH(bool, force24);
        QFETCH(QString, text);
        QCOMPARE(formatWithPictures(kAt140709, datePicture, timePicture, force24), text);
    }

    void clampAndLinear_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("clamped");
        QTest::addColumn<double>("linear");
        QTest::newRow("inside") << 43164.5 << 43164.5 << 43164.5;
        QTest::newRow("above the last day") << 3.0e6 << 2958465.0 << 2958465.0;
        QTest::newRow("below the first day") << -7.0e5 << -657434.0 << -657434.0;
        // Linear values add the fraction to the whole day: -1.25 is day -1 plus 0.25, which is
        // -0.75. Values from 0 up and whole negative days stay as they are.
        QTest::newRow("29 Dec 1899 06:00") << -1.25 << -1.25 << -0.75;
        QTest::newRow("29 Dec 1899 12:00") << -1.5 << -1.5 << -0.5;
        QTest::newRow("whole negative day") << -2.0 << -2.0 << -2.0;
        QTest::newRow("half a day") << 0.5 << 0.5 << 0.5;
    }

    void clampAndLinear()
    {
        QFETCH(double, x);
        QFETCH(double, clamped);
        QFETCH(double, linear);
        QCOMPARE(clampDateValue(x), clamped);
        // The value is clamped first, so the out-of-range rows expect the limit itself as their
        // linear value too.
        QCOMPARE(linearDateValue(clampDateValue(x)), linear);
    }

    void linearValuesGrowWithTime()
    {
        // The morning and noon of 29 December 1899 compare in time order, and both before 30
        // December, although as raw values (-1.25, -1.5) the order is the other way round.
        const double morning = linearDateValue(clampDateValue(-1.25));
        const double noon = linearDateValue(clampDateValue(-1.5));
        const double nextDay = linearDateValue(clampDateValue(0.0));
        // The linear values compared here are -0.75, -0.5 and 0.
        QVERIFY(morning < noon);
        QVERIFY(noon < nextDay);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc code has to be included here,
// after the definition.
QTEST_MAIN(TestDateFormats)
#include "test_dateformats.moc"
