/*
 * Checks that windows, message boxes and the end of the program go through a replaceable user, so
 * tests run without anyone at the screen. A ScriptedHuman made at the start of a test takes the
 * calls, answers them and records what was opened or said.
 */
#include "support/ScriptedHuman.h"
#include "platform/ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

using namespace hc;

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
        // This name was never registered, so opening it returns false and adds no title to the
        // list below.
        QVERIFY(!ui::openRegisteredWindow(QStringLiteral("出租单录入")));
        QCOMPARE(human.openedTitles, QStringList{QStringLiteral("收付款管理")});
        ui::unregisterWindow(QStringLiteral("收付款管理"));
        QVERIFY(!ui::hasWindow(QStringLiteral("收付款管理")));
    }

    void answersApplyToOkCancelBoxesOnly()
    {
        test::ScriptedHuman human;
        // The queued Cancel passes over the plain box a and is used by b. The queue is then empty,
        // so c gets Ok.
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
};

QTEST_MAIN(TestHuman)
#include "test_human.moc"
