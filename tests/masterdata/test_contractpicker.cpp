/*
 * Drives the window that lists the contracts and makes the one under the cursor current. The tests
 * seed contracts through the fixture, build the window, move the cursor by mouse, key or call, and
 * read the result from global state and the window title. Confirming closes the window and opens
 * the one whose title stands in targetWindowName, so the tests of that step set this name and
 * contractWindowMode first. The scripted person records messages and opened windows, and its
 * onModal hook looks into a dialog while it is open. The last test runs the whole path from the
 * main window's actions.
 */
#include "ContractFixture.h"

#include "masterdata/ContractPickerWindow.h"
#include "masterdata/ContractWindow.h"
#include "platform/ui/Grid.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace hc;
using namespace Qt::StringLiterals;
using masterdata::ContractPickerWindow;
using masterdata::ContractWindow;

namespace {

// Clicks a cell by grid numbering, where row 0 is the header and column 0 the running number. The
// view's model counts without these two, so cell (2, 2) is model index (1, 1). The click goes to
// the viewport, where an item view takes its mouse events and to which the coordinates of
// visualRect refer.
void clickCell(ui::Grid* grid, int row, int column)
{
    QTableWidget* view = grid->view();
    const QRect cell = view->visualRect(view->model()->index(row - 1, column - 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

}  // namespace

class TestContractPicker : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the windows are registered before a test
    // opens one by its title.
    void initTestCase() { shell::registerProgramWindows(); }

    void listsEveryContractInTableOrder()
    {
        test::ContractFixture f;
        f.addContract(QStringLiteral("9001"), QStringLiteral("华东建设"));
        f.addContract(QStringLiteral("1002"), QStringLiteral("O'Neil 建筑"));
        f.addContract(QStringLiteral("5003"), QStringLiteral("华东建设"));
        // addContract would write a customer name; this row leaves it without value, and the list
        // must show an empty text for it.
        f.exec(QStringLiteral("INSERT INTO 合同基本信息 (合同ID) VALUES ('7004')"));
        ContractPickerWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("选择合同"));
        QCOMPARE(w.size(), QSize(567, 635));
        QCOMPARE(w.选择合同->text(), QStringLiteral("确定"));
        ui::Grid* g = w.高级表格1;
        // Four contracts and the header, which counts as row 0.
        QCOMPARE(g->rowCount(), 5);
        QCOMPARE(g->columnCount(), 3);
        QCOMPARE(g->cellText(0, 0), QStringLiteral("序号"));
        QCOMPARE(g->cellText(0, 1), QStringLiteral("合同ID"));
        QCOMPARE(g->cellText(0, 2), QStringLiteral("客户名称"));
        QCOMPARE(g->columnWidth(1), 150);
        QCOMPARE(g->columnWidth(2), 300);
        // The identifiers are neither ascending nor descending, so a sorted list would fail here;
        // the customer who occurs twice keeps both lines.
        const QStringList ids = {u"9001"_s, u"1002"_s, u"5003"_s, u"7004"_s};
        const QStringList names = {u"华东建设"_s, u"O'Neil 建筑"_s, u"华东建设"_s, QString()};
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(g->cellText(i, 0), QString::number(i));
            QCOMPARE(g->cellText(i, 1), ids[i - 1]);
            QCOMPARE(g->cellText(i, 2), names[i - 1]);
        }
        // The shared recordset must be left closed once the list is filled.
        QVERIFY(!f.records.isOpen());
        // Opening the list chooses nothing.
        QVERIFY(globalState().currentContractId.isEmpty());
    }

    void emptyTableShowsTheHeaderRowOnly()
    {
        test::ContractFixture f;
        ContractPickerWindow w;
        QCOMPARE(w.高级表格1->rowCount(), 1);
        QCOMPARE(w.高级表格1->cellText(0, 2), QStringLiteral("客户名称"));
    }

