#include "Human.h"

#include "WindowRules.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace hc::ui {

Human::~Human() = default;

namespace {

// The windows give filters in the "description|pattern|description|pattern" form.
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

// Qt sizes a message box to its text and buttons, and leaves the window manager far too little
// room for the title beside the frame's own icon and buttons: a short text gets a box whose
// title shows as "…". The frame's font is the window manager's; the bold application font, a
// little larger, stands in for it, and four title-bar buttons' worth of room goes beside it.
int leastMessageWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) * 5 / 4 + 4 * button;
}

void keepTitleReadable(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(leastMessageWidth(box.windowTitle()), 0), grid->rowCount(), 0,
                  1, grid->columnCount());
}

class QtHuman final : public Human {
public:
    Answer showMessage(const QString& text, Buttons buttons, Icon icon,
                       const QString& title) override
    {
        QMessageBox box;
        box.setWindowTitle(title.isEmpty() ? kProgramTitle : title);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        }
        QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        if (buttons == Buttons::OkCancel)
            box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(ok);
        keepTitleReadable(box);
        box.exec();
        // Only OK confirms; any other way of closing cancels.
        return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
    }

    QString chooseOpenFile(const QString& caption, const QString& startFolder,
                           const QString& filter) override
    {
        // The description alone, as given: it may name its pattern already.
        return QFileDialog::getOpenFileName(nullptr, caption, startFolder, qtFilter(filter),
                                            nullptr, QFileDialog::HideNameFilterDetails);
    }

    QString chooseFolder(const QString& caption, const QString& startFolder) override
    {
        return QFileDialog::getExistingDirectory(nullptr, caption, startFolder);
    }

    int runModal(QDialog& window) override
    {
        // Without an owner the window manager would let the blocked window be raised above
        // it; tied to the window it blocks, it stays on top. Only the native window is tied:
        // the widget keeps no parent, so who owns and deletes it does not change.
        QWidget* blocked = QApplication::activeWindow();
        if (blocked && blocked != &window && !window.parentWidget() && blocked->windowHandle()) {
            window.winId();  // the native window, made now so that it can be tied
            if (QWindow* own = window.windowHandle(); own && !own->transientParent())
                own->setTransientParent(blocked->windowHandle());
        }
        return window.exec();
    }

    void endProgram() override
    {
        // _Exit runs no destructors or exit handlers and need not flush streams, so buffered
        // output is written first. Callers must have saved whatever they need before this.
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

QtHuman& realHuman()
{
    static QtHuman instance;
    return instance;
}

// Not owned: whoever installs an object must install nullptr or another one before destroying it.
Human* installed = nullptr;

}  // namespace

// Every window of ours talks to the person through this seam, so wherever this file is linked
// a window can be shown: the window rules go in place as soon as the application object exists,
// in the program and in every test.
Q_COREAPP_STARTUP_FUNCTION(installWindowRules)

Human& human() { return installed ? *installed : realHuman(); }

void installHuman(Human* seam) { installed = seam; }

Answer message(const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    return human().showMessage(text, buttons, icon, title);
}

int openModal(QDialog& window) { return human().runModal(window); }

void endProgram() { human().endProgram(); }

}  // namespace hc::ui
