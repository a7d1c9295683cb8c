#include "Busy.h"

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>

namespace hc::ui {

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
        status_->show();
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
