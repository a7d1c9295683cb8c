/*
 * Tests message boxes and modal windows first through a ScriptedHuman, which records what is
 * opened or asked and supplies the answers, then with real Qt widgets. A real box blocks its
 * caller in a nested event loop, so those tests call whenShown first and make the blocking call
 * afterwards. The look copies values into locals of the test and closes the widget; the
 * comparisons run once the blocking call has returned.
 */
#include "support/ScriptedHuman.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

using namespace hc;
using namespace Qt::StringLiterals;

namespace {

// Calls `look` with the first top-level widget of type W once it is on screen, from inside the
// modal loop that the real seam runs.
template <typename W>
void whenShown(std::function<void(W&)> look)
{
    // Owned by qApp because whenShown returns before the modal loop starts; a local timer would be
    // gone before its first tick.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<W*>(w);
            if (!shown || !shown->isVisible()) continue;
            // Stopped before look runs, so a look that spins the event loop is not entered a
            // second time. deleteLater, since the timer is still emitting its own signal.
            poll->deleteLater();
            poll->stop();
            look(*shown);
            return;
        }
    });
    poll->start(10);
}

}  // namespace

class TestHuman : public QObject {
    Q_OBJECT
private slots:
    void registeredWindowOpensThroughTheSeam()
    {
        test::ScriptedHuman human;
        ui::registerWindow(QStringLiteral("收付款管理"), [] {
            auto w = std::make_unique<QDialog>();
            w->setWindowTitle(QStringLiteral("收付款管理"));
            return w;
        });
        QVERIFY(ui::openRegisteredWindow(QStringLiteral("收付款管理")));
        // A name that was never registered gives false and adds no title, so the list below holds
        // one entry.
        QVERIFY(!ui::openRegisteredWindow(QStringLiteral("出租单录入")));
        QCOMPARE(human.openedTitles, QStringList{QStringLiteral("收付款管理")});
        ui::unregisterWindow(QStringLiteral("收付款管理"));
        QVERIFY(!ui::hasWindow(QStringLiteral("收付款管理")));
    }

    void answersApplyToOkCancelBoxesOnly()
    {
        test::ScriptedHuman human;
        // One queued answer: box a has only OK and leaves it in the queue, b takes Cancel, and c
        // finds the queue empty and gets OK.
        human.answerNext(ui::Answer::Cancel);
        QCOMPARE(ui::message(QStringLiteral("a")), ui::Answer::Ok);
        QCOMPARE(ui::message(QStringLiteral("b"), ui::Buttons::OkCancel, ui::Icon::Question),
                 ui::Answer::Cancel);
        QCOMPARE(ui::message(QStringLiteral("c"), ui::Buttons::OkCancel), ui::Answer::Ok);
        QCOMPARE(human.messageTexts(),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        ui::endProgram();
        QCOMPARE(human.endCount, 1);
    }

    // The real seam: a short box is wide enough for its title beside the frame's icon and
    // buttons; its text, icon and buttons are as asked.
    void realMessageBoxLeavesRoomForItsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("buttons");
        // Enums travel as int and are cast back in the test; icon also serves there as an array
        // index.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("done") << u"添加完成"_s << int(ui::Buttons::Ok) << int(ui::Icon::Information)
                              << QString() << ui::kProgramTitle;
        QTest::newRow("no amount") << u"金额没有填写"_s << int(ui::Buttons::Ok)
                                   << int(ui::Icon::Exclamation) << QString() << ui::kProgramTitle;
        QTest::newRow("plain") << u"删除完成"_s << int(ui::Buttons::Ok) << int(ui::Icon::None)
                               << QString() << ui::kProgramTitle;
        QTest::newRow("own title") << u"确认"_s << int(ui::Buttons::OkCancel)
                                   << int(ui::Icon::Question) << u"警告1"_s << u"警告1"_s;
    }
    void realMessageBoxLeavesRoomForItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        int width = 0;
        QString shownText, windowTitle;
        QStringList buttonTexts;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            width = box.width();
            shownText = box.text();
            windowTitle = box.windowTitle();
            shownIcon = box.icon();
            for (QAbstractButton* b : box.buttons()) buttonTexts << b->text();
            // Ends the modal loop; without a click message() would not return. Everything is read
            // before this, while the box is still visible.
            box.buttons().constFirst()->click();
        });
        ui::message(text, ui::Buttons(buttons), ui::Icon(icon), title);

        QCOMPARE(shownText, text);
        QCOMPARE(windowTitle, shownTitle);
        // Indexed by ui::Icon, so its values must run None, Question, Exclamation, Information
        // from 0.
        const QMessageBox::Icon asked[] = {QMessageBox::NoIcon, QMessageBox::Question,
                                           QMessageBox::Warning, QMessageBox::Information};
        QCOMPARE(shownIcon, asked[icon]);
        // The order of the buttons depends on the platform's layout, so it is sorted away; 取消
        // comes before 确定 by code unit.
        buttonTexts.sort();
        QCOMPARE(buttonTexts, ui::Buttons(buttons) == ui::Buttons::Ok
                                  ? QStringList{u"确定"_s}
                                  : (QStringList{u"取消"_s, u"确定"_s}));
        // A frame puts an icon and three buttons beside the title, some 100 pixels.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(shownTitle) + 100,
                 qPrintable(QString::number(width)));
    }

    // The real seam: a window opened modally without an owner is tied, as a native window
    // only, to the window it blocks, so the window manager keeps it above that one.
    void realModalWindowStaysAboveTheWindowItBlocks()
    {
        QWidget blocked;
        blocked.setWindowTitle(u"主窗口"_s);
        blocked.show();
        blocked.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&blocked));

        QDialog window;
        QWindow* tiedTo = nullptr;
        // Starts as the wrong value, as tiedTo does, so both comparisons below fail if the look
        // never ran.
        QObject* owner = &blocked;
        whenShown<QDialog>([&](QDialog&) {
            // The native window exists once the dialog has been shown, so the tie is read from
            // inside the loop.
            tiedTo = window.windowHandle()->transientParent();
            owner = window.parent();
            window.accept();
        });
        QCOMPARE(ui::openModal(window), int(QDialog::Accepted));
        QCOMPARE(tiedTo, blocked.windowHandle());
        QCOMPARE(owner, nullptr);
    }
};

QTEST_MAIN(TestHuman)
#include "test_human.moc"
