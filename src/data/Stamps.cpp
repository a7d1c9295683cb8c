/*
 * Builds digit-string identifiers from a moment and a random number. The overloads without
 * arguments read the clock, or draw the number too, and pass on to the overloads that take them as
 * arguments and so give the same text for the same input. Both NotIn functions share one retry
 * loop that asks the caller whether a candidate is taken.
 */
#include "Stamps.h"

#include <QRandomGenerator>

namespace hc::data {

QString dateStampText(const QDateTime& moment)
{
    const QDate date = moment.date();
    return QString::number(date.year()) + QString::number(date.month()) +
           QString::number(date.day());
}

QString timeStampText(const QDateTime& moment)
{
    const QTime time = moment.time();
    return QString::number(time.hour()) + QString::number(time.minute()) +
           QString::number(time.second());
}

QString dateStampText()
{
    return dateStampText(QDateTime::currentDateTime());
}
QString timeStampText()
{
    return timeStampText(QDateTime::currentDateTime());
}

int drawStampRandom()
{
    // bounded() leaves out its upper limit, so the + 1 is what lets kStampRandomMax itself be
    // drawn.
    return static_cast<int>(
        QRandomGenerator::global()->bounded(kStampRandomMin, kStampRandomMax + 1));
}

namespace {

QString stampDigits(const QDateTime& moment, int random)
{
    return dateStampText(moment) + timeStampText(moment) + QString::number(random);
}

QString makeNotIn(const QString& prefix, const std::function<bool(const QString&)>& exists)
{
    const QDateTime moment = QDateTime::currentDateTime();
    QString id;
    // The body runs before the test, so an empty exists function accepts the first candidate.
    // Between tries just the random part changes.
    do {
        id = prefix + stampDigits(moment, drawStampRandom());
    } while (exists && exists(id));
    return id;
}

}  // namespace

QString makeContractId(const QDateTime& moment, int random)
{
    return stampDigits(moment, random);
}

QString makeOrderNumber(const QDateTime& moment, int random)
{
    return QStringLiteral("DH") + stampDigits(moment, random);
}

QString makeContractId()
{
    return makeContractId(QDateTime::currentDateTime(), drawStampRandom());
}

QString makeOrderNumber()
{
    return makeOrderNumber(QDateTime::currentDateTime(), drawStampRandom());
}

QString makeContractIdNotIn(const std::function<bool(const QString&)>& exists)
{
    return makeNotIn(QString(), exists);
}

QString makeOrderNumberNotIn(const std::function<bool(const QString&)>& exists)
{
    return makeNotIn(QStringLiteral("DH"), exists);
}

}  // namespace hc::data
