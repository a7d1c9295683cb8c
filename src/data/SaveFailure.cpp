#include "SaveFailure.h"

#include "platform/db/Connection.h"

namespace hc::data {

QString saveFailureAdvice(const db::Connection* connection)
{
    if (connection && connection->isReadOnly())
        return QStringLiteral(
            "数据库文件或它所在的文件夹是只读的，不能写入。"
            "请关闭软件，把它们改为可写后再保存。");
    return QStringLiteral("请稍后再试。");
}

}  // namespace hc::data
