#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace hc::net {

// Fetches a URL with HTTP GET and waits at most timeoutMs for the whole answer. Returns the
// body of a successful (2xx) answer; an empty array for any failure, a timeout included.
QByteArray httpGet(const QUrl& url, int timeoutMs);

// Opens a web page in the user's default browser.
bool openWebPage(const QUrl& url);

}  // namespace hc::net
