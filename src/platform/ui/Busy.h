#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace hc::ui {

// Shows, while it lives, that the program is at work on something the person waits for: the
// busy cursor and, when a status text is given, a small window with that text in front of
// `owner`. The work itself runs on, uninterrupted; nothing can be stopped from here.
class BusyIndicator {
public:
    explicit BusyIndicator(QWidget* owner, const QString& status = {});
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

private:
    std::unique_ptr<QProgressDialog> status_;
};

// Draws what has changed on screen and answers the window system, between the steps of long
// work on the interface thread; input of the person waits until the work is done.
void keepPainted();

}  // namespace hc::ui
