/*
 * Fetches a text file from the vendor's site and compares its tail with the built-in version; an
 * unusable address gives an empty body, which ends without a message.
 */
#include "UpdateCheck.h"

#include "platform/net/Http.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Human.h"

namespace hc::shell {

UpdateOutcome compareVersionFile(const QByteArray& body)
{
    // A body of "date:6.5" loses "date:" and leaves "6.5", which sorts after "6.4" and counts as
    // Newer; "6.3" would be Silent.
    const QString rest = text::gbkDropBytes(text::fromGbk(body), 5);
    if (rest.isEmpty())
        return UpdateOutcome::Silent;
    const int order = rest.compare(kProgramVersion, Qt::CaseSensitive);
    if (order == 0)
        return UpdateOutcome::UpToDate;
    return order > 0 ? UpdateOutcome::Newer : UpdateOutcome::Silent;
}

QUrl versionFileUrl(const QString& siteAddress)
{
    QUrl site(siteAddress.trimmed());
    if (!site.isValid() || site.host().isEmpty())
        return {};
    // Keeps scheme and host but replaces the rest, so an address ending in /a?b=c#d still leads to
    // /date.txt.
    site.setPath(QStringLiteral("/date.txt"));
    site.setQuery(QString());
    site.setFragment(QString());
    return site;
}

void checkForUpdate(const QString& siteAddress, int timeoutMs)
{
    const QUrl url = versionFileUrl(siteAddress);
    const QByteArray body = url.isValid() ? net::httpGet(url, timeoutMs) : QByteArray();
    switch (compareVersionFile(body)) {
    case UpdateOutcome::Silent:
        break;
    case UpdateOutcome::UpToDate:
        ui::message(QStringLiteral("当前版本为最新版本，无须更新。"));
        break;
    case UpdateOutcome::Newer:
        if (ui::message(QStringLiteral("发现新版本。跳转网页下载更新。"), ui::Buttons::OkCancel) ==
            ui::Answer::Ok)
            net::openWebPage(QUrl(siteAddress.trimmed()));
        break;
    }
}

}  // namespace hc::shell
