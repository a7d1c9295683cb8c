/*
 * Drives the main window and the about window by triggering menu actions and clicking widgets,
 * then checks the global state, the windows that were opened and the painted pixels. Each test
 * builds its ShellFixture before the window, so the window starts from freshly reset state and is
 * destroyed before the fixture resets it again. Dialogs opened on the way go to the fixture's
 * scripted human, which records their titles and classes and lets the click or trigger return. The
 * tests with rows take them from the slot of the same name ending in _data.
 */
#include "ShellFixture.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/WindowRegistry.h"
#include "shell/AboutWindow.h"
#include "shell/MainWindow.h"
#include "shell/SettingsWindow.h"
#include "shell/WindowCatalog.h"
#include "support/Screenshot.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace hc;

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once, before the first test.
    void initTestCase() { shell::registerProgramWindows(); }

    void menuAsShown()
    {
        test::ShellFixture f;
        shell::MainWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("禾川租赁软件"));
        QCOMPARE(w.size(), QSize(949, 559));
        QStringList menus;
        for (QAction* a : w.menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{QStringLiteral("合同管理"), QStringLiteral("出租与回收管理"),
                                     QStringLiteral("基础信息设置"), QStringLiteral("结算管理"),
                                     QStringLiteral("关于禾川")}));
        // All menus are flattened into one list with "-" for a separator, so the comparison fixes
        // the order of the entries and the place of each separator.
        QStringList items;
        for (QAction* menu : w.menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, (QStringList{QStringLiteral("增加合同"), QStringLiteral("修改合同"), QStringLiteral("-"),
                                     QStringLiteral("出租与回收"), QStringLiteral("出租与回收单修改"),
                                     QStringLiteral("-"), QStringLiteral("增加材料"),
                                     QStringLiteral("赔偿类型管理"), QStringLiteral("用户管理设置"),
                                     QStringLiteral("租金结算"), QStringLiteral("收付款管理"),
                                     QStringLiteral("使用教程"), QStringLiteral("检测更新"),
                                     QStringLiteral("关于")}));
        // actions() also returns hidden entries, which is why this one stands in the list above
        // although the person does not see it.
        QVERIFY(!w.出租与回收单修改->isVisible());
        // No entry may carry a keyboard shortcut.
        for (QAction* menu : w.menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                QVERIFY(a->shortcut().isEmpty());
    }

    void commandsLeaveTheirTargetForTheChooser_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("target");
        // The test sets the mode to 7 before the command runs, so an expected 7 means the command
        // left it alone, while 1 and 0 were written by the command.
        QTest::addColumn<int>("mode");
        QTest::newRow("修改合同") << "修改合同" << "合同管理" << 1;
        QTest::newRow("出租与回收") << "出租与回收" << "出租单录入" << 7;
        QTest::newRow("收付款管理") << "收付款管理" << "收付款管理" << 7;
        QTest::newRow("增加合同") << "增加合同" << "" << 0;
    }
    void commandsLeaveTheirTargetForTheChooser()
    {
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(int, mode);
        test::ShellFixture f;
        shell::MainWindow w;
        globalState().contractWindowMode = 7;
        // Actions are found by object name, which for these rows equals the text on the menu.
        w.findChild<QAction*>(action)->trigger();
        QCOMPARE(globalState().targetWindowName, target);
        QCOMPARE(globalState().contractWindowMode, mode);
    }

    void pictureButtonsRunTheMenuCommands()
    {
        test::ShellFixture f;
        shell::MainWindow w;
        w.show();
        // Mouse events need a window that is really on screen, so the test waits for it before
        // clicking.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.图形按钮2, Qt::LeftButton);
        QCOMPARE(globalState().targetWindowName, QStringLiteral("出租单录入"));
        QTest::mouseClick(w.图形按钮3, Qt::LeftButton);
        QCOMPARE(globalState().targetWindowName, QStringLiteral("收付款管理"));
        // Each picture button opened the contract chooser.
        QCOMPARE(f.human.openedTitles,
                 (QStringList{QStringLiteral("选择合同"), QStringLiteral("选择合同")}));
        // A caption label lets the press through and nothing happens.
        globalState().targetWindowName.clear();
        // Both traces of the earlier clicks are wiped first, so whatever appears afterwards can
        // come from the labels alone.
        f.human.openedTitles.clear();
        QTest::mouseClick(w.透明标签2, Qt::LeftButton);
        QTest::mouseClick(w.透明标签5, Qt::LeftButton);
        QVERIFY(globalState().targetWindowName.isEmpty());
        QVERIFY(f.human.openedTitles.isEmpty());
    }

    void contractButtonPopsUpTheContractMenu()
    {
        test::ShellFixture f;
        shell::MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.图形按钮1, Qt::LeftButton);
        // The click returns while the menu is still open, and the menu may take a moment to
        // appear, hence the repeated check.
        QTRY_VERIFY(w.合同管理菜单->isVisible());
        QAction* edit = w.合同管理菜单->actions().at(1);
        QCOMPARE(edit->text(), QStringLiteral("修改合同"));
        edit->trigger();
        // Triggering the action from code does not close the popup, so it is hidden by hand.
        w.合同管理菜单->hide();
        QCOMPARE(globalState().contractWindowMode, 1);
        QCOMPARE(globalState().targetWindowName, QStringLiteral("合同管理"));
    }

    void windowsOpenModallyThroughTheSeam_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");  // class of the window opened, empty for none
        QTest::newRow("增加合同") << "增加合同" << "hc::masterdata::ContractWindow";
        QTest::newRow("修改合同") << "修改合同" << "hc::masterdata::ContractPickerWindow";
        QTest::newRow("出租与回收") << "出租与回收" << "hc::masterdata::ContractPickerWindow";
        QTest::newRow("收付款管理") << "收付款管理" << "hc::masterdata::ContractPickerWindow";
        QTest::newRow("增加材料") << "增加材料" << "hc::masterdata::MaterialWindow";
        QTest::newRow("赔偿类型管理") << "赔偿类型管理" << "hc::masterdata::CompensationTypeWindow";
        QTest::newRow("用户管理设置") << "用户管理设置" << "hc::shell::SettingsWindow";
        QTest::newRow("关于") << "关于" << "hc::shell::AboutWindow";
    }
    void windowsOpenModallyThroughTheSeam()
    {
        QFETCH(QString, action);
        QFETCH(QString, opened);
        test::ShellFixture f;
        db::Recordset shared;
        shared.attach(&f.database.connection());
        globalState().sharedConnection = &f.database.connection();
        // Both pointers are borrowed from this test. The window is declared last and so goes
        // first, while they are still valid; the fixture's destructor then resets the global
        // state.
        globalState().sharedRecordset = &shared;
        shell::MainWindow w;
        w.findChild<QAction*>(action)->trigger();
        // Compares the whole list, so a command that opened a second window would fail as well.
        // Class names also tell apart windows that share a title.
        QCOMPARE(f.human.openedClasses, QStringList{opened});
    }

    void aboutWindowShowsTheVersionAndTheInstallationTexts()
    {
        test::ShellFixture f;
        shell::AboutWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(w.标签3->text(), QStringLiteral("版本：6.4"));
        QCOMPARE(w.标签3->geometry(), QRect(336, 0, 104, 40));
        QCOMPARE(w.编辑框1->toPlainText(), f.database.installation().vendorNotice);
        QVERIFY(w.编辑框1->isReadOnly());
        QCOMPARE(w.vendorLabel->text(), f.database.installation().vendorName);
        // The link label holds HTML, so an address with a character such as & appears there in its
        // escaped form.
        QVERIFY(w.siteLink->text().contains(f.database.installation().siteAddress.toHtmlEscaped()));
        w.show();
        test::saveScreenshot(w, QStringLiteral("about"));
        QTest::mouseClick(w.按钮1, Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    // The installation's texts are shown as they stand, whatever characters they hold.
    void aboutWindowShowsTextsAsTheyStand()
    {
        test::ShellFixture f;
        data::InstallationSettings inst = f.database.installation();
        inst.vendorName = QStringLiteral("禾川 R&D <总部>");
        inst.vendorContact = QStringLiteral("R&D 部 <电话> 0571-1234 & 5678");
        QVERIFY(inst.save(f.database.installationPath()));
        // The fixture already loaded the settings when it was built; without this reload the
        // window would show the old texts.
        shell::reloadInstallationSettings();
        shell::AboutWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (QLabel* label : {w.vendorLabel, w.contactLink}) {
            // A label left on Qt's default AutoText may take a text such as "<总部>" for markup and
            // swallow it.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            // What is painted is what a plain label of the same text paints.
            QLabel plain;
            plain.setTextFormat(Qt::PlainText);
            plain.setText(label == w.vendorLabel ? inst.vendorName : inst.vendorContact);
            // Font, alignment and size must match the label under test, or the pixels would differ
            // for reasons other than the text.
            plain.setFont(label->font());
            plain.setAlignment(label->alignment());
            plain.resize(label->size());
            // Both pictures are brought to one pixel format, so a difference in storage format
            // does not count as a difference in what is painted.
            QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
                     plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(w.contactLink->text(), inst.vendorContact);
    }

    void pictures()
    {
        test::ShellFixture f;
        shell::MainWindow main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        test::saveScreenshot(main, QStringLiteral("main"));
        // The four picture buttons and the background are painted: each of their places
        // differs from the same place of a blank window.
        const QImage shown = main.grab().toImage();
        // An empty window of the same size is the reference for a place where nothing was drawn.
        QWidget blankWindow;
        blankWindow.resize(main.size());
        const QImage blank = blankWindow.grab().toImage();
        QCOMPARE(shown.size(), blank.size());
        for (ui::PictureButton* b : {main.图形按钮1, main.图形按钮2, main.图形按钮3, main.图形按钮5}) {
            const QRect place(b->mapTo(&main, QPoint(0, 0)), b->size());
            // QImage::copy takes a null rectangle to mean the whole image, so a button of size 0
            // would otherwise pass because of pixels painted elsewhere.
            QVERIFY(!place.isEmpty());
            QVERIFY2(shown.copy(place) != blank.copy(place), qPrintable(b->objectName()));
        }
        // With a window 559 high this strip covers rows 479 to 538, leaving out the lowest 20.
        const QRect belowButtons(0, main.height() - 80, main.width(), 60);
        QVERIFY(shown.copy(belowButtons) != blank.copy(belowButtons));
        shell::SettingsWindow settings;
        settings.show();
        // Each tab page is painted only while it is current, so each is selected before its
        // screenshot.
        for (int i = 0; i < settings.选择夹1->count(); ++i) {
            settings.选择夹1->setCurrentIndex(i);
            test::saveScreenshot(settings, QStringLiteral("settings-%1").arg(i));
        }
    }
};

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
