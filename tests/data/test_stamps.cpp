/*
 * Checks the texts that contract and order identifiers are built from. A contract identifier is
 * the date stamp, the time stamp and a random number written one after the other, and an order
 * number is the same with DH in front. The first test uses fixed moments and numbers, the others
 * use the current clock and real draws, so they can only check form, range and prefix.
 */
#include "data/Stamps.h"

#include <QRegularExpression>
#include <QtTest>

using namespace hc::data;

class TestStamps : public QObject {
    Q_OBJECT
private slots:
    void stamps_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<int>("random");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("contractId");
        QTest::newRow("2017-09-29 11:19:28")
            << QDateTime(QDate(2017, 9, 29), QTime(11, 19, 28)) << 18471 << "2017929"
            << "111928"
            << "201792911192818471";
        // No part is padded with zeros: 2017, 1, 5 gives 201715, then 9, 3, 7 gives 937, and the
        // random 4 makes 2017159374. Padding would change the form of new identifiers.
        QTest::newRow("nothing padded")
            << QDateTime(QDate(2017, 1, 5), QTime(9, 3, 7)) << 4 << "201715"
            << "937"
            << "2017159374";
        QTest::newRow("midnight, largest random")
            << QDateTime(QDate(2017, 11, 1), QTime(0, 0, 0)) << 999999 << "2017111"
            << "000"
            << "2017111000999999";
        // Without padding, 1 and 11 read like 11 and 1, so two different days share one
        // identifier. It cannot be split back into its date, and the time in it does not make it
        // unique.
        QTest::newRow("11 January gives the digits of 1 November")
            << QDateTime(QDate(2017, 1, 11), QTime(0, 0, 0)) << 999999 << "2017111"
            << "000"
            << "2017111000999999";
        QTest::newRow("last second of a year")
            << QDateTime(QDate(2019, 12, 31), QTime(23, 59, 59)) << 100000 << "20191231"
            << "235959"
            << "20191231235959100000";
    }
    void stamps()
    {
        QFETCH(QDateTime, moment);
        QFETCH(int, random);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, contractId);
        QCOMPARE(dateStampText(moment), date);
        QCOMPARE(timeStampText(moment), time);
        QCOMPARE(makeContractId(moment, random), contractId);
        QCOMPARE(makeOrderNumber(moment, random), QStringLiteral("DH") + contractId);
    }

    void identifiersOfNow()
    {
        const QRegularExpression form(QStringLiteral("^(DH)?(\\d+)$"));
        // The range cannot be proved by drawing, only sampled; many draws make a wrong bound
        // likely to show.
        for (int i = 0; i < 2000; ++i) {
            const int random = drawStampRandom();
            QVERIFY(random >= 4 && random <= 999999);
        }
        // The clock may move on between the calls, so the stamp is taken before and after and
        // either is accepted. From 11:19:28 to 11:19:29, for example, the contract may carry the
        // first and the order the second.
        const QString before = dateStampText() + timeStampText();
        const QString contractId = makeContractId();
        const QString orderNumber = makeOrderNumber();
        const QString after = dateStampText() + timeStampText();
        QVERIFY(form.match(contractId).hasMatch());
        QVERIFY(orderNumber.startsWith(QStringLiteral("DH")));
        QVERIFY(form.match(orderNumber).hasMatch());
        QVERIFY(contractId.startsWith(before) || contractId.startsWith(after));
        QVERIFY(orderNumber.mid(2).startsWith(before) || orderNumber.mid(2).startsWith(after));
    }

    void drawsAgainWhileTheIdentifierExists_data()
    {
        QTest::addColumn<bool>("order");
        QTest::newRow("contract") << false;
        QTest::newRow("order") << true;
    }
    void drawsAgainWhileTheIdentifierExists()
    {
        QFETCH(bool, order);
        const QString prefix = order ? QStringLiteral("DH") : QString();
        QStringList asked;
        const auto exists = [&asked](const QString& id) {
            asked << id;
            // The size is taken after appending, so calls one to three see 1, 2 and 3 and answer
            // "taken", and the fourth sees 4 and answers "free".
            return asked.size() <= 3;  // the first three are taken
        };
        const QString before = prefix + dateStampText();
        const QString id = order ? makeOrderNumberNotIn(exists) : makeContractIdNotIn(exists);
        const QString after = prefix + dateStampText();
        // Four questions mean that drawing stops at the first free identifier, and the one
        // returned must be the one that was asked about last.
        QCOMPARE(asked.size(), 4);
        QCOMPARE(id, asked.last());
        for (const QString& candidate : asked)
            QVERIFY(candidate.startsWith(before) || candidate.startsWith(after));
    }
};

QTEST_APPLESS_MAIN(TestStamps)
#include "test_stamps.moc"
