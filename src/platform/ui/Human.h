#pragma once

#include <QString>

class QDialog;

namespace hc::ui {

// Everything the person at the screen answers goes through this one seam: message boxes,
// file and folder dialogs, modal windows, and ending the program. The real one shows Qt
// dialogs; tests install a scripted one.

// The title of a message box without a title of its own.
inline const QString kProgramTitle = QStringLiteral("禾川租赁软件");

enum class Icon { None, Question, Exclamation, Information };
enum class Buttons { Ok, OkCancel };
enum class Answer { Ok, Cancel };

class Human {
public:
    virtual ~Human();

    // A box without a title of its own shows kProgramTitle.
    virtual Answer showMessage(const QString& text, Buttons buttons, Icon icon,
                               const QString& title) = 0;
    // Empty text: the user cancelled. The filter is "description|pattern|…"; the dialog shows
    // each description as it stands.
    virtual QString chooseOpenFile(const QString& caption, const QString& startFolder,
                                   const QString& filter) = 0;
    virtual QString chooseFolder(const QString& caption, const QString& startFolder) = 0;
    // Opens the window modally without an owner and returns when it has closed.
    virtual int runModal(QDialog& window) = 0;
    // Ends the program at once with exit code 0. The scripted seam only records the call, so
    // every caller returns straight after it.
    virtual void endProgram() = 0;
};

Human& human();
// Installs another seam (tests); nullptr puts the real one back. The caller keeps ownership.
void installHuman(Human* seam);

// The shorthands the windows use.
Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& title = QString());
int openModal(QDialog& window);
void endProgram();

}  // namespace hc::ui
