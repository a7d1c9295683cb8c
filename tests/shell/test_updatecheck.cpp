/*
 * Runs the update check against a local web server and compares the boxes it shows and the
 * addresses it opens with what each table row expects. The server lives in the test's own thread,
 * so it can answer only while shell::checkForUpdate lets events run, and the results are read as
 * soon as that call returns. Boxes land in the fixture's scripted human, and http addresses go to
 * a recorder in place of the browser.
 */
#include "ShellFixture.h"

#include "shell/UpdateCheck.h"

#include <QDesktopServices>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace hc;

namespace {

// A tiny web server on 127.0.0.1 that serves date.txt with the given body, answers 404, or
// never answers at all.
class VersionServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Serve, Missing, Silent };

    VersionServer(Mode mode, QByteArray body) : mode_(mode), body_(std::move(body))
    {
        // No port is given, so the system picks a free one; site() reads it back.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    // A request may arrive in pieces, so nothing is answered until the blank line
                    // that ends its headers. In Silent mode the connection stays open without a
                    // reply.
                    if (!request_.contains("\r\n\r\n") || mode_ == Mode::Silent)
                        return;
                    if (mode_ == Mode::Missing || !request_.startsWith("GET /date.txt ")) {
                        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    } else {
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n");
                        s->write("Content-Length: " + QByteArray::number(body_.size()) + "\r\n\r\n");
                        s->write(body_);
                    }
                    // Closes only after the written bytes have gone out, so the reply is not cut
                    // short.
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString site() const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    }

private:
    QTcpServer server_;
    Mode mode_;
    QByteArray body_;
    QByteArray request_;
};

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must stay a slot taking one QUrl, because QDesktopServices finds it by the name "open".
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offersSite");
        const int serve = int(VersionServer::Mode::Serve);
        const QString upToDate = QStringLiteral("当前版本为最新版本，无须更新。");
        const QString newer = QStringLiteral("发现新版本。跳转网页下载更新。");
        // The rows expect the first five bytes to be skipped and the rest compared with 6.4 as
        // text, not as numbers.
        QTest::newRow("6.4") << serve << QByteArray("ver: 6.4") << upToDate << false;
        QTest::newRow("6.5") << serve << QByteArray("ver: 6.5") << newer << true;
        QTest::newRow("7.0") << serve << QByteArray("ver: 7.0") << newer << true;
        QTest::newRow("6.3") << serve << QByteArray("ver: 6.3") << QString() << false;
        // As text, "6.10" comes before "6.4" because '1' is less than '4', so no box is expected.
        QTest::newRow("6.10 sorts before 6.4") << serve << QByteArray("ver: 6.10") << QString() << false;
        QTest::newRow("6.4.1") << serve << QByteArray("ver: 6.4.1") << newer << true;
        // The line break counts as part of the version: "6.4\r\n" is longer than "6.4" and so
        // ranks as newer.
        QTest::newRow("6.4 and a line break") << serve << QByteArray("ver: 6.4\r\n") << newer << true;
        // In GBK the two characters take two bytes each and the colon one, the same five bytes as
        // "ver: ".
        QTest::newRow("GBK prefix of five bytes")
            << serve << (text::toGbk(QStringLiteral("版本:"), nullptr) + "6.4") << upToDate << false;
        QTest::newRow("five bytes only") << serve << QByteArray("ver: ") << QString() << false;
        QTest::newRow("empty file") << serve << QByteArray() << QString() << false;
        QTest::newRow("missing file") << int(VersionServer::Mode::Missing) << QByteArray() << QString()
                                      << false;
        // The call has to give up by itself here, and without telling the user.
        QTest::newRow("server never answers") << int(VersionServer::Mode::Silent) << QByteArray()
                                              << QString() << false;
    }
    void outcomes()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, offersSite);
        test::ShellFixture f;
        VersionServer server(VersionServer::Mode(mode), body);
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");

        shell::checkForUpdate(server.site(), 1500);

        // A failing QCOMPARE leaves the function at once, so the handler is removed before the
        // checks and cannot carry over into the next row.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Compares the whole list, so an extra box fails too, and first() below has an element to
        // read.
        QCOMPARE(f.human.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f.human.messages.first().icon, ui::Icon::None);
            QCOMPARE(f.human.messages.first().buttons,
                     offersSite ? ui::Buttons::OkCancel : ui::Buttons::Ok);
        }
        // No answer was queued, so the OK/Cancel box returns OK and the site is expected to open
        // exactly once.
        QCOMPARE(browser.opened, offersSite ? QList<QUrl>{QUrl(server.site())} : QList<QUrl>{});
    }

    void cancellingTheOfferOpensNothing()
    {
        test::ShellFixture f;
        VersionServer server(VersionServer::Mode::Serve, "ver: 9.9");
        UrlRecorder browser;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        f.human.answerNext(ui::Answer::Cancel);
        shell::checkForUpdate(server.site(), 1500);
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        // Without this check the test would also pass if no offer had been shown at all.
        QCOMPARE(f.human.messages.size(), 1);
        QVERIFY(browser.opened.isEmpty());
    }

    void noSiteAddressAsksNothing()
    {
        test::ShellFixture f;
        shell::checkForUpdate(QString(), 500);
        QVERIFY(f.human.messages.isEmpty());
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "test_updatecheck.moc"