    void cursorMakesTheContractCurrentAtOnce()
    {
        test::ContractFixture f;
        f.addContract(QStringLiteral("11"), QStringLiteral("甲公司"));
        f.addContract(QStringLiteral("22"), QStringLiteral("乙公司"));
        f.addContract(QStringLiteral("33"), QStringLiteral("甲公司"));
        ContractPickerWindow w;
        w.show();
        // The clicks below aim at cell positions, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.高级表格1->setFocus();
        // Giving the grid the focus does not choose a contract.
        QVERIFY(globalState().currentContractId.isEmpty());

        // Row 2 holds 22. The title becomes the fixed text followed by the customer name.
        clickCell(w.高级表格1, 2, 2);
        QCOMPARE(globalState().currentContractId, QStringLiteral("22"));
        QCOMPARE(globalState().currentCustomerName, QStringLiteral("乙公司"));
        QCOMPARE(w.windowTitle(), QStringLiteral("选择合同乙公司"));

        // 甲公司 has both 11 and 33, so the identifier, not the name, shows which row was taken.
        QTest::keyClick(w.高级表格1->view(), Qt::Key_Down);
        QCOMPARE(globalState().currentContractId, QStringLiteral("33"));
        QCOMPARE(w.windowTitle(), QStringLiteral("选择合同甲公司"));

        // The header row takes no cursor and leaves the current contract as it is: neither a
        // click on it nor Up from the first row puts the cursor there.
        QHeaderView* header = w.高级表格1->view()->horizontalHeader();
        // Aims 5 pixels into the first column's header, at half its height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(globalState().currentContractId, QStringLiteral("33"));
        QCOMPARE(w.高级表格1->cursorRow(), 3);
        clickCell(w.高级表格1, 1, 1);
        QCOMPARE(globalState().currentContractId, QStringLiteral("11"));
        QTest::keyClick(w.高级表格1->view(), Qt::Key_Up);
        QCOMPARE(w.高级表格1->cursorRow(), 1);
        QCOMPARE(globalState().currentContractId, QStringLiteral("11"));
        QCOMPARE(w.windowTitle(), QStringLiteral("选择合同甲公司"));
        // Leaves row 1 again, so that closing is checked against the contract of the latest cursor
        // move.
        clickCell(w.高级表格1, 3, 2);

        // Closed with the close box: the contract stays current, nothing opens.
        w.close();
        QCOMPARE(globalState().currentContractId, QStringLiteral("33"));
        QCOMPARE(globalState().currentCustomerName, QStringLiteral("甲公司"));
        QVERIFY(f.human.openedTitles.isEmpty());
        QVERIFY(f.human.messages.isEmpty());
    }

    // Tab from the grid goes to 确定; it never walks onto the next contract.
    void tabLeavesTheGridForTheButton()
    {
        test::ContractFixture f;
        f.addContract(QStringLiteral("11"), QStringLiteral("甲公司"));
        f.addContract(QStringLiteral("22"), QStringLiteral("乙公司"));
        ContractPickerWindow w;
        w.show();
        // A widget has the focus only in the active window, so waiting for exposure would not be
        // enough for the hasFocus check.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.高级表格1->setFocus();
        // By default a Qt table takes Tab in the last column on to the next row, which here would
        // make 22 current.
        clickCell(w.高级表格1, 1, 2);  // the last column
        QCOMPARE(globalState().currentContractId, QStringLiteral("11"));
        QTest::keyClick(w.高级表格1->view(), Qt::Key_Tab);
        QVERIFY(w.选择合同->hasFocus());
        QCOMPARE(w.高级表格1->cursorRow(), 1);
        QCOMPARE(globalState().currentContractId, QStringLiteral("11"));
        QCOMPARE(w.windowTitle(), QStringLiteral("选择合同甲公司"));
    }

