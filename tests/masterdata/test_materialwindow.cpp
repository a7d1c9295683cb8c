/*
 * Drives the material catalogue window against a test database and compares three things: what the
 * grid shows, which messages appear and what the table holds afterwards. A test builds a
 * CatalogueFixture, usually adds records, and only then constructs the window, because the window
 * reads the table as it opens. Edits, inserts, deletes and moves of rows change the grid alone
 * until a save writes them. Adding and deleting a material act on the table at once and refill the
 * grid, losing unsaved edits. The fixture's human collects every message and answers the
 * questions, so no test waits for a person.
 */
#include "CatalogueFixture.h"

#include "masterdata/MaterialWindow.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "shell/MainWindow.h"
#include "shell/WindowCatalog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace hc;
using masterdata::MaterialWindow;
using test::gridColumn;
using test::gridRow;

namespace {

// The table whose writes failedSaveStoresNothing has the fixture refuse.
const QString kTable = QStringLiteral("材料型号管理模块");

// A catalogue row whose every field differs from those of the other letters, so that a row
// that lands in the wrong record, or loses a field, shows.
QStringList material(const QString& name)
{
    // The position of a letter in this string decides its values. B is at 1, which gives 米, 2.25,
    // 不在用, 米/元 and 0.02. Changing the order changes what the tests expect of the units, above all
    // where a refusal message quotes one.
    static const QString letters = QStringLiteral("ABCDEXYZ");
    // A name that is not in the string gives -1, which is raised to 0, so such a row takes the
    // values of A under its own name.
    const int i = qMax(0, int(letters.indexOf(name)));
    static const QStringList units = {QStringLiteral("根"), QStringLiteral("米"),
                                      QStringLiteral("套"), QStringLiteral("块"),
                                      QStringLiteral("台")};
    // There are five units for eight letters, so X at 5 starts again with 根, while its quantity
    // 6.25 and rent 0.06 still set it apart from A.
    const QString unit = units[i % units.size()];
    // The fields stand in the order of the grid's columns 1 to 8. Field n of this list is
    // therefore grid column n + 1, as column 0 holds the 序号.
    return {name,
            name + QStringLiteral("规格"),
            unit,
            QString::number(i + 1) + QStringLiteral(".25"),
            i % 2 ? QStringLiteral("不在用") : QStringLiteral("在用"),
            unit + QStringLiteral("/元"),
            QStringLiteral("0.0") + QString::number(i + 1),
            name + QStringLiteral("备注")};
}

// One row for each letter, in the order given, so "ABDCE" describes a whole table whose third and
// fourth records have changed places.
QList<QStringList> materials(const QString& names)
{
    QList<QStringList> rows;
    for (const QChar c : names) rows << material(QString(c));
    return rows;
}

// As wide as a row of material(), so test::with can fill in the single fields that differ from
// empty.
const QStringList kEmptyRow(8, QString());

// Gives every input box of the window a valid value.
void fillInputs(MaterialWindow& w, const QString& name, const QString& variant, const QString& unit)
{
    // The texts are set as they come, blanks included, so a caller can test how the window trims
    // them.
    w.编辑框品名->setText(name);
    w.编辑框规格->setText(variant);
    // Both unit boxes are editable and take free text through setEditText. 是否在用 is not editable
    // and has to be chosen by index, where 0 is 在用.
    w.组合框2单位->setEditText(QStringLiteral("根"));
    w.组合框1是否在用->setCurrentIndex(0);
    w.编辑框数量->setText(QStringLiteral("6"));
    w.组合框2计费单位->setEditText(unit);
    w.编辑框默认租金->setText(QStringLiteral("0.01"));
    w.编辑框备注->setText(QStringLiteral("备注"));
}

// Needed by tests that send keys or look at the focus: key shortcuts and focus changes take effect
// only in the active window. The focus ends on the grid's view, which is where the shortcut tests
// send their keys.
void showActive(MaterialWindow& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.高级表格1->view()->setFocus();
}

}  // namespace

