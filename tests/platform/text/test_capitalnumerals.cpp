/*
 * Checks capitalMoneyText, which writes an amount as formal Chinese money wording. The data slot
 * lists amounts with the exact text expected, and QtTest runs the test slot once per row. The rows
 * work upward from 分 to the 万 and 亿 groups, then cover a negative amount and input that has no
 * wording.
 */
#include "platform/text/CapitalNumerals.h"

#include <QtTest>

#include <cmath>

using namespace hc::text;

class TestCapitalNumerals : public QObject {
    Q_OBJECT
private slots:
    void capitalMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("75") << 75.0 << QStringLiteral("柒拾伍元整");
        QTest::newRow("1234.56") << 1234.56 << QStringLiteral("壹仟贰佰叁拾肆元伍角陆分");
        // A zero 角 between 元 and 分 is written as 零, and an amount ending in 分 takes no 整. 0.05 has
        // no 元 part, so its text starts at 伍分 without 零.
        QTest::newRow("100.05") << 100.05 << QStringLiteral("壹佰元零伍分");
        QTest::newRow("0") << 0.0 << QStringLiteral("零元整");
        QTest::newRow("0.004 rounds to 0") << 0.004 << QStringLiteral("零元整");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("伍角整");
        QTest::newRow("0.05") << 0.05 << QStringLiteral("伍分");
        // 0.29 * 100 is slightly below 29 in binary, so cutting off instead of rounding would give
        // 贰角捌分.
        QTest::newRow("0.29") << 0.29 << QStringLiteral("贰角玖分");
        QTest::newRow("10") << 10.0 << QStringLiteral("壹拾元整");
        QTest::newRow("10.5") << 10.5 << QStringLiteral("壹拾元伍角整");
        QTest::newRow("1409.5") << 1409.5 << QStringLiteral("壹仟肆佰零玖元伍角整");
        QTest::newRow("6007.14") << 6007.14 << QStringLiteral("陆仟零柒元壹角肆分");
        QTest::newRow("1680.32") << 1680.32 << QStringLiteral("壹仟陆佰捌拾元叁角贰分");
        QTest::newRow("0.999 rounds up") << 0.999 << QStringLiteral("壹元整");
        QTest::newRow("10500") << 10500.0 << QStringLiteral("壹万零伍佰元整");
        QTest::newRow("100000") << 100000.0 << QStringLiteral("壹拾万元整");
        // 零 appears although the 仟 digit is 7, because the 万 group (10) ends in a zero.
        QTest::newRow("107000.53") << 107000.53 << QStringLiteral("壹拾万零柒仟元伍角叁分");
        QTest::newRow("10000500") << 10000500.0 << QStringLiteral("壹仟万零伍佰元整");
        QTest::newRow("100000000") << 100000000.0 << QStringLiteral("壹亿元整");
        QTest::newRow("100050000") << 100050000.0 << QStringLiteral("壹亿零伍万元整");
        QTest::newRow("100005000") << 100005000.0 << QStringLiteral("壹亿零伍仟元整");
        QTest::newRow("123456789.01")
            << 123456789.01 << QStringLiteral("壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元零壹分");
        QTest::newRow("10^12") << 1e12 << QStringLiteral("壹万亿元整");
        QTest::newRow("1000500000000") << 1000500000000.0 << QStringLiteral("壹万零伍亿元整");
        QTest::newRow("1234567800000000")
            << 1234567800000000.0 << QStringLiteral("壹仟贰佰叁拾肆万伍仟陆佰柒拾捌亿元整");
        QTest::newRow("sign ignored") << -25.0 << QStringLiteral("贰拾伍元整");
        // QCOMPARE treats a null and an empty QString as equal, so either passes here.
        QTest::newRow("10^16 out of range") << 1e16 << QString();
        QTest::newRow("not a number") << std::nan("") << QString();
    }
    void capitalMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(capitalMoneyText(amount), text);
    }
};

QTEST_APPLESS_MAIN(TestCapitalNumerals)
#include "test_capitalnumerals.moc"
