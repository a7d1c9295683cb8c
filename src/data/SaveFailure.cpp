/*
 * Words the read-only cause of a failed save for the user; readOnlyCause tests the connection, and
 * the two other functions build on its answer, an empty text meaning no such cause.
 */
#include "SaveFailure.h"

#include "platform/db/Connection.h"

namespace hc::data {

QString readOnlyCause(const db::Connection* connection)
{
    if (!connection || !connection->isReadOnly()) return {};
    return QStringLiteral(
        "数据库文件或它所在的文件夹是只读的，不能写入。"
        "请关闭软件，把它们改为可写后再保存。");
}

QString saveFailureAdvice(const db::Connection* connection)
{
    const QString cause = readOnlyCause(connection);
    return cause.isEmpty() ? QStringLiteral("请稍后再试。") : cause;
}

QString withReadOnlyCause(const QString& message, const db::Connection* connection)
{
    const QString cause = readOnlyCause(connection);
    if (cause.isEmpty()) return message;
    // "保存失败" gets a full stop before the cause; a message that already ends in one gets no second.
    return message + (message.endsWith(QStringLiteral("。")) ? QString() : QStringLiteral("。")) +
           cause;
}

}  // namespace hc::data