    // A contract is listed and a target is set, but the cursor never moved and none was chosen
    // before: the window closes, a message appears and nothing opens.
    void confirmWithNoContractChosen()
    {
        test::ContractFixture f;
        f.addContract(QStringLiteral("11"), QStringLiteral("甲公司"));
        globalState().targetWindowName = QStringLiteral("合同管理");
        globalState().contractWindowMode = 1;
        ContractPickerWindow w;
        w.show();
        QTest::mouseClick(w.选择合同, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.human.messages[0].text, QStringLiteral("还没有选择一个有效的合同"));
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::Ok);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::None);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QVERIFY(f.human.openedTitles.isEmpty());
    }

    // 确定 opens the target for whatever contract is current: the one moved onto now, or the
    // one chosen earlier when the cursor did not move this time.
    void confirmOpensTheTargetByTitle_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("moveCursor");
        QTest::addColumn<QStringList>("opened");
        const QStringList contractWindow{QStringLiteral("ContractWindow")};
        QTest::newRow("合同管理, cursor moved") << "合同管理" << true << contractWindow;
        QTest::newRow("合同管理, chosen earlier") << "合同管理" << false << contractWindow;
        QTest::newRow("出租单录入, cursor moved")
            << "出租单录入" << true << QStringList{QStringLiteral("hc::orders::OrderEntryWindow")};
        QTest::newRow("收付款管理, chosen earlier")
            << "收付款管理" << false << QStringList{QStringLiteral("hc::orders::PaymentWindow")};
        // A target is compared with window titles, so a class name opens nothing, and no message
        // follows either.
        QTest::newRow("a window name is no target") << "AboutWindow" << true << QStringList();
        QTest::newRow("empty") << "" << true << QStringList();
    }
    void confirmOpensTheTargetByTitle()
    {
        QFETCH(QString, target);
        QFETCH(bool, moveCursor);
        QFETCH(QStringList, opened);
        test::ContractFixture f;
        f.addContract(QStringLiteral("11"), QStringLiteral("甲公司"), QStringLiteral("2020-03-04"));
        f.addContract(QStringLiteral("22"), QStringLiteral("乙公司"), QStringLiteral("2021-05-06"));
        // Contract 11 is current beforehand and moving the cursor selects 22, so the identifier
        // shown later tells which one the target received.
        globalState().currentContractId = QStringLiteral("11");
        globalState().currentCustomerName = QStringLiteral("甲公司");
        globalState().targetWindowName = target;
        globalState().contractWindowMode = 1;

        QString shownId;
        QString shownName;
        bool editMode = false;
        // Answers each modal dialog in place of a person. The fields are read here, while the
        // dialog is certain to exist, and kept in locals for the checks after
        // confirmContractPicker returns.
        f.human.onModal = [&](QDialog& d) {
            if (auto* c = qobject_cast<ContractWindow*>(&d)) {
                shownId = c->编辑框合同ID->text();
                shownName = c->编辑框1客户名称->text();
                editMode = c->isEditMode();
            }
            return int(QDialog::Rejected);
        };
        ContractPickerWindow w;
        w.show();
        // Placing the cursor by call is enough to make row 2 the current contract; no click is
        // needed.
        if (moveCursor) w.高级表格1->setCursorCell(2, 1);
        w.confirmContractPicker();
        QVERIFY(!w.isVisible());
        QVERIFY(f.human.messages.isEmpty());
        // The prefix is cut off so that ContractWindow compares by its short name; class names
        // from other namespaces stay whole.
        QCOMPARE(
            f.human.openedClasses.replaceInStrings(QStringLiteral("hc::masterdata::"), QString()),
            opened);
        if (opened == QStringList{QStringLiteral("ContractWindow")}) {
            // Mode 1, set before the picker was built, must arrive as edit mode.
            QVERIFY(editMode);
            QCOMPARE(shownId, moveCursor ? QStringLiteral("22") : QStringLiteral("11"));
            QCOMPARE(shownName, moveCursor ? QStringLiteral("乙公司") : QStringLiteral("甲公司"));
        }
    }

    // 修改合同 opens the chooser, the chooser the contract window in edit mode; 增加合同
    // afterwards opens the contract window in add mode, directly.
    void mainWindowOpensTheContractWindowInTwoStages()
    {
        test::ContractFixture f;
        f.addContract(QStringLiteral("11"), QStringLiteral("甲公司"));
        f.addContract(QStringLiteral("22"), QStringLiteral("乙公司"));
        QStringList shownIds;
        QList<bool> modes;
        // The hook is entered first for the picker. The click on 确定 inside it opens the contract
        // window, for which the hook is entered again and takes the other branch to note
        // identifier and mode.
        f.human.onModal = [&](QDialog& d) {
            if (auto* picker = qobject_cast<ContractPickerWindow*>(&d)) {
                picker->高级表格1->setCursorCell(1, 2);
                QTest::mouseClick(picker->选择合同, Qt::LeftButton);
            } else if (auto* c = qobject_cast<ContractWindow*>(&d)) {
                shownIds << c->编辑框合同ID->text();
                modes << c->isEditMode();
            }
            return int(QDialog::Rejected);
        };
        shell::MainWindow main;
        // Editing goes first, so contract 11 is already current when add mode opens; add mode must
        // still offer an identifier of its own.
        main.修改合同->trigger();
        main.增加合同->trigger();
        QCOMPARE(f.human.openedTitles,
                 (QStringList{QStringLiteral("选择合同"), QStringLiteral("合同管理"),
                              QStringLiteral("合同管理")}));
        QCOMPARE(modes, (QList<bool>{true, false}));
        // value gives an empty text for an absent entry, so a window that did not open fails the
        // check instead of stopping the program.
        QCOMPARE(shownIds.value(0), QStringLiteral("11"));
        QVERIFY(shownIds.value(1) != QStringLiteral("11") && !shownIds.value(1).isEmpty());
        // Add mode leaves the choice made in the picker as it was.
        QCOMPARE(globalState().currentContractId, QStringLiteral("11"));
    }
};

QTEST_MAIN(TestContractPicker)
#include "test_contractpicker.moc"
