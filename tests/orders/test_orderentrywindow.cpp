/*
 * Drives the order entry window as a user would and checks its grids, the shared globalState() and
 * the rows in the database. Catalogue, compensation types and stored orders go in before the
 * window opens, because it fills its lists as it opens. From then on a quantity travels from the
 * size grid into globalState().orderLines and the line grid, then into the summary when that is
 * rebuilt, and on a save into the tables. Questions don't block: f.human records the message and
 * gives the queued answer, so an answer has to be queued before the click that asks.
 */
#include "OrderFixture.h"

#include "data/Settings.h"
#include "data/Stamps.h"
#include "masterdata/ContractPickerWindow.h"
#include "shell/WindowCatalog.h"
#include "state/WindowNames.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTableWidget>

using namespace hc;
using namespace Qt::StringLiterals;
using orders::OrderEntryWindow;
using test::OrderFixture;

namespace {

// Tells a NULL column from an empty string: a return-in save stores an absent user number as empty
// text but a blank compensation quantity as NULL.
const QString kNull = u"<null>"_s;

// Row 0 of a grid holds the column titles; data starts at row 1.
QStringList headerTexts(const ui::Grid* g)
{
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c) t << g->cellText(0, c);
    return t;
}

// Leaves out the title row, so a grid with rowCount() 1 gives an empty list, and entry i belongs
// to grid row i + 1.
QStringList columnTexts(const ui::Grid* g, int column)
{
    QStringList t;
    for (int r = 1; r < g->rowCount(); ++r) t << g->cellText(r, column);
    return t;
}

// The row counts the title row too, so 1 is the first data row. Empty cells come out as empty
// strings, which keeps the positions fixed.
QStringList rowTexts(const ui::Grid* g, int row)
{
    QStringList t;
    for (int c = 0; c < g->columnCount(); ++c) t << g->cellText(row, c);
    return t;
}

QStringList listItems(const QListWidget* list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i) t << list->item(i)->text();
    return t;
}

}  // namespace

