/*
 * Stands in for the user: each box, dialog or window call is recorded in public lists, then
 * answered at once from queues or a callback, so no event loop runs here unless a callback starts
 * one.
 */
#include "ScriptedHuman.h"

#include <QMetaObject>

namespace hc::test {

ScriptedHuman::ScriptedHuman() { ui::installHuman(this); }

// Installs null, not whichever human was there before, so lifetimes should not overlap.
ScriptedHuman::~ScriptedHuman() { ui::installHuman(nullptr); }

ui::Answer ScriptedHuman::showMessage(const QString& text, ui::Buttons buttons, ui::Icon icon,
                                      const QString& title)
{
    // Runs before the append and the queue check, so the callback can still queue this box's
    // answer but does not yet find the box in messages.
    if (onMessage) onMessage();
    messages.append({text, buttons, icon, title});
    // A box with only OK cannot be cancelled and takes no queued answer.
    if (buttons == ui::Buttons::Ok || answers.isEmpty())
        return ui::Answer::Ok;
    return answers.dequeue();
}

QString ScriptedHuman::chooseOpenFile(const QString& caption, const QString& startFolder,
                                      const QString& filter)
{
    dialogs.append({QStringLiteral("file"), caption, startFolder, filter});
    return choices.isEmpty() ? QString() : choices.dequeue();
}

QString ScriptedHuman::chooseFolder(const QString& caption, const QString& startFolder)
{
    dialogs.append({QStringLiteral("folder"), caption, startFolder, QString()});
    // Shares one queue with chooseOpenFile, so paths must be queued in the order the dialogs open,
    // whatever their kind.
    return choices.isEmpty() ? QString() : choices.dequeue();
}

int ScriptedHuman::runModal(QDialog& window)
{
    // Recorded before onModal runs, so windows opened from inside it are listed after this one.
    openedTitles.append(window.windowTitle());
    openedClasses.append(QString::fromLatin1(window.metaObject()->className()));
    if (onModal)
        return onModal(window);
    return QDialog::Rejected;
}

void ScriptedHuman::endProgram() { ++endCount; }

QStringList ScriptedHuman::messageTexts() const
{
    QStringList out;
    for (const Message& m : messages)
        out << m.text;
    return out;
}

}  // namespace hc::test