class TestMaterialWindow : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCatalogueInTableOrder()
    {
        // B is stored before A so that a grid sorted by name would fail. The third record has 是
        // where the window knows 在用 and 不在用, and the fourth has nothing but a 品名.
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials({material(QStringLiteral("B")),
                                material(QStringLiteral("A")),
                                {QStringLiteral("扣件"), QStringLiteral("直角"),
                                 QStringLiteral("个"), QStringLiteral("12.7"), QStringLiteral("是"),
                                 QStringLiteral("个/元"), QStringLiteral("0.008"), QString()},
                                {QStringLiteral("钢管")}}));
        MaterialWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("增加材料"));
        QCOMPARE(w.size(), QSize(899, 580));
        QCOMPARE(w.分组框1->geometry(), QRect(8, 0, 880, 64));
        QCOMPARE(w.高级表格1->geometry(), QRect(8, 64, 880, 456));
        QCOMPARE(w.组合框2单位->geometry().topLeft(), QPoint(330, 14));
        QCOMPARE(w.组合框1是否在用->geometry(), QRect(464, 14, 72, 20));
        // The window is not shown in this test, so isVisible() would be false for every widget.
        // isHidden() is true only for a widget that was itself hidden.
        QVERIFY(w.按钮1->isHidden());
        QCOMPARE(w.按钮1->text(), QStringLiteral("全部设置0.008"));

        ui::Grid& g = *w.高级表格1;
        // Row 0 of the grid is its header. gridRow leaves out column 0, so the 序号 heading is put
        // in front to compare all nine.
        QCOMPARE(
            QStringList(g.cellText(0, 0)) + gridRow(g, 0),
            (QStringList{QStringLiteral("序号"), QStringLiteral("品名"), QStringLiteral("规格"),
                         QStringLiteral("单位"), QStringLiteral("换算数量"),
                         QStringLiteral("是否在用"), QStringLiteral("计费单位"),
                         QStringLiteral("默认租金"), QStringLiteral("备注")}));
        QCOMPARE(g.columnKind(5), ui::CellKind::Check);
        QCOMPARE(g.columnKind(3), ui::CellKind::DropDown);
        QCOMPARE(g.columnKind(6), ui::CellKind::DropDown);
        QCOMPARE(g.columnItems(3).size(), 10);
        QCOMPARE(g.columnItems(6).at(5), QStringLiteral("台/元"));
        QCOMPARE(g.columnDecimals(4), 3);
        QCOMPARE(g.columnDecimals(7), 3);

        QCOMPARE(gridColumn(g, 0), test::strings({"1", "2", "3", "4"}));
        QCOMPARE(gridRow(g, 1), material(QStringLiteral("B")));
        QCOMPARE(gridRow(g, 2), material(QStringLiteral("A")));
        // The text appears as it was stored, without being filled up to the three decimals of the
        // column.
        QCOMPARE(g.cellText(3, 4), QStringLiteral("12.7"));
        // Neither word: unchecked.
        QVERIFY(!g.isChecked(3, 5));
        // Row 2 is A, whose index 0 gives 在用. The next check relies on this too: gridRow reads an
        // unchecked cell as 不在用, so that word appears even in a row whose record has no value
        // there.
        QVERIFY(g.isChecked(2, 5));
        // Fields without value leave their cells empty.
        QCOMPARE(gridRow(g, 4), test::with(test::with(kEmptyRow, 0, QStringLiteral("钢管")), 4,
                                           QStringLiteral("不在用")));
        // The shared recordset stays open on the table.
        QVERIFY(f.records.isOpen());
        QCOMPARE(f.records.recordCount(), 4);
    }

    void inputRowOffersItsItems()
    {
        test::CatalogueFixture f;
        MaterialWindow w;
        // Reads the entries through the index, so the chosen entry and the edit text play no part
        // in the comparison.
        const auto items = [](const QComboBox* c) {
            QStringList texts;
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
            return texts;
        };
        QCOMPARE(items(w.组合框2单位),
                 test::strings({"米", "根", "套", "个", "平方", "块", "吨", "条", "件"}));
        QCOMPARE(items(w.组合框2计费单位).first(), QStringLiteral("米/元"));
        // The input row offers nine units, one fewer than the list of the grid's own unit column,
        // so the two lists cannot be compared with each other.
        QCOMPARE(items(w.组合框2计费单位).size(), 9);
        QCOMPARE(items(w.组合框1是否在用), test::strings({"在用", "不在用"}));
        QVERIFY(w.组合框2单位->isEditable());
        QVERIFY(w.组合框2计费单位->isEditable());
        QVERIFY(!w.组合框1是否在用->isEditable());
        // Nothing is chosen until the user chooses.
        QVERIFY(w.组合框2单位->currentText().isEmpty());
        QVERIFY(w.组合框1是否在用->currentText().isEmpty());
        QCOMPARE(w.编辑框数量->kind(), ui::NumberEdit::Kind::Decimal);
        QCOMPARE(w.编辑框默认租金->kind(), ui::NumberEdit::Kind::Decimal);
    }

    void addRefusesAnEmptyBox_data()
    {
        // The first column holds the object name of the box to empty, which the test passes to
        // findChild. Renaming a box therefore breaks its row here.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("品名") << "编辑框品名"
                              << "品名没有填写";
        QTest::newRow("换算数量") << "编辑框数量"
                                  << "换算数量没有填写";
        QTest::newRow("规格") << "编辑框规格"
                              << "规格没有填写";
        QTest::newRow("单位") << "组合框2单位"
                              << "单位没有选择";
        QTest::newRow("是否在用") << "组合框1是否在用"
                                  << "是否在用没有选择";
        QTest::newRow("计费单位") << "组合框2计费单位"
                                  << "计费单位没有选择";
        QTest::newRow("默认租金") << "编辑框默认租金"
                                  << "默认租金没有填写";
    }
    void addRefusesAnEmptyBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        test::CatalogueFixture f;
        MaterialWindow w;
        fillInputs(w, QStringLiteral("钢管"), QStringLiteral("6米"), QStringLiteral("米/元"));
        // The boxes before it in the order of the tests are filled, so its own message shows.
        if (auto* e = w.findChild<QLineEdit*>(box); e && !qobject_cast<QComboBox*>(e->parent()))
            e->clear();
        else
            w.findChild<QComboBox*>(box)->setCurrentIndex(-1);
        QTest::mouseClick(w.增加材料, Qt::LeftButton);
        // Comparing with a list of one message also shows that the check stops at the first empty
        // box and that no success message follows.
        QCOMPARE(f.human.messageTexts(), QStringList{message});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Question);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QVERIFY(f.materials().isEmpty());
    }

    void addAppendsTheTrimmedInputAndRefills()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials({material(QStringLiteral("A"))}));
        MaterialWindow w;
        // An edit of column 8 in the existing row, made only to be lost. It shows below that a
        // successful add reads the grid from the table again.
        w.高级表格1->setCellText(1, 8, QStringLiteral("not saved"));
        // Blanks stand before, after and on both sides of the texts, so trimming one end only
        // would show in the stored record.
        fillInputs(w, QStringLiteral(" 钢管 "), QStringLiteral("6米 "), QStringLiteral(" 米/元"));
        w.编辑框数量->setText(QStringLiteral("12.7"));
        QTest::mouseClick(w.增加材料, Qt::LeftButton);

        const QStringList stored =
            test::strings({"钢管", "6米", "根", "12.7", "在用", "米/元", "0.01", "备注"});
        // The new record comes after A, and the quantity is the 12.7 typed over the 6 from
        // fillInputs.
        QCOMPARE(f.materials(), (QList<QStringList>{material(QStringLiteral("A")), stored}));
        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("增加成功！")});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::None);
        QVERIFY(f.human.messages[0].title.isEmpty());
        // Refilled from the table: the unsaved edit is gone, the new record is the last row.
        QCOMPARE(gridColumn(*w.高级表格1, 0), test::strings({"1", "2"}));
        QCOMPARE(gridRow(*w.高级表格1, 1), material(QStringLiteral("A")));
        QCOMPARE(gridRow(*w.高级表格1, 2), stored);
        // Only 规格 is emptied, ready for the next 规格 of the same 品名.
        QVERIFY(w.编辑框规格->text().isEmpty());
        // Trimming applies to what is stored. The boxes themselves keep their blanks, and the next
        // add trims them again.
        QCOMPARE(w.编辑框品名->text(), QStringLiteral(" 钢管 "));
        QCOMPARE(w.组合框2计费单位->currentText(), QStringLiteral(" 米/元"));

        // Only the 规格 is typed anew. The trimmed 品名 now equals that of row 2 and the unit is the
        // same 米/元, so the add passes the check against the grid only because 3米 differs from 6米.
        w.编辑框规格->setText(QStringLiteral("3米"));
        QTest::mouseClick(w.增加材料, Qt::LeftButton);
        QCOMPARE(f.materials().size(), 3);
        QCOMPARE(f.materials().last().mid(0, 2), test::strings({"钢管", "3米"}));

        // A 品名 of blanks only passes the emptiness test and is stored empty.
        fillInputs(w, QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("米/元"));
        QTest::mouseClick(w.增加材料, Qt::LeftButton);
        QCOMPARE(f.materials().last().first(), QString());
    }

    void addIsCheckedAgainstTheGridAsItStands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("message");
        // The message names the first grid row with the same 品名 and another unit. Rows 2 and 3 are
        // both 钢管 with 套/元, so an input of 米/元 is reported for row 2.
        const QString mismatch = QStringLiteral(
            "第 2 行的计费单位 套/元您输入的计费单位 米/元 "
            "不一至，请重新修改，不同规格但同一种品名下的计费单位和默认租金应该是相同的");
        QTest::newRow("another unit") << "钢管"
                                      << "9米"
                                      << "米/元" << mismatch;
        // With the blank kept, "钢管 " would match no row and the record would be added, so the 品名
        // has to be trimmed before it is compared.
        QTest::newRow("another unit, trailing blank") << "钢管 "
                                                      << "9米"
                                                      << "米/元" << mismatch;
        // Row 2 has the same 品名 and unit but another 规格, so the check goes on and finds 3米 in row
        // 3.
        QTest::newRow("same 规格") << "钢管"
                                   << "3米"
                                   << "套/元"
                                   << "第 3 行的规格 3米与您输入的规格重复！";
        QTest::newRow("same 规格, blanks") << " 钢管"
                                           << "3米 "
                                           << "套/元 "
                                           << "第 3 行的规格 3米与您输入的规格重复！";
        // The edited cell of row 2, not yet saved, takes part.
        QTest::newRow("edited row") << "钢管"
                                    << "edited"
                                    << "套/元"
                                    << "第 2 行的规格 edited与您输入的规格重复！";
    }
    void addIsCheckedAgainstTheGridAsItStands()
    {
        QFETCH(QString, name);
        QFETCH(QString, variant);
        QFETCH(QString, unit);
        QFETCH(QString, message);
        test::CatalogueFixture f;
        // 扣件 in row 1 has the unit 个/元, which differs from the input in every case. It must not be
        // reported, as units are compared only under the same 品名.
        QVERIFY(f.addMaterials(
            {test::strings({"扣件", "直角", "个", "1", "在用", "个/元", "0.01", ""}),
             test::strings({"钢管", "6米", "根", "6", "在用", "套/元", "0.01", ""}),
             test::strings({"钢管", "3米", "根", "3", "在用", "套/元", "0.01", ""})}));
        const QList<QStringList> before = f.materials();
        MaterialWindow w;
        // Replaces 6米 in the grid but not in the table. The case "edited row" can be refused only
        // if the check reads the grid.
        w.高级表格1->setCellText(2, 2, QStringLiteral("edited"));
        fillInputs(w, name, variant, unit);
        QTest::mouseClick(w.增加材料, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), QStringList{message});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::None);
        QVERIFY(f.human.messages[0].title.isEmpty());
        // A refused add leaves the table as it was, and the edited cell is not saved on the way
        // either.
        QCOMPARE(f.materials(), before);
    }

    void saveWritesEveryRowOverItsRecord()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(
            {material(QStringLiteral("A")), material(QStringLiteral("B")),
             test::strings({"扣件", "直角", "个", "1", "是", "个/元", "0.008", ""})}));
        MaterialWindow w;
        ui::Grid& g = *w.高级表格1;
        // Each row is changed in another way: a text in row 1, a number and the check box in row
        // 2, and an emptied rent in row 3.
        g.setCellText(1, 1, QStringLiteral("新名"));
        g.setCellText(2, 4, QStringLiteral("2.5"));
        g.setChecked(2, 5, true);
        g.setCellText(3, 7, QString());
        QTest::mouseClick(w.保存, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("保存成功")});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(w.lastSaveFailures(), 0);
        const QList<QStringList> rows = f.materials();
        QCOMPARE(rows.size(), 3);
        // Record r belongs to grid row r + 1 because of the header. The emptied 默认租金 of row 3 must
        // read back empty, unlike an empty 换算数量, which is stored as 0.
        for (int r = 0; r < 3; ++r) QCOMPARE(rows[r], gridRow(g, r + 1));
        QCOMPARE(rows[0][0], QStringLiteral("新名"));
        QCOMPARE(rows[1][3], QStringLiteral("2.5"));
        QCOMPARE(rows[1][4], QStringLiteral("在用"));
        // Neither word was shown unchecked, and is stored so.
        QCOMPARE(rows[2][4], QStringLiteral("不在用"));
        // The grid is kept as the user sees it.
        QCOMPARE(g.cellText(1, 1), QStringLiteral("新名"));
    }

    void saveOfAnEmptyCatalogueShowsNothing()
    {
        test::CatalogueFixture f;
        MaterialWindow w;
        // With no rows to write there is neither a success nor a failure message. The input boxes
        // are empty as well, and the save does not complain about them.
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QVERIFY(f.human.messages.isEmpty());
        QVERIFY(f.materials().isEmpty());
    }

    void saveIsRefusedByTheInputCheck()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials({material(QStringLiteral("A"))}));
        MaterialWindow w;
        w.高级表格1->setCellText(1, 8, QStringLiteral("changed"));
        // Saving runs the same comparison with the input row as adding does, so text left in the
        // boxes can hold up a save. Row 1 is A with 根/元, which conflicts with the 米/元 entered
        // here.
        w.编辑框品名->setText(QStringLiteral("A"));
        w.组合框2计费单位->setEditText(QStringLiteral("米/元"));
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(
            f.human.messageTexts(),
            QStringList{QStringLiteral(
                "第 1 行的计费单位 根/元您输入的计费单位 米/元 "
                "不一至，请重新修改，不同规格但同一种品名下的计费单位和默认租金应该是相同的")});
        // The 备注 changed above is not written: the check comes before the first write.
        QCOMPARE(f.materials(), materials(QStringLiteral("A")));

        // With empty input boxes, a row inserted and left empty matches them.
        w.编辑框品名->clear();
        w.组合框2计费单位->setEditText(QString());
        // With the cursor in row 1 the new row goes in above A and becomes row 1. Its empty 品名,
        // unit and 规格 all equal the empty boxes, so it counts as a duplicate, and the message
        // shows nothing where the 规格 would stand.
        w.高级表格1->setCursorCell(1, 1);
        w.insertMaterialGridRow();
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(),
                 QStringLiteral("第 1 行的规格 与您输入的规格重复！"));
        QCOMPARE(f.materials(), materials(QStringLiteral("A")));
    }

    // A cell still being edited when 保存 is pressed is checked and stored with what was typed
    // into it, whether the press takes the focus from the editor or reaches the button without
    // moving the focus, as a key does.
    void saveTakesTheCellBeingEdited_data()
    {
        // True presses the button with the mouse; false calls click(), which triggers it and
        // leaves the focus in the cell editor.
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");  // empty: the save goes through
        QTest::newRow("品名, clicked") << true << 1 << 1 << "new name"
                                       << "";
        QTest::newRow("品名, focus kept") << false << 1 << 1 << "new name"
                                          << "";
        QTest::newRow("换算数量, focus kept") << false << 2 << 4 << "7.5"
                                              << "";
        // Row 2 is B with 米/元. Typing A as its 品名 makes it a namesake of the input, whose unit is
        // 根/元. Row 1 passes, having that unit and another 规格, so the message must name row 2. If
        // the typed text were not yet in the grid, the save would go through.
        QTest::newRow("品名 the check refuses, focus kept")
            << false << 2 << 1 << "A"
            << QStringLiteral(
                   "第 2 行的计费单位 米/元您输入的计费单位 根/元 "
                   "不一至，请重新修改，不同规格但同一种品名下的计费单位和默认租金应该是相同的");
    }
    void saveTakesTheCellBeingEdited()
    {
        QFETCH(bool, mouse);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABC"))));
        MaterialWindow w;
        // In the other cases the boxes stay empty. They match none of the rows, which all have a
        // 品名, so the check lets the save pass.
        if (!refusal.isEmpty())
            fillInputs(w, QStringLiteral("A"), QStringLiteral("新规格"), QStringLiteral("根/元"));
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        g.setCursorCell(row, column);
        // The first character goes to the view and opens the cell's editor. The editor then has
        // the focus, and the remaining characters must be sent to it instead of the view.
        QTest::keyClick(g.view(), typed[0].toLatin1());
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != g.view());
        QTest::keyClicks(editor, typed.mid(1));
        // The editor still has the focus, so the cell is in the middle of being edited when the
        // button is pressed.
        QCOMPARE(QApplication::focusWidget(), editor);

        if (mouse)
            QTest::mouseClick(w.保存, Qt::LeftButton);
        else
            w.保存->click();

        // The typed text reaches the cell even when the save is then refused, so the user's input
        // is not lost.
        QCOMPARE(g.cellText(row, column), typed);
        QList<QStringList> expected = materials(QStringLiteral("ABC"));
        if (refusal.isEmpty()) {
            QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("保存成功")});
            // Grid rows start at 1 below the header and columns at 1 after the 序号, while the list
            // starts at 0 in both. Row 2, column 4 is therefore expected[1][3].
            expected[row - 1][column - 1] = typed;
        } else {
            QCOMPARE(f.human.messageTexts(), QStringList{refusal});
        }
        // After a refusal, expected is still the unchanged ABC.
        QCOMPARE(f.materials(), expected);
    }

    // Rows inserted, deleted or moved: the table then holds exactly the grid's rows.
    void saveStoresWhatTheGridShows_data()
    {
        // The commands are words parted by blanks: "cursor r" places the cursor, "fill r X" writes
        // the row of letter X into grid row r, and insert, delete, up and down call the window's
        // own methods.
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("expected");  // letters; '_' an empty row
        QTest::newRow("insert at 3, filled")
            << test::strings({"cursor 3", "insert", "fill 3 X"}) << "ABXCDE";
        // No cursor is set, so the row is appended as row 6 below the five existing ones.
        QTest::newRow("insert at the end") << test::strings({"insert", "fill 6 X"}) << "ABCDEX";
        QTest::newRow("delete 2") << test::strings({"cursor 2", "delete"}) << "ACDE";
        // The cursor is placed on row 1 again before each delete, as the test does not rely on
        // where a delete leaves it. An empty grid must still save with a success message and leave
        // an empty table.
        QTest::newRow("delete every row")
            << test::strings({"cursor 1", "delete", "cursor 1", "delete", "cursor 1", "delete",
                              "cursor 1", "delete", "cursor 1", "delete"})
            << "";
        QTest::newRow("up from 4") << test::strings({"cursor 4", "up"}) << "ABDCE";
        QTest::newRow("down from 1") << test::strings({"cursor 1", "down"}) << "BACDE";
        // Inserting X at row 2 gives AXBCDE, deleting row 5 takes out D and leaves AXBCE, and
        // moving row 5 up swaps E with C, giving AXBEC.
        QTest::newRow("insert, delete, move")
            << test::strings(
                   {"cursor 2", "insert", "fill 2 X", "cursor 5", "delete", "cursor 5", "up"})
            << "AXBEC";
    }
    void saveStoresWhatTheGridShows()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, expected);
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        ui::Grid& g = *w.高级表格1;
        for (const QString& c : commands) {
            const QStringList words = c.split(QLatin1Char(' '));
            if (words[0] == QLatin1String("cursor")) g.setCursorCell(words[1].toInt(), 1);
            if (words[0] == QLatin1String("insert")) w.insertMaterialGridRow();
            if (words[0] == QLatin1String("delete")) w.deleteMaterialGridRow();
            if (words[0] == QLatin1String("up")) w.moveMaterialRowUp();
            if (words[0] == QLatin1String("down")) w.moveMaterialRowDown();
            if (words[0] == QLatin1String("fill")) {
                const QStringList row = material(words[2]);
                // Column 0 is left alone, since the 序号 is not part of the record. Column 5 is a
                // check box and takes its state from the word 在用 or 不在用.
                for (int col = 1; col <= 8; ++col)
                    g.setCellText(words[1].toInt(), col, row[col - 1]);
            }
        }
        // Every command list contains an insert, a delete or a move, and one of these is enough to
        // end the match between grid rows and records.
        QVERIFY(!w.rowsMatchRecords());
        // Kept to show that the save does not number the rows anew: after deleting row 2 the
        // column reads 1, 3, 4, 5 before and after.
        const QStringList shownBefore = gridColumn(g, 0);
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("保存成功")});

        QList<QStringList> rows;
        for (const QChar c : expected)
            rows << (c == QLatin1Char('_')
                         ? test::with(test::with(kEmptyRow, 3, QStringLiteral("0")), 4,
                                      QStringLiteral("不在用"))
                         : material(QString(c)));
        QCOMPARE(f.materials(), rows);
        // Not refilled; every row stands for the record at its position again.
        QCOMPARE(gridColumn(g, 0), shownBefore);
        QVERIFY(w.rowsMatchRecords());
    }

    void failedSaveStoresNothing_data()
    {
        // The save has to be undone as a whole both when rows are written over their records and
        // when the number of rows has changed.
        QTest::addColumn<bool>("reshaped");
        QTest::newRow("cells edited") << false;
        QTest::newRow("rows deleted and inserted") << true;
    }
    void failedSaveStoresNothing()
    {
        QFETCH(bool, reshaped);
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        // From here on the fixture makes the table refuse a record whose 品名 is 坏, which gives a
        // failure in the middle of a save.
        QVERIFY(f.refuse(kTable, QStringLiteral("品名"), QStringLiteral("坏")));
        const QList<QStringList> before = f.materials();
        MaterialWindow w;
        ui::Grid& g = *w.高级表格1;
        // One row is deleted and two are inserted, so six grid rows stand against five records.
        if (reshaped) {
            g.setCursorCell(5, 1);
            w.deleteMaterialGridRow();
            w.insertMaterialGridRow();
            w.insertMaterialGridRow();
            g.setCellText(5, 1, QStringLiteral("新"));
            g.setCellText(6, 1, QStringLiteral("新2"));
        }
        // Row 1 would be accepted by itself. It is changed so that a write left behind by the
        // failed save would show in the table.
        g.setCellText(1, 8, QStringLiteral("changed"));
        g.setCellText(2, 1, QStringLiteral("坏"));
        g.setCellText(4, 1, QStringLiteral("坏"));
        QTest::mouseClick(w.保存, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("保存失败")});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[0].title, QStringLiteral("错误"));
        // Rows 2 and 4 are both refused, so the save counts all failures instead of stopping at
        // the first.
        QCOMPARE(w.lastSaveFailures(), 2);
        // Nothing of the save remains, neither the accepted change of row 1 nor the deletion and
        // the new rows.
        QCOMPARE(f.materials(), before);
        QCOMPARE(g.cellText(2, 1), QStringLiteral("坏"));

        // The window's recordset shows the table as it is, so the next save is whole.
        g.setCellText(2, 1, QStringLiteral("好"));
        g.setCellText(4, 1, QStringLiteral("好"));
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("保存成功"));
        const QList<QStringList> rows = f.materials();
        // rowCount() includes the header. In the reshaped case it is 7 and the table must hold 6
        // records.
        QCOMPARE(rows.size(), g.rowCount() - 1);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList shown = gridRow(g, r + 1);
            // An empty 换算数量 is stored as the number 0.
            QCOMPARE(rows[r],
                     shown[3].isEmpty() ? test::with(shown, 3, QStringLiteral("0")) : shown);
        }
    }

    void deleteNeedsACursorRow()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("AB"))));
        MaterialWindow w;
        // A newly opened window has no cursor row, so the request ends with this hint before any
        // question is asked.
        QTest::mouseClick(w.删除材料, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("请先选中一条要删除的记录。")});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Question);
        QVERIFY(f.human.messages[0].title.isEmpty());
        QCOMPARE(f.materials().size(), 2);
    }

    void deletingRowNRemovesTheNthRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("left");
        QTest::newRow("first") << 1 << "BCDE";
        QTest::newRow("third") << 3 << "ABDE";
        QTest::newRow("last") << 5 << "ABCD";
    }
    void deletingRowNRemovesTheNthRecord()
    {
        QFETCH(int, row);
        QFETCH(QString, left);
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        showActive(w);
        test::clickCell(*w.高级表格1, row, 2);
        // Edits a row other than the one to be deleted: row 2 if the first goes, otherwise row 1.
        // The edit must be gone after the refill.
        w.高级表格1->setCellText(row == 1 ? 2 : 1, 8, QStringLiteral("not saved"));
        // The fixture's human agrees to the question unless answerNext says otherwise, so one
        // click leads to both messages.
        QTest::mouseClick(w.删除材料, Qt::LeftButton);

        QCOMPARE(f.human.messageTexts(),
                 (QStringList{QStringLiteral("你确定要删除这条记录吗？删除后不能恢复。"),
                              QStringLiteral("删除成功")}));
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::OkCancel);
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[1].icon, ui::Icon::None);
        QVERIFY(f.human.messages[1].title.isEmpty());
        QCOMPARE(f.materials(), materials(left));
        // Refilled: one row fewer, numbered anew, unsaved edits gone.
        QCOMPARE(gridColumn(*w.高级表格1, 0), test::strings({"1", "2", "3", "4"}));
        // Row r must show the letter at r - 1 of what is left. With the third deleted, row 3 shows
        // D.
        for (int r = 1; r <= 4; ++r)
            QCOMPARE(gridRow(*w.高级表格1, r), material(left.mid(r - 1, 1)));
    }

    void cancelledDeleteKeepsTheRecord()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("AB"))));
        MaterialWindow w;
        w.高级表格1->setCursorCell(2, 1);
        // Has to be set before the click, because the question is asked and answered during it.
        f.human.answerNext(ui::Answer::Cancel);
        QTest::mouseClick(w.删除材料, Qt::LeftButton);
        // Only the question itself was shown, with no success message after it.
        QCOMPARE(f.human.messages.size(), 1);
        QCOMPARE(f.materials(), materials(QStringLiteral("AB")));
    }

    void deleteAfterAMoveDeletesOnlyWhatTheRowShows()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        ui::Grid& g = *w.高级表格1;
        // Moving row 4 up makes the grid ABDCE while the table is still ABCDE, and the cursor goes
        // with D to row 3. Deleting by position would now remove C, the third record, though the
        // user sees D.
        g.setCursorCell(4, 1);
        w.moveMaterialRowUp();  // row 3 now shows D, which is record 4
        QCOMPARE(g.cursorRow(), 3);
        QTest::mouseClick(w.删除材料, Qt::LeftButton);
        // The refusal is the only message, so it comes before the question whether to delete.
        QCOMPARE(f.human.messageTexts(),
                 QStringList{QStringLiteral(
                     "表格中的行已经插入、删除或移动过，请先按“保存”保存表格，再删除材料。")});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.materials(), materials(QStringLiteral("ABCDE")));

        // Saved, the rows stand for their records again.
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(f.materials(), materials(QStringLiteral("ABDCE")));
        // After the save the third record is D, as the grid shows, so deleting by position removes
        // the right one and leaves ABCE.
        g.setCursorCell(3, 1);
        QTest::mouseClick(w.删除材料, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts().last(), QStringLiteral("删除成功"));
        QCOMPARE(f.materials(), materials(QStringLiteral("ABCE")));
    }

    void titleShowsTheCursorRow()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        showActive(w);
        // Without a cursor row the title is the window's own; the grid's row number replaces it as
        // soon as a cell is clicked.
        QCOMPARE(w.windowTitle(), QStringLiteral("增加材料"));
        test::clickCell(*w.高级表格1, 3, 2);
        QCOMPARE(w.windowTitle(), QStringLiteral("3"));
        // Moving the cursor by key must change the title just as a click does.
        QTest::keyClick(w.高级表格1->view(), Qt::Key_Down);
        QCOMPARE(w.windowTitle(), QStringLiteral("4"));
    }

    // The commands of 功能 reached by their keys, with the 序号 column they leave.
    void gridCommandsByTheirKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("cursor");  // 0: no cursor row
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("order");    // letters; '_' an empty row
        // The moves give a value here because the cursor follows the moved row. At the first or
        // last row, where there is nowhere to go, it stays.
        QTest::addColumn<int>("cursorAfter");  // -1: not checked
        // These key combinations also have a meaning in text boxes, where Shift+Ins pastes and
        // Ctrl+Ins copies. copyCutAndPasteActOnTheGridOnly checks that the two uses stay apart.
        const QKeySequence insert(Qt::CTRL | Qt::Key_Insert), remove(Qt::SHIFT | Qt::Key_Insert),
            up(Qt::CTRL | Qt::Key_F3), down(Qt::CTRL | Qt::Key_F4);
        // A move exchanges the contents of two rows but not their numbers, so the 序号 column still
        // runs from 1 to 5. An inserted row has an empty number, and a deletion leaves a gap.
        const QStringList same = test::strings({"1", "2", "3", "4", "5"});
        QTest::newRow("插入一行 on 3")
            << insert << 3 << test::strings({"1", "2", "", "3", "4", "5"}) << "AB_CDE" << -1;
        // Without a cursor only the insert does something, as it appends a row. Deleting and
        // moving leave the grid alone and show no message.
        QTest::newRow("插入一行 without cursor")
            << insert << 0 << test::strings({"1", "2", "3", "4", "5", ""}) << "ABCDE_" << -1;
        QTest::newRow("删除一行 on 2")
            << remove << 2 << test::strings({"1", "3", "4", "5"}) << "ACDE" << -1;
        QTest::newRow("删除一行 without cursor") << remove << 0 << same << "ABCDE" << -1;
        QTest::newRow("向上移 on 4") << up << 4 << same << "ABDCE" << 3;
        QTest::newRow("向上移 on 1") << up << 1 << same << "ABCDE" << 1;
        QTest::newRow("向上移 without cursor") << up << 0 << same << "ABCDE" << -1;
        QTest::newRow("向下移 on 2") << down << 2 << same << "ACBDE" << 3;
        QTest::newRow("向下移 on the last") << down << 5 << same << "ABCDE" << 5;
        QTest::newRow("向下移 without cursor") << down << 0 << same << "ABCDE" << -1;
    }
    void gridCommandsByTheirKeys()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(int, cursor);
        QFETCH(QStringList, numbers);
        QFETCH(QString, order);
        QFETCH(int, cursorAfter);
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        if (cursor > 0) g.setCursorCell(cursor, 1);
        // cursorRow() is -1 without a cursor, for which the data row has 0.
        QCOMPARE(g.cursorRow(), cursor > 0 ? cursor : -1);
        QTest::keySequence(g.view(), keys);

        QCOMPARE(gridColumn(g, 0), numbers);
        for (int r = 1; r < g.rowCount(); ++r) {
            const QChar c = order[r - 1];
            // An inserted row is empty but for its unchecked box, which reads 不在用. Its quantity is
            // still empty here and becomes 0 only when it is saved.
            QCOMPARE(gridRow(g, r), c == QLatin1Char('_')
                                        ? test::with(kEmptyRow, 4, QStringLiteral("不在用"))
                                        : material(QString(c)));
        }
        if (cursorAfter > 0) QCOMPARE(g.cursorRow(), cursorAfter);
        QVERIFY(f.human.messages.isEmpty());
        // Nothing reaches the table.
        QCOMPARE(f.materials(), materials(QStringLiteral("ABCDE")));
    }

    // A tab or a line break inside a cell survives 向上移 / 向下移 and 保存, and so do numbers
    // with more places than the grid lets the user type (the input row takes any number).
    void movesKeepEveryCellExactly_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("odd");
        QStringList odd = material(QStringLiteral("B"));
        // A move also puts the row on the clipboard as text, with tabs between the cells and a
        // line break at the end. If the move took the cells back from that text, a tab or line
        // break inside a cell would split it and shift the rest.
        odd[0] = QStringLiteral("钢\t管");
        odd[1] = QStringLiteral("6米\n长");
        odd[7] = QStringLiteral("第一行\r\n第二行\t ");
        QTest::newRow("向上移") << true << odd;
        QTest::newRow("向下移") << false << odd;
        QStringList places = material(QStringLiteral("B"));
        // The grid's number columns have three decimals. Rounding to them would make 1.0625 and
        // 0.0085 lose their last place, so a move has to carry the text unchanged.
        places[3] = QStringLiteral("1.0625");
        places[6] = QStringLiteral("0.0085");
        QTest::newRow("向上移, four places") << true << places;
        QTest::newRow("向下移, four places") << false << places;
    }
    void movesKeepEveryCellExactly()
    {
        QFETCH(bool, up);
        QFETCH(QStringList, odd);
        test::CatalogueFixture f;
        QVERIFY(
            f.addMaterials({material(QStringLiteral("A")), odd, material(QStringLiteral("C"))}));
        MaterialWindow w;
        // The odd row lies in the middle, so it can go either way: up makes it row 1, down makes
        // it row 3.
        w.高级表格1->setCursorCell(2, 1);
        if (up)
            w.moveMaterialRowUp();
        else
            w.moveMaterialRowDown();
        QCOMPARE(gridRow(*w.高级表格1, up ? 1 : 3), odd);
        QTest::mouseClick(w.保存, Qt::LeftButton);
        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("保存成功")});
        const QList<QStringList> expected =
            up ? QList<QStringList>{odd, material(QStringLiteral("A")),
                                    material(QStringLiteral("C"))}
               : QList<QStringList>{material(QStringLiteral("A")), material(QStringLiteral("C")),
                                    odd};
        // The values must also outlast the way into the table and back, not only the move within
        // the grid.
        QCOMPARE(f.materials(), expected);
    }

    void aMoveLeavesTheMovedRowOnTheClipboard()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABCDE"))));
        MaterialWindow w;
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        g.setCursorCell(4, 1);
        QTest::keySequence(g.view(), QKeySequence(Qt::CTRL | Qt::Key_F3));
        // The text holds the eight fields without the 序号, parted by tabs and closed by one line
        // break.
        QCOMPARE(QApplication::clipboard()->text(),
                 material(QStringLiteral("D")).join(QLatin1Char('\t')) + QLatin1Char('\n'));
        // 粘贴 puts the moved row's cells once more at the cursor.
        g.setCursorCell(5, 1);
        // The paste starts at the cursor cell and spreads to the right over all eight columns, so
        // the former row E becomes a second D.
        QTest::keySequence(g.view(), QKeySequence::Paste);
        QCOMPARE(gridRow(g, 5), material(QStringLiteral("D")));
    }

    void copyCutAndPasteActOnTheGridOnly()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABC"))));
        MaterialWindow w;
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        g.setCursorCell(1, 1);
        // The arguments are first row, first column, last row and last column, so this selects the
        // 品名 and 规格 of row 1.
        g.selectRange(1, 1, 1, 2);
        QTest::keySequence(g.view(), QKeySequence(Qt::CTRL | Qt::Key_C));
        g.setCursorCell(3, 1);
        QTest::keySequence(g.view(), QKeySequence(Qt::CTRL | Qt::Key_V));
        // Only two cells were copied, so the unit of row 3 is still that of C.
        QCOMPARE(gridRow(g, 3).mid(0, 3), test::strings({"A", "A规格"})
                                              << material(QStringLiteral("C"))[2]);
        g.selectRange(2, 1, 2, 2);
        QTest::keySequence(g.view(), QKeySequence(Qt::CTRL | Qt::Key_X));
        // Cutting empties the cells and leaves the row in place, unlike the command that deletes a
        // row.
        QCOMPARE(gridRow(g, 2).mid(0, 2), test::strings({"", ""}));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("B\tB规格\n"));

        // In an input box the keys act on the box's own text.
        const QList<QStringList> shown = {gridRow(g, 1), gridRow(g, 2), gridRow(g, 3)};
        QApplication::clipboard()->setText(QStringLiteral("abc"));
        w.编辑框品名->setFocus();
        QTest::keySequence(w.编辑框品名, QKeySequence(Qt::CTRL | Qt::Key_V));
        QTest::keySequence(w.编辑框品名, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        QTest::keySequence(w.编辑框品名, QKeySequence(Qt::CTRL | Qt::Key_Insert));
        // Ctrl+V and Shift+Ins each insert abc, and Ctrl+Ins changes nothing in the box. Had the
        // window's commands answered instead, Shift+Ins would have deleted a grid row and Ctrl+Ins
        // inserted one.
        QCOMPARE(w.编辑框品名->text(), QStringLiteral("abcabc"));
        // The header and three rows.
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE((QList<QStringList>{gridRow(g, 1), gridRow(g, 2), gridRow(g, 3)}), shown);
    }

    void rightClickPopsUpTheMenu()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABC"))));
        MaterialWindow w;
        showActive(w);
        ui::Grid& g = *w.高级表格1;
        QStringList items;
        // Each entry is written as its text and its shortcut, so the check covers the order, the
        // separators and the keys together.
        for (QAction* a : w.功能->actions())
            items << (a->isSeparator() ? QStringLiteral("-")
                                       : a->text() + QLatin1Char(' ') + a->shortcut().toString());
        QCOMPARE(items, test::strings({"插入一行 Ctrl+Ins", "删除一行 Shift+Ins", "-",
                                       "向上移 Ctrl+F3", "向下移 Ctrl+F4", "-", "复制 Ctrl+C",
                                       "剪切 Ctrl+X", "粘贴 Ctrl+V"}));

        // The left click puts the cursor in row 2 first. The delete chosen from the menu below
        // acts on the cursor row.
        test::clickCell(g, 2, 1);
        test::clickCell(g, 2, 1, Qt::RightButton);
        QTRY_VERIFY(w.功能->isVisible());
        // The menu opens with its corner at the clicked point, which is turned from the view's
        // coordinates into those of the screen.
        QCOMPARE(w.功能->geometry().topLeft(),
                 g.view()->viewport()->mapToGlobal(test::cellCenter(g, 2, 1)));
        // Clicks the entry where the menu draws it, so the way from the mouse to the command is
        // tested and not only the action.
        QTest::mouseClick(w.功能, Qt::LeftButton, {}, w.功能->actionGeometry(w.删除一行).center());
        QTRY_VERIFY(!w.功能->isVisible());
        QCOMPARE(gridColumn(g, 1), test::strings({"A", "C"}));
    }

    // Leaves a move, an insert and an edit unsaved. The inner block ends the window's life while
    // the fixture lives on, so both the recordset and the table can be looked at afterwards.
    void closingWithoutSaveKeepsTheTable()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("ABC"))));
        {
            MaterialWindow w;
            w.高级表格1->setCursorCell(2, 1);
            w.moveMaterialRowUp();
            w.insertMaterialGridRow();
            w.高级表格1->setCellText(3, 1, QStringLiteral("changed"));
            QVERIFY(f.records.isOpen());
        }
        // The window opened the fixture's recordset and must have closed it by the time it is
        // destroyed.
        QVERIFY(!f.records.isOpen());
        QCOMPARE(f.materials(), materials(QStringLiteral("ABC")));
    }

    void hiddenButtonSetsEveryDefaultRent()
    {
        test::CatalogueFixture f;
        QVERIFY(f.addMaterials(materials(QStringLiteral("AB"))));
        MaterialWindow w;
        // click() works on a hidden button as well, whereas a user has no way to press it.
        w.按钮1->click();
        QCOMPARE(f.human.messageTexts(), QStringList{QStringLiteral("成功")});
        // Field 6 is the 默认租金. A and B started with 0.01 and 0.02, so both records were changed
        // directly in the table, without a save.
        for (const QStringList& row : f.materials()) QCOMPARE(row[6], QStringLiteral("0.008"));
        // The grid is not refilled; the recordset is on the table again.
        QCOMPARE(w.高级表格1->cellText(1, 7), QStringLiteral("0.01"));
        QVERIFY(f.records.isOpen());
        QCOMPARE(f.records.recordCount(), 2);
    }

    void mainWindowMenuOpensBothWindows_data()
    {
        // The item is the object name under which the menu's QAction is found. It need not equal
        // the window's title: 赔偿类型管理 opens 赔偿管理.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("增加材料") << "增加材料"
                                  << "增加材料";
        QTest::newRow("赔偿类型管理") << "赔偿类型管理"
                                      << "赔偿管理";
    }
    void mainWindowMenuOpensBothWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        test::CatalogueFixture f;
        // Registers the program's windows, so that the menu action has them to open.
        shell::registerProgramWindows();
        shell::MainWindow main;
        main.findChild<QAction*>(item)->trigger();
        // The fixture notes the title of each window opened, and the list must hold this one
        // alone.
        QCOMPARE(f.human.openedTitles, QStringList{title});
    }
};

// Supplies main() with the application object that widgets need. The test class is declared in
// this source file, so the moc output has to be included after it for the slots to be found.
QTEST_MAIN(TestMaterialWindow)
#include "test_materialwindow.moc"
