#pragma once

#include <memory>

namespace hc::report {

class ReportObject;

// Holds at most one report object. Any use of an empty holder first creates a fresh object;
// release() empties it again, so the next report starts from nothing.
class ReportHolder {
public:
    ReportHolder();
    ~ReportHolder();
    ReportHolder(const ReportHolder&) = delete;
    ReportHolder& operator=(const ReportHolder&) = delete;

    ReportObject& object();
    ReportObject* operator->() { return &object(); }
    bool isEmpty() const;
    void release();

private:
    std::unique_ptr<ReportObject> object_;
};

}  // namespace hc::report
