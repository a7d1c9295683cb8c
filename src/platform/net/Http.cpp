/*
 * Makes a GET request look like a blocking call: a local event loop spins until the reply
 * finishes, whether by success, error or timeout.
 */
#include "Http.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace hc::net {

QByteArray httpGet(const QUrl& url, int timeoutMs)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // This limit starts again whenever bytes move, so a slow trickle could outlast it; the timer
    // below bounds the whole request.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort() makes the reply emit finished, so a timeout also ends the loop, with an error set
    // that keeps the body empty.
    QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // Only network events are handled meanwhile, so no other handler of the window runs.
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    QByteArray body;
    // Without an HTTP answer the attribute is invalid and converts to 0, which fails the 2xx test.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300)
        body = reply->readAll();
    reply->deleteLater();
    return body;
}

bool openWebPage(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace hc::net
