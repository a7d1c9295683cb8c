#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace hc::test {

// Calls back for every event of one type that reaches the watched object (or, watching the
// application, any object) while the watch lives, before the object itself gets it: a test
// sees what the person would see at that moment.
class EventWatch final : public QObject {
public:
    EventWatch(QObject* watched, QEvent::Type type, std::function<void(QObject*)> seen)
        : watched_(watched), type_(type), seen_(std::move(seen))
    {
        watched_->installEventFilter(this);
    }
    ~EventWatch() override { watched_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == type_) seen_(object);
        return false;
    }

private:
    QObject* watched_;
    QEvent::Type type_;
    std::function<void(QObject*)> seen_;
};

}  // namespace hc::test
