#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace hc::data {

// Stamp texts of a moment, every part unpadded and joined without separator:
// 29 September 2017 → "2017929"; 11:19:28 → "111928"; midnight → "000".
QString dateStampText(const QDateTime& moment);
QString timeStampText(const QDateTime& moment);
QString dateStampText();  // of the current moment
QString timeStampText();

// The random part of an identifier: from 4 to 999999, both included.
inline constexpr int kStampRandomMin = 4;
inline constexpr int kStampRandomMax = 999999;
int drawStampRandom();

// 合同ID: date stamp + time stamp + random, unpadded ("201792911192818471").
// 出入库ID: "DH" + the same digits.
QString makeContractId(const QDateTime& moment, int random);
QString makeOrderNumber(const QDateTime& moment, int random);
QString makeContractId();  // of the current moment with a fresh random part
QString makeOrderNumber();

// As above, drawing the random part again while exists() says the identifier is already in
// its table; exists() answers false when it cannot tell. The moment is taken once.
QString makeContractIdNotIn(const std::function<bool(const QString&)>& exists);
QString makeOrderNumberNotIn(const std::function<bool(const QString&)>& exists);

}  // namespace hc::data