// Lines count from 1 in the grids and from 0 in globalState(), so line i of the order is grid row
// i + 1. Several tests check both sides, since a change has to reach the grid the user sees and
// the list alike.
class TestOrderEntryWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, so the registration holds for the whole run.
    void initTestCase() { shell::registerProgramWindows(); }

    // The rectangles are places inside the control's parent, as geometry() gives them, which is
    // why 列表框品名 and 按钮1添加材料 can both sit at (16, 16).
    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("at");
        // Compared only for buttons and group boxes; for other controls the column stays empty and
        // is not looked at.
        QTest::addColumn<QString>("caption");
        QTest::newRow("分组框1") << "分组框1" << QRect(0, 0, 1072, 88) << "";
        QTest::newRow("日期框1") << "日期框1" << QRect(71, 15, 171, 25) << "";
        QTest::newRow("编辑框客户名称") << "编辑框客户名称" << QRect(70, 46, 170, 24) << "";
        QTest::newRow("运费编辑框1") << "运费编辑框1" << QRect(329, 15, 68, 24) << "";
        QTest::newRow("搬运费编辑框1") << "搬运费编辑框1" << QRect(328, 47, 68, 24) << "";
        QTest::newRow("编辑框用户定义单号")
            << "编辑框用户定义单号" << QRect(473, 15, 144, 24) << "";
        QTest::newRow("编辑框1单号") << "编辑框1单号" << QRect(473, 41, 144, 24) << "";
        QTest::newRow("出库单") << "出库单" << QRect(641, 25, 71, 39) << "出库单";
        QTest::newRow("入库单") << "入库单" << QRect(721, 24, 64, 40) << "入库单";
        QTest::newRow("按钮保存") << "按钮保存" << QRect(816, 16, 112, 32) << "保存并录入下一单";
        QTest::newRow("按钮1新增单据") << "按钮1新增单据" << QRect(816, 48, 112, 32) << "新增单据";
        QTest::newRow("分组框2") << "分组框2" << QRect(0, 88, 296, 512) << "品名规格";
        QTest::newRow("列表框品名") << "列表框品名" << QRect(16, 16, 96, 472) << "";
        QTest::newRow("高级表格规格单据") << "高级表格规格单据" << QRect(136, 16, 144, 480) << "";
        QTest::newRow("分组框3") << "分组框3" << QRect(304, 88, 136, 512) << "";
        QTest::newRow("按钮1添加材料") << "按钮1添加材料" << QRect(16, 16, 104, 40) << "添加材料";
        QTest::newRow("按钮1赔偿类1") << "按钮1赔偿类1" << QRect(16, 56, 104, 32) << "赔偿类";
        QTest::newRow("按钮1上一单") << "按钮1上一单" << QRect(16, 88, 104, 32) << "上一单";
        QTest::newRow("按钮1下一单") << "按钮1下一单" << QRect(16, 120, 104, 32) << "下一单";
        QTest::newRow("按钮1汇总6") << "按钮1汇总6" << QRect(16, 152, 104, 32) << "查看汇总";
        QTest::newRow("按钮1更改日期") << "按钮1更改日期" << QRect(16, 184, 104, 32) << "更改日期";
        QTest::newRow("选择夹1") << "选择夹1" << QRect(440, 88, 656, 512) << "";
        QTest::newRow("高级表格原始单据") << "高级表格原始单据" << QRect(8, 24, 480, 472) << "";
        QTest::newRow("按钮1删除材料") << "按钮1删除材料" << QRect(496, 48, 88, 32) << "删除一条";
        QTest::newRow("按钮1删除材料2") << "按钮1删除材料2" << QRect(496, 88, 88, 32) << "全部删除";
        QTest::newRow("高级表格汇总单据") << "高级表格汇总单据" << QRect(8, 24, 512, 488) << "";
        QTest::newRow("按钮1打印预览") << "按钮1打印预览" << QRect(536, 32, 88, 32) << "打印预览";
        QTest::newRow("按钮1删除材料3") << "按钮1删除材料3" << QRect(536, 72, 88, 32) << "全部删除";
        QTest::newRow("高级表格赔偿单据") << "高级表格赔偿单据" << QRect(8, 24, 488, 480) << "";
        QTest::newRow("按钮1打印预览1") << "按钮1打印预览1" << QRect(520, 64, 88, 32) << "打印预览";
        QTest::newRow("状态条1") << "状态条1" << QRect(0, 601, 1081, 20) << "";
    }
    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, at);
        QFETCH(QString, caption);
        OrderFixture f;
        OrderEntryWindow& w = f.open();
        QCOMPARE(w.windowTitle(), u"出租单录入"_s);
        QCOMPARE(w.size(), QSize(1078, 649));
        // Finds the control by its object name, so each one has to carry the name in the table as
        // its objectName. typeQuestions looks up its radio buttons in the same way.
        auto* control = w.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), at);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        if (auto* box = qobject_cast<QGroupBox*>(control)) QCOMPARE(box->title(), caption);
    }

    void freshWindowForTheCurrentContract()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        globalState().orderLines = {OrderLine{}};  // left from an earlier opening
        const QString today = data::dateStampText();
        OrderEntryWindow& w = f.open();

        // The number is DH followed by digits, with today's date stamp straight after DH. Its box
        // is both read-only and disabled, so the user can't change it.
        QVERIFY(QRegularExpression(u"^DH\\d+$"_s).match(w.编辑框1单号->text()).hasMatch());
        QVERIFY(w.编辑框1单号->text().startsWith(u"DH"_s + today));
        QVERIFY(w.编辑框1单号->isReadOnly() && !w.编辑框1单号->isEnabled());
        QCOMPARE(w.编辑框客户名称->text(), test::kCustomer);
        QVERIFY(w.编辑框客户名称->isReadOnly());
        QCOMPARE(w.编辑框客户名称->cursorPosition(), 0);  // a long name shows its beginning
        QCOMPARE(w.日期框1->value(), text::oleToday());
        QVERIFY(w.出库单->isChecked() && !w.入库单->isChecked());
        QVERIFY(w.运费编辑框1->text().isEmpty() && w.搬运费编辑框1->text().isEmpty());
        QVERIFY(w.编辑框用户定义单号->text().isEmpty());
        QVERIFY(w.按钮1上一单->isEnabled() && w.按钮1下一单->isEnabled());
        QCOMPARE(w.选择夹1->currentIndex(), 0);
        QCOMPARE(w.选择夹1->tabText(0), u"原始单据"_s);
        QCOMPARE(w.选择夹1->tabText(1), u"汇总单据"_s);
        QCOMPARE(w.选择夹1->tabText(2), u"赔偿类"_s);
        QCOMPARE(w.状态条1->panelCount(), 2);
        QCOMPARE(w.状态条1->panelText(0), u"一共："_s);
        QCOMPARE(w.状态条1->panelText(1), u"第"_s);
        // The line planted before opening must be gone, since orderLines now belongs to the order
        // being entered.
        QVERIFY(globalState().orderLines.isEmpty());
        QVERIFY(globalState().materialSpecs.isEmpty());
        QVERIFY(!f.records.isOpen());

        // Materials in use, each once, in the order of their first catalogue row.
        QCOMPARE(listItems(w.列表框品名), (QStringList{u"钢管"_s, u"扣件"_s}));
        QCOMPARE(globalState().materialNames, (QStringList{u"钢管"_s, u"扣件"_s}));
        QVERIFY(w.列表框品名->selectedItems().isEmpty());
        QVERIFY(w.列表框品名->font().bold());

        QCOMPARE(headerTexts(w.高级表格规格单据), (QStringList{u"规格"_s, u"数量"_s}));
        // Only the titles: sizes are listed once a material has been picked.
        QCOMPARE(w.高级表格规格单据->rowCount(), 1);
        QCOMPARE(w.高级表格规格单据->columnKind(1), ui::CellKind::Number);
        QCOMPARE(headerTexts(w.高级表格原始单据),
                 (QStringList{u"序号"_s, u"日期"_s, u"出入库"_s, u"品名"_s, u"规格"_s, u"数量"_s,
                              u"单位"_s}));
        QCOMPARE(w.高级表格原始单据->columnKind(1), ui::CellKind::Date);
        QVERIFY(!w.高级表格原始单据->isEditable());
        QCOMPARE(headerTexts(w.高级表格汇总单据),
                 (QStringList{u"序号"_s, u"日期"_s, u"出入库"_s, u"品名"_s, u"规格"_s, u"件数"_s,
                              u"数量"_s, u"单位"_s}));
        QVERIFY(!w.高级表格汇总单据->isEditable());
        for (ui::Grid* g : {w.高级表格原始单据, w.高级表格汇总单据}) {
            QCOMPARE(g->columnWidth(0), 50);
            QCOMPARE(g->columnWidth(1), 100);
            QCOMPARE(g->columnWidth(2), 60);
            QCOMPARE(g->columnWidth(3), 60);
            QCOMPARE(g->columnWidth(4), 70);
            QCOMPARE(g->rowHeight(), 24);
        }

        // One row per compensation type; the unit without its "/元".
        ui::Grid* comp = w.高级表格赔偿单据;
        QCOMPARE(headerTexts(comp), (QStringList{u"序号"_s, u"材料名称"_s, u"赔偿类型"_s,
                                                 u"赔偿数量"_s, u"赔偿单位"_s}));
        QCOMPARE(comp->columnKind(3), ui::CellKind::Number);
        QCOMPARE(comp->columnWidth(1), 70);
        QCOMPARE(comp->columnWidth(2), 100);
        QCOMPARE(rowTexts(comp, 1), (QStringList{u"1"_s, u"钢管"_s, u"丢失"_s, u""_s, u"根"_s}));
        QCOMPARE(rowTexts(comp, 2), (QStringList{u"2"_s, u"钢管"_s, u"弯曲"_s, u""_s, u"米"_s}));
        // A type without a unit still gets its row, with an empty unit cell. The five types and
        // the title row make the 6 rows.
        QCOMPARE(rowTexts(comp, 4), (QStringList{u"4"_s, u"模板"_s, u"损坏"_s, u""_s, u""_s}));
        QCOMPARE(comp->rowCount(), 6);
        // Before the first summary every cell of it takes input.
        QVERIFY(!comp->isReadOnly(1, 1) && !comp->isReadOnly(1, 4));
    }

    void voiceSettingReadAsTheWindowOpens_data()
    {
        QTest::addColumn<QString>("stored");  // empty: no key in the file
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // An absent key counts as YES and turns the voice on.
        QTest::newRow("missing") << ""
                                 << "YES" << true;
        QTest::newRow("NO") << "NO"
                            << "NO" << false;
        // The text is kept as stored and its case matters, so a lower-case yes leaves the voice
        // off.
        QTest::newRow("yes is no YES") << "yes"
                                       << "yes" << false;
    }
    void voiceSettingReadAsTheWindowOpens()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        OrderFixture f;
        // Has to be written before f.open(), because the setting is read while the window opens.
        if (!stored.isEmpty())
            QVERIFY(data::writeSetting(data::kSettingsSection, data::kVoiceKey, stored));
        f.open();
        QCOMPARE(globalState().voiceSettingText, text);
        QCOMPARE(globalState().voiceEnabled, enabled);
    }

    void pickingAMaterialListsItsSizesInUse()
    {
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        // Focus alone gives the list a current item but picks nothing.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A widget gets the keyboard focus only in the active window, hence the wait before this
        // call and the retrying check after it.
        w.列表框品名->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.列表框品名->hasFocus());
        QVERIFY(w.列表框品名->currentItem());
        QCOMPARE(w.高级表格规格单据->rowCount(), 1);
        QVERIFY(globalState().chosenMaterialName.isEmpty());

        f.pick(u"钢管"_s);
        QCOMPARE(globalState().chosenMaterialName, u"钢管"_s);
        // The sizes come in catalogue order, not sorted by length: 2米 stands after 6米.
        QCOMPARE(columnTexts(w.高级表格规格单据, 0),
                 (QStringList{u"3米"_s, u"6米"_s, u"2米"_s, u"4米"_s}));
        QCOMPARE(columnTexts(w.高级表格规格单据, 1), (QStringList{{}, {}, {}, {}}));
        // materialSpecs runs parallel to the size grid but starts at 0: entry 1 is grid row 2. It
        // also holds the factor, which the grid doesn't show, and a line takes it over when it is
        // added.
        const QList<OrderLine>& specs = globalState().materialSpecs;
        QCOMPARE(specs.size(), 4);
        QCOMPARE(specs[1].规格, u"6米"_s);
        QCOMPARE(specs[1].换算数量, 6.0f);
        QCOMPARE(specs[1].品名, u"钢管"_s);
        QCOMPARE(specs[1].单位, u"根"_s);
        QVERIFY(!f.records.isOpen());
    }

    // Quantities as the user types them, with the keyboard, into the 规格 grid.
    void typedQuantitiesBecomeLinesInSpecOrder()
    {
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.日期框1->setValue(test::day(2024, 3, 5));
        f.pick(u"钢管"_s);
        QTableWidget* view = w.高级表格规格单据->view();
        // The first key goes to the table view, which opens an editor and hands the key on; the
        // rest must go to that editor, which by then has the focus. For "-2" the view gets "-" and
        // the editor "2". Return commits the text.
        const auto type = [&](int row, const QString& text) {
            w.高级表格规格单据->setCursorCell(row, 1);
            QTest::keyClicks(view, text.left(1));
            QWidget* editor = QApplication::focusWidget();
            // If no editor opened, the focus is still on the view and the remaining keys would go
            // to the wrong widget; the check ends the typing there.
            QVERIFY(editor && editor != view);
            QTest::keyClicks(editor, text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
        };
        type(1, u"3"_s);
        type(2, u"0"_s);
        type(4, u"-2"_s);
        // Moves to the compensation tab, so that the return to tab 0 on adding can be seen.
        w.选择夹1->setCurrentIndex(2);
        f.click(w.按钮1添加材料);

        QCOMPARE(w.选择夹1->currentIndex(), 0);
        QCOMPARE(w.高级表格原始单据->rowCount(), 3);
        QCOMPARE(f.lineCells(1), (QStringList{u"1"_s, u"2024-03-05"_s, u"出库"_s, u"钢管"_s,
                                              u"3米"_s, u"3"_s, u"根"_s}));
        QCOMPARE(f.lineCells(2), (QStringList{u"2"_s, u"2024-03-05"_s, u"出库"_s, u"钢管"_s,
                                              u"4米"_s, u"-2"_s, u"根"_s}));
        const QList<OrderLine>& lines = globalState().orderLines;
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].数量, 3.0f);
        // The factor comes from the size and not from what was typed: 3 for 3米, 4 for 4米.
        QCOMPARE(lines[0].换算数量, 3.0f);
        QCOMPARE(lines[1].数量, -2.0f);
        QCOMPARE(lines[1].换算数量, 4.0f);
        QCOMPARE(lines[1].日期, test::day(2024, 3, 5));
        QCOMPARE(lines[1].出入库, u"出库"_s);
        // Adding empties the quantity cells; otherwise a second click would add the same lines
        // again.
        QCOMPARE(columnTexts(w.高级表格规格单据, 1), (QStringList{{}, {}, {}, {}}));

        // Nothing typed: nothing added; the summary is not rebuilt by adding.
        f.click(w.按钮1添加材料);
        QCOMPARE(w.高级表格原始单据->rowCount(), 3);
        QCOMPARE(w.高级表格汇总单据->rowCount(), 1);
        QVERIFY(f.human.messages.isEmpty());
    }

    void pickingAnotherMaterialAddsTheTypedQuantities()
    {
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        f.pick(u"钢管"_s);
        // Typed but not added: picking 扣件 below turns it into a line before the grid fills with
        // the other material's sizes.
        w.高级表格规格单据->setCellText(2, 1, u"5"_s);
        w.选择夹1->setCurrentIndex(1);
        // The type is read when the line is made, not when the quantity is typed: the 5 was
        // entered under 出库单 and still becomes an 入库 line.
        f.click(w.入库单);  // no line yet: no question
        f.pick(u"扣件"_s);
        QVERIFY(f.human.messages.isEmpty());
        QCOMPARE(w.选择夹1->currentIndex(), 0);
        QCOMPARE(f.lineCells(1), (QStringList{u"1"_s, text::dateCellText(text::oleToday()),
                                              u"入库"_s, u"钢管"_s, u"6米"_s, u"5"_s, u"根"_s}));
        QCOMPARE(columnTexts(w.高级表格规格单据, 0), QStringList{u"直角"_s});
        QCOMPARE(columnTexts(w.高级表格规格单据, 1), QStringList{QString()});
    }

    // The type of all lines follows a radio button when the first line has the other type.
    void typeQuestions_data()
    {
        QTest::addColumn<QStringList>("types");  // of the lines, in order
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");        // 1 OK, 0 Cancel
        QTest::addColumn<QString>("question");  // empty: none asked
        QTest::addColumn<QStringList>("after");
        const QString toOut = u"当前已录入了数据，是否将表格中的类型全部更改为出库！"_s;
        const QString toIn = u"当前已录入了数据，是否将表格中的类型全部更改为入库！"_s;
        QTest::newRow("入 出, 出库单, OK") << QStringList{u"入库"_s, u"出库"_s} << "出库单" << 1
                                           << toOut << QStringList{u"出库"_s, u"出库"_s};
        // Only the first line is compared with the button. It is 出库 already, so nothing is asked
        // and the 入库 line behind it keeps its type.
        QTest::newRow("出 入, 出库单: first is 出") << QStringList{u"出库"_s, u"入库"_s} << "出库单"
                                                    << 1 << "" << QStringList{u"出库"_s, u"入库"_s};
        QTest::newRow("出 出, 入库单, Cancel") << QStringList{u"出库"_s, u"出库"_s} << "入库单" << 0
                                               << toIn << QStringList{u"出库"_s, u"出库"_s};
        QTest::newRow("出, 入库单, OK")
            << QStringList{u"出库"_s} << "入库单" << 1 << toIn << QStringList{u"入库"_s};
    }
    void typeQuestions()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, button);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QStringList, after);
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        // setChecked() emits toggled() but not clicked(), so lines of mixed type can be entered
        // without setting off the question. Only the click further down may ask.
        for (const QString& t : types) {
            if (t == u"入库"_s)
                w.入库单->setChecked(true);
            else
                w.出库单->setChecked(true);
            f.enter(u"扣件"_s, {u"1"_s});
        }
        w.选择夹1->setCurrentIndex(0);
        // Queued even where no question is expected; the empty message list then shows that
        // nothing asked for it.
        f.human.answerNext(answer ? ui::Answer::Ok : ui::Answer::Cancel);
        auto* radio = w.findChild<QRadioButton*>(button);
        f.click(radio);

        if (question.isEmpty()) {
            QVERIFY(f.human.messages.isEmpty());
        } else {
            QCOMPARE(f.human.messages.size(), 1);
            QCOMPARE(f.human.messages[0].text, question);
            QCOMPARE(f.human.messages[0].buttons, ui::Buttons::OkCancel);
            QCOMPARE(f.human.messages[0].icon, ui::Icon::Question);
            QVERIFY(f.human.messages[0].title.isEmpty());
        }
        QStringList gridTypes;
        QStringList listTypes;
        for (int i = 0; i < types.size(); ++i) {
            gridTypes << w.高级表格原始单据->cellText(i + 1, 2);
            listTypes << globalState().orderLines[i].出入库;
        }
        QCOMPARE(gridTypes, after);
        QCOMPARE(listTypes, after);
        // The button stays as the user set it, so the next lines take its type.
        QVERIFY(radio->isChecked());
        // The summary is rebuilt only after a confirmed change.
        QCOMPARE(w.高级表格汇总单据->rowCount() > 1, !question.isEmpty() && answer == 1);
    }

    void dateQuestion_data()
    {
        // True sets the date and presses 更改日期; false changes it in the date box as a pick does.
        // Both ways must lead to the same question and the same outcome.
        QTest::addColumn<bool>("viaButton");
        QTest::addColumn<int>("answer");
        QTest::newRow("更改日期, OK") << true << 1;
        QTest::newRow("更改日期, Cancel") << true << 0;
        QTest::newRow("date box, OK") << false << 1;
        QTest::newRow("date box, Cancel") << false << 0;
    }
    void dateQuestion()
    {
        QFETCH(bool, viaButton);
        QFETCH(int, answer);
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        w.日期框1->setValue(test::day(2024, 3, 1));
        // setValue() changes the date without a question, so the button's way needs the click
        // after it. If setValue() asked as well, the check for exactly one message would fail.
        const auto changeDate = [&](double to) {
            if (viaButton) {
                w.日期框1->setValue(to);
                f.click(w.按钮1更改日期);
            } else {
                w.日期框1->setDate(text::dateFromOle(to));  // as the user's pick emits it
            }
        };
        // Without lines nothing is asked.
        changeDate(test::day(2024, 3, 2));
        QVERIFY(f.human.messages.isEmpty());

        // These lines take 2024-03-02, which the change above left in the box and which a Cancel
        // has to keep.
        f.enter(u"钢管"_s, {u"1"_s, u"2"_s});
        f.human.answerNext(answer ? ui::Answer::Ok : ui::Answer::Cancel);
        changeDate(test::day(2024, 4, 9));
        QCOMPARE(f.human.messageTexts(),
                 QStringList{u"当前已录入了数据，是否将表格中的日期全部更改为新日期！"_s});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Question);
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::OkCancel);
        const QString expected = answer ? u"2024-04-09"_s : u"2024-03-02"_s;
        QCOMPARE(columnTexts(w.高级表格原始单据, 1), (QStringList{expected, expected}));
        QCOMPARE(globalState().orderLines[1].日期,
                 answer ? test::day(2024, 4, 9) : test::day(2024, 3, 2));
        // Rebuilt after OK and after Cancel alike.
        QCOMPARE(w.高级表格汇总单据->rowCount(), 4);
        QCOMPARE(w.高级表格汇总单据->cellText(1, 1), expected);
    }

    void deleteOneAndDeleteAll()
    {
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        ui::Grid* lines = w.高级表格原始单据;
        // No current row: nothing asked, nothing deleted.
        f.click(w.按钮1删除材料);
        QVERIFY(f.human.messages.isEmpty());

        f.enter(u"钢管"_s, {u"1"_s, u"2"_s, u"3"_s});
        lines->setCursorCell(2, 3);
        // Answers the next question only. The later click has no queued answer and the row is
        // deleted all the same, so f.human agrees unless told otherwise.
        f.human.answerNext(ui::Answer::Cancel);
        f.click(w.按钮1删除材料);
        QCOMPARE(lines->rowCount(), 4);
        lines->setCursorCell(2, 3);
        f.click(w.按钮1删除材料);
        QCOMPARE(f.human.messages.size(), 2);
        QCOMPARE(f.human.messages[1].text, u"确定要删除这条数据吗？"_s);
        QCOMPARE(f.human.messages[1].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[1].title, u"确认删除"_s);
        QCOMPARE(columnTexts(lines, 0), (QStringList{u"1"_s, u"3"_s}));
        QCOMPARE(columnTexts(lines, 4), (QStringList{u"3米"_s, u"2米"_s}));
        QCOMPARE(globalState().orderLines.size(), 2);
        QCOMPARE(globalState().orderLines[1].规格, u"2米"_s);
        QCOMPARE(w.高级表格汇总单据->rowCount(), 4);  // rebuilt: two lines and a subtotal
        // Titles are never renumbered: the next line is titled 3 as well.
        f.enter(u"扣件"_s, {u"4"_s});
        // A new line is titled with the grid row it gets, here 3 after the two remaining lines, so
        // the 3 appears twice.
        QCOMPARE(columnTexts(lines, 0), (QStringList{u"1"_s, u"3"_s, u"3"_s}));

        f.human.messages.clear();
        f.human.answerNext(ui::Answer::Cancel);
        f.click(w.按钮1删除材料2);
        QCOMPARE(lines->rowCount(), 4);
        f.click(w.按钮1删除材料2);
        QCOMPARE(f.human.messages.size(), 2);
        QCOMPARE(f.human.messages[1].text, u"确定要删除此单所有数据吗？"_s);
        QCOMPARE(f.human.messages[1].icon, ui::Icon::Exclamation);
        QCOMPARE(f.human.messages[1].title, u"确认删除"_s);
        // Line grid, shared list and summary are emptied together; only the title rows remain.
        QCOMPARE(lines->rowCount(), 1);
        QVERIFY(globalState().orderLines.isEmpty());
        QCOMPARE(w.高级表格汇总单据->rowCount(), 1);
        // Asked also when there is no line.
        f.click(w.按钮1删除材料2);
        QCOMPARE(f.human.messages.size(), 3);
    }

    // A 10 × 6, B 4 × 2.5, A 2 × 6 with A listed first.
    void summaryGroupsByMaterialWithSubtotals()
    {
        OrderFixture f;
        // The factor in the last argument turns pieces into the quantity that is summed: 10 pieces
        // of 6 give 60, and 4 of 2.5 give 10.
        f.addSpec(u"A"_s, u"a"_s, u"根"_s, 6);
        f.addSpec(u"B"_s, u"b"_s, u"块"_s, 2.5);
        f.addCompensationTypes();
        OrderEntryWindow& w = f.open();
        f.enter(u"A"_s, {u"10"_s});
        f.enter(u"B"_s, {u"4"_s});
        f.enter(u"A"_s, {u"2"_s});
        f.click(w.按钮1汇总6);
        QCOMPARE(w.选择夹1->currentIndex(), 1);

        ui::Grid* s = w.高级表格汇总单据;
        const QString today = text::dateCellText(text::oleToday());
        // Title row, two A lines, A's subtotal, B's line and B's subtotal. The number in column 0
        // counts subtotals too, so B's line is 4.
        QCOMPARE(s->rowCount(), 6);
        QCOMPARE(rowTexts(s, 1), (QStringList{u"1"_s, today, u"出库"_s, u"A"_s, u"a"_s, u"10"_s,
                                              u"60"_s, u"根"_s}));
        QCOMPARE(rowTexts(s, 2),
                 (QStringList{u"2"_s, today, u"出库"_s, u"A"_s, u"a"_s, u"2"_s, u"12"_s, u"根"_s}));
        // The label stands in the 件数 column and the sum, 60 + 12, under 数量; date, type, name, size
        // and unit stay empty.
        QCOMPARE(rowTexts(s, 3), (QStringList{u"3"_s, {}, {}, {}, {}, u"小计："_s, u"72"_s, {}}));
        QCOMPARE(rowTexts(s, 4),
                 (QStringList{u"4"_s, today, u"出库"_s, u"B"_s, u"b"_s, u"4"_s, u"10"_s, u"块"_s}));
        QCOMPARE(rowTexts(s, 5), (QStringList{u"5"_s, {}, {}, {}, {}, u"小计："_s, u"10"_s, {}}));
        // Columns 1 to 3 of a subtotal row are joined into one cell.
        QCOMPARE(s->columnSpan(3, 1), 3);
        QCOMPARE(s->cellTextColor(3, 5), QColor(255, 0, 0));
        QCOMPARE(s->cellTextColor(3, 6), QColor(255, 0, 0));
        // An invalid colour means that none was set, so the line row keeps the default and the red
        // stays with the subtotal.
        QVERIFY(!s->cellTextColor(1, 6).isValid());

        // The first rebuild leaves only the compensation quantities open to input.
        ui::Grid* comp = w.高级表格赔偿单据;
        for (int r = 1; r < comp->rowCount(); ++r) {
            QVERIFY(comp->isReadOnly(r, 1) && comp->isReadOnly(r, 2) && comp->isReadOnly(r, 4));
            QVERIFY(!comp->isReadOnly(r, 3));
        }

        // Lines added later show at the next rebuild, at the latest when the tab is picked.
        f.click(w.按钮1赔偿类1);
        QCOMPARE(w.选择夹1->currentIndex(), 2);
        f.enter(u"B"_s, {u"-4"_s});
        QCOMPARE(s->rowCount(), 6);
        // Adding had gone back to tab 0, so this really changes the tab, and the change is what
        // rebuilds the summary. Setting a tab that is already current would emit nothing.
        w.选择夹1->setCurrentIndex(1);
        QCOMPARE(s->rowCount(), 6);  // A rows, 小计, B 4, B -4: B cancels to no subtotal
        // The row count is 6 before and after, so this row is what shows the rebuild: B's subtotal
        // of 10 has given way to the line −4 × 2.5 = −10, and 10 − 10 leaves no subtotal.
        QCOMPARE(rowTexts(s, 5), (QStringList{u"5"_s, today, u"出库"_s, u"B"_s, u"b"_s, u"-4"_s,
                                              u"-10"_s, u"块"_s}));
        // Row 5 held a subtotal before; its joined cells have to be split again for the line now
        // in that place.
        QCOMPARE(s->columnSpan(5, 1), 1);

        // The summary tab's 全部删除 does nothing.
        f.human.messages.clear();
        f.click(w.按钮1删除材料3);
        QVERIFY(f.human.messages.isEmpty());
        QCOMPARE(s->rowCount(), 6);
        QCOMPARE(w.高级表格原始单据->rowCount(), 5);
    }

    // Products and subtotals are computed in single precision but shown to the digits a
    // single holds: -5 × 2.88 is -14.400001 as a single's shortest text. The pieces are the
    // line's own quantity and read as the line grid shows it.
    void summaryShowsTheDigitsASingleHolds_data()
    {
        QTest::addColumn<double>("factor");  // 换算数量
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pieces");   // 件数 of the line row
        QTest::addColumn<QString>("product");  // 数量 of the line row and the subtotal
        QTest::newRow("product noise hidden") << 2.88 << "-5" << "-5" << "-14.4";
        // 2 × 12345.678 is 24691.356, shown with seven digits as 24691.36. The pieces keep all
        // eight digits, so they must not go through the same shortening.
        QTest::newRow("eight digits of pieces") << 2.0 << "12345.678" << "12345.678" << "24691.36";
    }
    void summaryShowsTheDigitsASingleHolds()
    {
        QFETCH(double, factor);
        QFETCH(QString, typed);
        QFETCH(QString, pieces);
        QFETCH(QString, product);
        OrderFixture f;
        f.addSpec(u"C"_s, u"c"_s, u"米"_s, factor);
        f.addCompensationTypes();
        OrderEntryWindow& w = f.open();
        f.enter(u"C"_s, {typed});
        f.click(w.按钮1汇总6);

        ui::Grid* s = w.高级表格汇总单据;
        QCOMPARE(s->rowCount(), 3);
        QCOMPARE(s->cellText(1, 5), pieces);
        QCOMPARE(s->cellText(1, 5), w.高级表格原始单据->cellText(1, 5));
        QCOMPARE(s->cellText(1, 6), product);
        QCOMPARE(s->cellText(2, 5), u"小计："_s);
        // With a single line the subtotal equals that line's product and must be shortened in the
        // same way.
        QCOMPARE(s->cellText(2, 6), product);
    }

    void printPreviewsUnderTheirTitles_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QString>("title");
        QTest::newRow("summary") << "禾川租赁" << true << "禾川租赁对账单 客户:(甲建筑公司)";
        QTest::newRow("compensation")
            << "禾川租赁" << false << "禾川租赁赔偿清单 客户:(甲建筑公司)";
        // Company name, document name and customer are run together; without a company the title
        // simply begins with 对账单.
        QTest::newRow("no company") << "" << true << "对账单 客户:(甲建筑公司)";
    }
    void printPreviewsUnderTheirTitles()
    {
        QFETCH(QString, company);
        QFETCH(bool, summary);
        QFETCH(QString, title);
        OrderFixture f;
        f.addCompensationTypes();
        globalState().companyName = company;
        OrderEntryWindow& w = f.open();
        ui::Grid* grid = summary ? w.高级表格汇总单据 : w.高级表格赔偿单据;
        // Stays 0 if the dialog that opens is no print preview, so the check below also proves
        // what kind of dialog it was.
        int pages = 0;
        // onModal takes the user's place at a modal dialog, and what it returns becomes the
        // dialog's result.
        f.human.onModal = [&](QDialog& d) {
            // The preview lays the pages out as it opens; what it shows is what prints.
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&d)) {
                // paintRequested is the signal by which the preview asks for its pages to be
                // drawn. Emitting it with a PDF printer runs the same drawing without a real
                // printer, and the file's size shows that something was written.
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(f.database.folder() + u"/preview.pdf"_s);
                emit preview->paintRequested(&printer);
                pages = 1;
            }
            return int(QDialog::Rejected);
        };
        f.click(summary ? w.按钮1打印预览 : w.按钮1打印预览1);
        QCOMPARE(f.human.openedTitles, QStringList{u"打印预览"_s});
        QCOMPARE(pages, 1);
        QCOMPARE(grid->printTitle(), title);
        QCOMPARE(grid->printTitleFont().pointSize(), 20);
        QVERIFY(QFileInfo(f.database.folder() + u"/preview.pdf"_s).size() > 0);
    }

    void rentalOutSaveOfThreeLines()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        OrderEntryWindow& w = f.open();
        const QString number = w.编辑框1单号->text();
        w.日期框1->setValue(test::day(2024, 3, 5));
        // An empty entry leaves that size blank: 3米 and 2米 become lines and 6米 is skipped.
        f.enter(u"钢管"_s, {u"3"_s, {}, u"1.5"_s});
        // Setting the date this way leaves the lines entered before at 2024-03-05.
        w.日期框1->setValue(test::day(2024, 3, 7));
        f.enter(u"扣件"_s, {u"100"_s});
        w.编辑框用户定义单号->setText(u"A-001"_s);
        w.运费编辑框1->setText(u"150.3"_s);
        w.高级表格赔偿单据->setCellText(1, 3, u"2"_s);  // a rental-out order keeps none
        f.click(w.按钮1汇总6);
        f.click(w.按钮保存);

        QCOMPARE(f.human.messageTexts(), QStringList{u"添加完成"_s});
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Information);
        QCOMPARE(f.human.messages[0].buttons, ui::Buttons::Ok);
        QVERIFY(f.human.messages[0].title.isEmpty());
        const QString c = test::kContract;
        const QString n = test::kCustomer;
        // The header carries 2024-03-05, the date of the first line, and not the 2024-03-07 left
        // in the date box. The second fee was left blank and is stored as 0.
        QCOMPARE(f.rows(test::kHeaderRows),
                 (QList<QStringList>{
                     {c, number, n, u"出库"_s, u"A-001"_s, u"2024-03-05"_s, u"150.3"_s, u"0"_s}}));
        // The quantity is stored as typed and not multiplied; the factor goes beside it in the
        // last column, 3, 2 and 1 for these sizes.
        QCOMPARE(f.rows(test::kLineRows),
                 (QList<QStringList>{{c, number, n, u"2024-03-05"_s, u"出库"_s, u"钢管"_s, u"3米"_s,
                                      u"3"_s, u"根"_s, u"3"_s},
                                     {c, number, n, u"2024-03-05"_s, u"出库"_s, u"钢管"_s, u"2米"_s,
                                      u"1.5"_s, u"根"_s, u"2"_s},
                                     {c, number, n, u"2024-03-07"_s, u"出库"_s, u"扣件"_s,
                                      u"直角"_s, u"100"_s, u"个"_s, u"1"_s}}));
        QVERIFY(f.rows(test::kCompensationRows).isEmpty());

        // Ready for the next order; the user's number, the date and the type stay.
        QCOMPARE(w.高级表格原始单据->rowCount(), 1);
        QCOMPARE(w.高级表格汇总单据->rowCount(), 1);
        QVERIFY(globalState().orderLines.isEmpty());
        QVERIFY(w.运费编辑框1->text().isEmpty() && w.搬运费编辑框1->text().isEmpty());
        // QStringList(5) is five empty strings, one for each compensation type: the quantities are
        // cleared but the rows stay.
        QCOMPARE(columnTexts(w.高级表格赔偿单据, 3), QStringList(5));
        // The next order needs a number of its own; under the old one the next save would replace
        // the order just stored.
        QVERIFY(w.编辑框1单号->text() != number);
        QVERIFY(w.编辑框1单号->text().startsWith(u"DH"_s));
        QCOMPARE(w.编辑框用户定义单号->text(), u"A-001"_s);
        QCOMPARE(w.日期框1->value(), test::day(2024, 3, 7));
        QVERIFY(w.出库单->isChecked());
        QVERIFY(!f.records.isOpen());
    }

    void returnInSaveStoresEveryCompensationRow()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        OrderEntryWindow& w = f.open();
        const QString number = w.编辑框1单号->text();
        w.日期框1->setValue(test::day(2024, 5, 1));
        // Clicked before there is a line, so nothing is asked and the line entered next is 入库.
        f.click(w.入库单);
        f.enter(u"钢管"_s, {u"4"_s});
        // Only rows 2 and 5 end up with a quantity. The other three have to be stored as well,
        // with NULL in its place.
        w.高级表格赔偿单据->setCellText(2, 3, u"3"_s);
        w.高级表格赔偿单据->setCellText(5, 3, u"0.5"_s);
        // A word pasted into a quantity cell does not land there.
        QApplication::clipboard()->setText(u"两个"_s);
        // Row 3 is 扣件 of type 丢失. Its quantity is NULL in the rows checked below, and the save
        // goes through, which it would not with a word in the cell.
        w.高级表格赔偿单据->setCursorCell(3, 3);
        w.高级表格赔偿单据->paste();
        w.搬运费编辑框1->setText(u"20"_s);
        f.click(w.按钮保存);

        QCOMPARE(f.human.messageTexts(), QStringList{u"添加完成"_s});
        const QString c = test::kContract;
        const QString n = test::kCustomer;
        // Without a user number the header gets an empty text and not NULL, and the blank 运费
        // becomes 0.
        QCOMPARE(f.rows(test::kHeaderRows),
                 (QList<QStringList>{
                     {c, number, n, u"入库"_s, QString(), u"2024-05-01"_s, u"0"_s, u"20"_s}}));
        QCOMPARE(f.rows(test::kCompensationRows),
                 (QList<QStringList>{{c, number, n, u"钢管"_s, u"丢失"_s, kNull, u"根"_s},
                                     {c, number, n, u"钢管"_s, u"弯曲"_s, u"3"_s, u"米"_s},
                                     {c, number, n, u"扣件"_s, u"丢失"_s, kNull, u"个"_s},
                                     {c, number, n, u"模板"_s, u"损坏"_s, kNull, QString()},
                                     {c, number, n, u"扣件"_s, u"损坏"_s, u"0.5"_s, u"个"_s}}));
        QCOMPARE(columnTexts(w.高级表格赔偿单据, 3), QStringList(5));
    }

    void saveWithoutLinesDeletesTheOrder()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        f.storeOrder(u"DH1"_s, u"入库"_s, {u"3米"_s, u"6米"_s});
        f.storeOrder(u"DH2"_s, u"出库"_s, {u"3米"_s});
        // Gives DH1 a compensation row, which must still be there after the order itself is
        // deleted.
        f.exec(
            u"INSERT INTO 赔偿类 (合同ID, 出入库ID, 材料名称, 赔偿类型, 赔偿数量) "
            "VALUES (?, ?, ?, ?, ?)"_s,
            {test::kContract, u"DH1"_s, u"钢管"_s, u"丢失"_s, 2.0});
        OrderEntryWindow& w = f.open();
        // The window opens on a new number. The first click goes back to DH2, the order stored
        // last, and the second to DH1.
        f.click(w.按钮1上一单);
        f.click(w.按钮1上一单);
        QCOMPARE(w.编辑框1单号->text(), u"DH1"_s);
        // Drops whatever the earlier steps recorded, so that the count below covers only the
        // deleting and the save.
        f.human.messages.clear();
        // Empties the window's lines. The save that follows finds none and deletes DH1 instead of
        // writing it, without the usual 添加完成.
        f.click(w.按钮1删除材料2);
        f.click(w.按钮保存);

        QCOMPARE(f.human.messages.size(), 1);  // only the deletion's question
        QCOMPARE(f.rows(u"SELECT 出入库ID FROM 出入库管理模块"_s), QList<QStringList>{{u"DH2"_s}});
        QCOMPARE(f.rows(u"SELECT DISTINCT 出入库ID FROM 出入库"_s), QList<QStringList>{{u"DH2"_s}});
        QCOMPARE(f.rows(u"SELECT 出入库ID, 赔偿数量 FROM 赔偿类"_s),
                 (QList<QStringList>{{u"DH1"_s, u"2"_s}}));
        // The window moves on to another number, since DH1 no longer names a stored order.
        QVERIFY(w.编辑框1单号->text() != u"DH1"_s);
        // The rest of the window stays.
        QCOMPARE(w.编辑框用户定义单号->text(), u"U-DH1"_s);
        QCOMPARE(w.搬运费编辑框1->text(), u"12.5"_s);
        QCOMPARE(w.高级表格赔偿单据->cellText(1, 3), u"2"_s);
    }

    // A save that fails part-way (the third line is refused) changes nothing stored and keeps
    // everything the user typed, so that it can be saved again.
    void failedSaveKeepsTheOldOrderAndTheInput()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        f.storeOrder(u"DH1"_s, u"出库"_s, {u"3米"_s, u"6米"_s, u"2米"_s});
        // Taken before the window touches the order, to compare with after the refused save.
        const QList<QStringList> headers = f.rows(test::kHeaderRows);
        const QList<QStringList> lines = f.rows(test::kLineRows);
        // Created after DH1 is stored, or it would have refused the third of those lines too. In
        // the save two new lines go in before the refusal, so the old order comes back only if the
        // whole save is undone.
        QVERIFY(
            f.exec(u"CREATE TRIGGER refuse_third BEFORE INSERT ON 出入库 "
                   "WHEN (SELECT count(*) FROM 出入库 WHERE 出入库ID = NEW.出入库ID) >= 2 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
        OrderEntryWindow& w = f.open();
        // From the new order, 下一单 arrives at DH1, the only one stored.
        f.click(w.按钮1下一单);
        f.click(w.入库单);  // first line 出库: asks, OK
        // The fourth line after the three loaded ones, so the list holds 4 below and the grid 5
        // rows with its titles.
        f.enter(u"扣件"_s, {u"7"_s});
        w.运费编辑框1->setText(u"30"_s);
        w.编辑框用户定义单号->setText(u"改-1"_s);
        w.高级表格赔偿单据->setCellText(1, 3, u"1"_s);
        // Removes the type question, so that the only message counted is the one from the save.
        f.human.messages.clear();
        f.click(w.按钮保存);

        QCOMPARE(f.human.messages.size(), 1);
        QVERIFY(f.human.messages[0].text.contains(u"没有保存"_s));
        QCOMPARE(f.human.messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(f.rows(test::kHeaderRows), headers);
        QCOMPARE(f.rows(test::kLineRows), lines);
        QVERIFY(f.rows(test::kCompensationRows).isEmpty());
        // The number has to stay DH1: under a new one, saving again would write a second order
        // beside the old one.
        QCOMPARE(w.编辑框1单号->text(), u"DH1"_s);
        QCOMPARE(w.高级表格原始单据->rowCount(), 5);
        QCOMPARE(globalState().orderLines.size(), 4);
        QCOMPARE(w.运费编辑框1->text(), u"30"_s);
        QCOMPARE(w.编辑框用户定义单号->text(), u"改-1"_s);
        QCOMPARE(w.高级表格赔偿单据->cellText(1, 3), u"1"_s);
        QVERIFY(w.入库单->isChecked());

        // Once the database takes it again, the same input saves.
        QVERIFY(f.exec(u"DROP TRIGGER refuse_third"_s));
        f.human.messages.clear();
        f.click(w.按钮保存);
        QCOMPARE(f.human.messageTexts(), QStringList{u"添加完成"_s});
        QCOMPARE(f.rows(u"SELECT 出入库ID, 出或入, 用户单号, 运费 FROM 出入库管理模块"_s),
                 (QList<QStringList>{{u"DH1"_s, u"入库"_s, u"改-1"_s, u"30"_s}}));
        // Four lines and not seven: the save replaced the three old ones.
        QCOMPARE(f.rows(u"SELECT count(*) FROM 出入库 WHERE 出入库ID='DH1'"_s),
                 QList<QStringList>{{u"4"_s}});
        // The order is 入库 now, so each of the five types is stored, with or without a quantity.
        QCOMPARE(f.rows(u"SELECT count(*) FROM 赔偿类 WHERE 出入库ID='DH1'"_s),
                 QList<QStringList>{{u"5"_s}});
    }

    void newOrderDiscardsWithoutAskingOrWriting()
    {
        OrderFixture f;
        f.addCatalogue();
        f.addCompensationTypes();
        OrderEntryWindow& w = f.open();
        const QString number = w.编辑框1单号->text();
        f.enter(u"钢管"_s, {u"3"_s});
        f.pick(u"扣件"_s);
        // Entered after 扣件 was picked, and no later step picks or adds, so the 9 never becomes a
        // line.
        w.高级表格规格单据->setCellText(1, 1, u"9"_s);  // typed, not yet a line
        w.运费编辑框1->setText(u"5"_s);
        w.编辑框用户定义单号->setText(u"X"_s);
        w.高级表格赔偿单据->setCellText(2, 3, u"4"_s);
        f.click(w.按钮1汇总6);
        f.click(w.按钮1新增单据);

        QVERIFY(f.human.messages.isEmpty());
        QVERIFY(f.rows(test::kHeaderRows).isEmpty());
        QVERIFY(f.rows(test::kLineRows).isEmpty());
        QCOMPARE(w.高级表格原始单据->rowCount(), 1);
        QCOMPARE(w.高级表格汇总单据->rowCount(), 1);
        QVERIFY(globalState().orderLines.isEmpty());
        // The number handed out at opening was never stored, yet the new order still gets a
        // different one.
        QVERIFY(w.编辑框1单号->text() != number);
        QVERIFY(w.运费编辑框1->text().isEmpty());
        QCOMPARE(w.高级表格赔偿单据->cellText(2, 3), QString());
        // The user's number and the 9 in the size grid stay: a new order clears the lines, the
        // fees and the compensation quantities but not these two.
        QCOMPARE(w.编辑框用户定义单号->text(), u"X"_s);
        QCOMPARE(w.高级表格规格单据->cellText(1, 1), u"9"_s);
    }

    void closingAsksAndWritesNothing()
    {
        OrderFixture f;
        f.addCatalogue();
        OrderEntryWindow& w = f.open();
        f.enter(u"钢管"_s, {u"3"_s});
        // close() returns true when the window accepted it, so a line that was not saved doesn't
        // hold it back.
        QVERIFY(w.close());
        QVERIFY(f.human.messages.isEmpty());
        QVERIFY(f.rows(test::kLineRows).isEmpty());
    }

    // 出租与回收 → chooser → 确定 opens this window for the contract the chooser made current.
    void contractChooserOpensTheWindow()
    {
        OrderFixture f;
        // A second contract beside the fixture's own, so that the customer shown tells which of
        // the two was opened.
        f.addContract(u"C2"_s, u"乙公司"_s);
        // Tells the chooser which window to open once a contract is confirmed.
        globalState().targetWindowName = state::kTitleOrderEntry;
        QString customer;
        // The window can be looked at only while it is open, so the handler copies the customer's
        // name out and then ends the dialog.
        f.human.onModal = [&](QDialog& d) {
            if (auto* w = qobject_cast<OrderEntryWindow*>(&d)) customer = w->编辑框客户名称->text();
            return int(QDialog::Rejected);
        };
        masterdata::ContractPickerWindow picker;
        picker.show();
        // Row 2 is the contract just added; confirming takes the one under the cursor.
        picker.高级表格1->setCursorCell(2, 1);
        picker.confirmContractPicker();
        QCOMPARE(f.human.openedClasses, QStringList{u"hc::orders::OrderEntryWindow"_s});
        QCOMPARE(customer, u"乙公司"_s);
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates before the tests when Qt Widgets is in
// use. The moc include follows because the Q_OBJECT class stands in this .cpp.
QTEST_MAIN(TestOrderEntryWindow)
#include "test_orderentrywindow.moc"
