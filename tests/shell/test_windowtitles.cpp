// Window titles as the X server gets them: the platform adds nothing to the windows' own titles,
// and a window or box without one is named after the program. The test starts an X server of
// its own (Xvfb) and runs on the X11 platform, set up as the program sets itself up.
#include "masterdata/ContractFixture.h"
#include "platform/ui/Human.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowRules.h"
#include "shell/AboutWindow.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"
#include "state/WindowNames.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <xcb/xcb.h>

using namespace hc;

namespace {

// Turns a name into the server's number for it. The 0 argument makes the server create the atom if
// it does not exist yet, so XCB_ATOM_NONE comes back only when the request itself fails. The reply
// is allocated by xcb and must be freed here; free() accepts null.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// The window's _NET_WM_NAME on the X server, the title a window manager draws.
QString titleOnTheServer(const QWidget& window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The bracketed texts here and below match no expected title, so a failed lookup shows its
    // reason in the comparison's output.
    if (!x11) return QStringLiteral("<not on X11>");
    xcb_connection_t* c = x11->connection();
    const auto id = xcb_window_t(window.winId());
    // The request travels over Qt's own connection, so the server handles it after the title
    // changes Qt has already sent there. The length counts 32-bit units, so 4096 allows 16384
    // bytes. A property that is missing or of another type gives an empty value.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 4096),
        nullptr);
    if (!reply) return QStringLiteral("<no reply>");
    // The value is not null-terminated and lies inside the reply, so it is copied by its byte
    // length before the reply is freed.
    const QString title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                            xcb_get_property_value_length(reply));
    free(reply);
    return title;
}

// Returns the common base QWidget, which is all that showing a window and reading its title need.
std::unique_ptr<QWidget> makeWindow(const QString& name)
{
    if (name == QStringLiteral("MainWindow")) return std::make_unique<shell::MainWindow>();
    if (name == QStringLiteral("LoginWindow")) return std::make_unique<shell::LoginWindow>();
    return ui::createRegisteredWindow(name);
}

}  // namespace

class TestWindowTitles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // When initTestCase fails, QtTest runs none of the test functions, so on another platform
        // the run stops here with one clear failure.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        shell::registerProgramWindows();
    }

    void titlesAsTheServerGetsThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("main") << "MainWindow" << "禾川租赁软件";
        QTest::newRow("login, untitled") << "LoginWindow" << "禾川租赁软件";
        QTest::newRow("settings") << state::kSettingsWindow << "设置";
        QTest::newRow("about") << state::kAboutWindow << "关于";
        QTest::newRow("materials") << state::kMaterialWindow << "增加材料";
        QTest::newRow("compensation types") << state::kCompensationTypeWindow << "赔偿管理";
        QTest::newRow("contract") << state::kContractWindow << "合同管理";
        QTest::newRow("chooser") << state::kContractPickerWindow << "选择合同";
        QTest::newRow("payments") << state::kTitlePayments << "收付款管理";
        QTest::newRow("settlement") << state::kSettlementWindow << "结算管理";
        QTest::newRow("quick edit") << state::kQuickEditWindow << "出入库快速修改";
    }
    void titlesAsTheServerGetsThem()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        test::ContractFixture f;
        std::unique_ptr<QWidget> window = makeWindow(name);
        QVERIFY(window);
        window->show();
        // Waits until the window is really on the server's screen before its title is read.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(titleOnTheServer(*window), title);
    }

    // The boxes of the real seam, as the person sees them.
    void messageBoxTitles_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("title");
        QTest::newRow("own title") << "警告" << "警告";
        QTest::newRow("no title") << "" << "禾川租赁软件";
    }
    // ui::message() blocks until its box is closed, so a timer has to read the title and close the
    // box from within. If no title is read, seen stays empty and matches neither row.
    void messageBoxTitles()
    {
        QFETCH(QString, given);
        QFETCH(QString, title);
        QString seen;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not exist or be drawn yet on an early tick; returning simply leaves the
            // work to the next one, 20 ms later.
            if (!box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
            // Read before accept(), which hides the box and lets ui::message() return.
            seen = titleOnTheServer(*box);
            box->accept();
        });
        poll.start(20);
        ui::message(QStringLiteral("初始化完成"), ui::Buttons::Ok, ui::Icon::Exclamation, given);
        QCOMPARE(seen, title);
    }
};

// An X server of the test's own, on a display number it picks itself.
int main(int argc, char** argv)
{
    QProcess server;
    server.setProgram(QStringLiteral("Xvfb"));
    // With -displayfd 1 the server chooses a free display and writes its number and a newline to
    // standard output, which QProcess captures. For example, "99\n" is trimmed to "99" and becomes
    // DISPLAY ":99".
    server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    server.start();
    QByteArray display;
    // The number can arrive in pieces, so reading goes on until the newline. The wait needs no
    // event loop, and returns false after ten seconds without output or when the process ends.
    while (server.waitForReadyRead(10000)) {
        display += server.readAllStandardOutput();
        if (display.contains('\n')) break;
    }
    display = display.trimmed();
    if (display.isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start: %s\n", server.readAllStandardError().constData());
        return 1;
    }
    // Both variables must be set before QApplication is constructed, because its constructor loads
    // the platform plugin and connects to the display.
    qputenv("DISPLAY", ":" + display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        // The inner block destroys the application, and with it the X connection, while the server
        // is still running; the server is stopped only afterwards. The result is declared outside
        // so that it survives as the exit code.
        QApplication app(argc, argv);
        ui::setUpApplication();
        TestWindowTitles test;
        result = QTest::qExec(&test, argc, argv);
    }
    server.terminate();
    server.waitForFinished(5000);
    return result;
}

#include "test_windowtitles.moc"
