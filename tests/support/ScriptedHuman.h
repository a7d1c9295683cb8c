#pragma once

#include "platform/ui/Human.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

namespace hc::test {

// The person at the screen, scripted: records every box, dialog and window shown and gives
// the answers the test queued. Installs itself for its lifetime.
class ScriptedHuman final : public ui::Human {
public:
    struct Message {
        QString text;
        ui::Buttons buttons;
        ui::Icon icon;
        QString title;
    };
    struct Dialog {
        QString kind;  // "file" or "folder"
        QString caption;
        QString startFolder;
        QString filter;
    };

    ScriptedHuman();
    ~ScriptedHuman() override;

    // Answers for the next OK/Cancel boxes, in order; OK once the queue is empty.
    void answerNext(ui::Answer answer) { answers.enqueue(answer); }
    // Choices for the next file or folder dialogs, in order; cancel (empty) once empty.
    void chooseNext(const QString& path) { choices.enqueue(path); }
    // Called for every window opened modally instead of running its event loop. The default
    // records the window and returns QDialog::Rejected at once.
    std::function<int(QDialog&)> onModal;
    // Called for every message box as it is shown, before it is answered.
    std::function<void()> onMessage;

    ui::Answer showMessage(const QString& text, ui::Buttons buttons, ui::Icon icon,
                           const QString& title) override;
    QString chooseOpenFile(const QString& caption, const QString& startFolder,
                           const QString& filter) override;
    QString chooseFolder(const QString& caption, const QString& startFolder) override;
    int runModal(QDialog& window) override;
    void endProgram() override;

    QStringList messageTexts() const;

    QList<Message> messages;
    QList<Dialog> dialogs;
    QStringList openedTitles;      // window titles, in the order they were opened
    QStringList openedClasses;     // their class names
    int endCount = 0;
    QQueue<ui::Answer> answers;
    QQueue<QString> choices;
};

}  // namespace hc::test
