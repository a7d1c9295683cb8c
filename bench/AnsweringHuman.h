#pragma once

// The person at the screen in a benchmark: every message is answered at once with Ok, every
// file or folder choice is cancelled and a modal window closes as soon as it is shown, so a
// figure measures the program and never waits for a reply.

#include "platform/ui/Human.h"

#include <QString>

namespace hc::bench {

class AnsweringHuman final : public ui::Human {
public:
    ui::Answer showMessage(const QString&, ui::Buttons, ui::Icon, const QString&) override
    {
        return ui::Answer::Ok;
    }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int runModal(QDialog&) override { return 0; }
    void endProgram() override {}
};

}  // namespace hc::bench
