#pragma once

namespace hc::ui {

// What every window of the program shares, whoever built it.

// Escape closes no program window (a dialog of one of the program's own classes), as the
// designed windows had no keyboard handler for it; message boxes and Qt's own dialogs keep
// Escape as their cancel, and a control that uses Escape itself (a cell editor, an open list)
// still gets it. Put in place on the application object as soon as that exists, in the program
// and in every test; calling it again changes nothing.
void installWindowRules();

// Loads Qt's Chinese translations, so that Qt's own dialogs (open file, choose folder, print
// preview, page set-up) speak Chinese. False when they are not installed.
bool loadQtTranslations();

// The application object as the program runs it: its name, and no display name, so that the
// platform adds nothing to the windows' titles; the Chinese fonts; Qt's Chinese translations;
// the window rules. Call once the application object exists.
void setUpApplication();

}  // namespace hc::ui
