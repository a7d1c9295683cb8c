#include "Busy.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

namespace hc::ui {

namespace {
// Long enough for any window system to map a small window, short against the work itself.
constexpr int kMaximumWaitForTheScreen = 500;  // ms
}  // namespace

BusyIndicator::BusyIndicator(QWidget* owner, const QString& status)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!status.isEmpty()) {
        status_ = std::make_unique<QProgressDialog>(owner, Qt::Dialog | Qt::CustomizeWindowHint |
                                                               Qt::WindowTitleHint);
        status_->setObjectName(QStringLiteral("busyStatus"));
        status_->setWindowTitle(owner ? owner->windowTitle() : QString());
        status_->setLabelText(status);
        status_->setCancelButton(nullptr);  // the work cannot be stopped midway
        status_->setRange(0, 0);            // no measure of how far: a moving bar
        status_->setMinimumDuration(0);
        status_->setWindowModality(Qt::WindowModal);
        status_->adjustSize();
        status_->show();
        // The work that follows holds the interface thread: the window must be on screen and
        // drawn before it starts, which takes the window system a moment.
        const QDeadlineTimer deadline(kMaximumWaitForTheScreen);
        while (!(status_->windowHandle() && status_->windowHandle()->isExposed()) &&
               !deadline.hasExpired()) {
            keepPainted();
            QThread::msleep(5);
        }
        status_->repaint();
    }
    keepPainted();
}

BusyIndicator::~BusyIndicator()
{
    if (status_) status_->hide();
    QApplication::restoreOverrideCursor();
}

void keepPainted()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace hc::ui
