// The rules every window shares: Escape closes no program window, while message boxes and Qt's
// own dialogs keep it as their cancel.
#include "masterdata/ContractFixture.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowRules.h"
#include "shell/LoginWindow.h"
#include "shell/WindowCatalog.h"
#include "state/WindowNames.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace hc;

namespace {

// The caller owns the dialog. Names other than LoginWindow go to the registry, which initTestCase
// fills before the first test function runs.
std::unique_ptr<QDialog> makeWindow(const QString& name)
{
    if (name == QStringLiteral("LoginWindow")) return std::make_unique<shell::LoginWindow>();
    return ui::createRegisteredWindow(name);
}

// The first line edit a person could type into, on the page shown.
QLineEdit* firstTypableBox(QWidget& window)
{
    // The search covers the whole widget tree, so boxes on hidden pages turn up too and are
    // dropped by isVisible(). That is false for everything until the window is shown, so call this
    // only after show(). The inner editor of a spin box is a line edit as well; it is skipped
    // because its text passes through the spin box's own validation and formatting.
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        if (box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
            !qobject_cast<QAbstractSpinBox*>(box->parent()))
            return box;
    // Null is an ordinary answer for a window with nothing to type into; the Escape test then
    // sends its keys to the window itself.
    return nullptr;
}

}  // namespace

// A slot ending in _data supplies the rows for the slot of the same name without the suffix.
// QFETCH finds a column by its name and type, so both must match the addColumn call.
class TestWindowRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { shell::registerProgramWindows(); }

    void escapeClosesNoProgramWindow_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name :
             {QStringLiteral("LoginWindow"), state::kMaterialWindow,
              state::kCompensationTypeWindow, state::kContractWindow,
              state::kContractPickerWindow, state::kSettingsWindow, state::kAboutWindow,
              state::kTitlePayments, state::kQuickEditWindow, state::kSettlementWindow})
            QTest::newRow(qPrintable(name)) << name;
    }
    // Runs once per window name. The fixture is declared before the window, so it is destroyed
    // after it and stays in place for the window's whole life.
    void escapeClosesNoProgramWindow()
    {
        QFETCH(QString, name);
        test::ContractFixture f;
        std::unique_ptr<QDialog> window = makeWindow(name);
        QVERIFY(window);
        window->show();
        QApplication::setActiveWindow(window.get());
        // Keyboard focus takes effect only in an active window, so the setFocus() below depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QLineEdit* box = firstTypableBox(*window);
        QWidget* target = window.get();
        QString typed;
        if (box) {
            box->setFocus();
            QTest::keyClicks(box, QStringLiteral("12"));
            // The text is read back instead of being assumed to be "12", so a box that already
            // held something or reformats its input still works. It only has to be non-empty, or
            // the later comparison would prove nothing.
            typed = box->text();
            QVERIFY(!typed.isEmpty());
            target = box;
        }
        // Escape is tried by both routes: first at the box, from where an unhandled key travels up
        // through its parents, then straight at the window. Without a box the window gets both.
        QTest::keyClick(target, Qt::Key_Escape);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        // Lets events posted by the key presses run, so that a delayed close would show in the
        // checks below.
        QApplication::processEvents();

        QVERIFY(window->isVisible());
        // QDialog::Rejected is also 0, so a plain reject is caught by the visibility check above;
        // this one catches a dialog finished with another code.
        QCOMPARE(window->result(), 0);
        if (box) QCOMPARE(box->text(), typed);
        QCOMPARE(f.human.endCount, 0);
    }

    // Qt's own dialogs speak Chinese once the program has set itself up.
    void qtDialogsSpeakChinese()
    {
        // Comes before the dialogs are constructed, so that their texts are made with the
        // application already set up.
        ui::setUpApplication();
        QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("确认？"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QFileDialog files;
        // Only Qt's own file dialog has child widgets to search; a native one would offer no
        // lookInLabel.
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setFileMode(QFileDialog::ExistingFile);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        // Checks just that the English wording is gone, so the exact translation may vary. The
        // text found is printed on failure.
        QVERIFY2(!lookIn->text().contains(QStringLiteral("Look")), qPrintable(lookIn->text()));
    }

    // The open-file dialog of the real seam shows each filter's description once, and keeps
    // to its pattern.
    void openFileDialogShowsTheFilterOnce()
    {
        QTemporaryDir dir;
        for (const QString& name : {QStringLiteral("a.mdb"), QStringLiteral("b.txt")}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList filters;
        QString chosen;
        // chooseOpenFile() blocks until the dialog closes, so the steps that operate it are queued
        // beforehand and run inside the dialog's own event loop. Capturing the locals by reference
        // works because this function is still waiting in that call.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            for (int i = 0; i < types->count(); ++i) filters << types->itemText(i);
            dialog->selectFile(QStringLiteral("a.mdb"));
            // accept() is protected in QFileDialog but public in QDialog. The cast gives access,
            // and since the method is virtual the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        // The part before the bar is the description and the part after it the pattern. The list
        // must therefore show one entry, the description with its own full-width brackets, and no
        // second "*.mdb" added.
        chosen = ui::human().chooseOpenFile(QString(), dir.path(),
                                            QStringLiteral("选择备份文件（*.mdb）|*.mdb"));
        QCOMPARE(filters, QStringList{QStringLiteral("选择备份文件（*.mdb）")});
        // Compares the file name only, so the way the temporary directory's path is spelled does
        // not matter.
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("a.mdb"));
    }

    // Every character typed shows as "*", whatever the style's own mask.
    void passwordBoxesShowStars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        QTest::newRow("login") << "LoginWindow" << "编辑框2";
        // The box column holds the object name passed to findChild(), which is how two rows can
        // test different boxes of the same window.
        QTest::newRow("new password") << state::kSettingsWindow << "编辑框密码";
        QTest::newRow("confirmation") << state::kSettingsWindow << "编辑框密码1";
    }
    void passwordBoxesShowStars()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        test::ContractFixture f;
        std::unique_ptr<QDialog> window = makeWindow(name);
        window->show();
        auto* edit = window->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Ab1#"));
        QCOMPARE(edit->text(), QStringLiteral("Ab1#"));
        // text() returns what was typed, displayText() what is drawn. Four characters of different
        // kinds must give exactly four stars, while the comparison above shows that the real
        // content is kept.
        QCOMPARE(edit->displayText(), QStringLiteral("****"));
    }

    // The rule is for the program's own windows only.
    void escapeStillCancelsQtDialogs_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message box") << 0;
        QTest::newRow("file dialog") << 1;
    }
    void escapeStillCancelsQtDialogs()
    {
        QFETCH(int, kind);
        std::unique_ptr<QDialog> dialog;
        if (kind == 0) {
            auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("警告"),
                                                     QStringLiteral("确认？"),
                                                     QMessageBox::Ok | QMessageBox::Cancel);
            dialog = std::move(box);
        } else {
            auto files = std::make_unique<QFileDialog>();
            files->setOption(QFileDialog::DontUseNativeDialog);
            dialog = std::move(files);
        }
        // The spy has to be connected before the key is pressed, as it records only signals sent
        // after that.
        QSignalSpy rejected(dialog.get(), &QDialog::rejected);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        // The key goes where a person's would, to the focused child, and the dialog itself is the
        // fallback when nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        // A hidden dialog could also have been accepted; exactly one rejected signal shows that
        // Escape worked as cancel.
        QCOMPARE(rejected.count(), 1);
    }
};

QTEST_MAIN(TestWindowRules)
#include "test_windowrules.moc"
