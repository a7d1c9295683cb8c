/*
 * Creates the report object on first use and destroys it on release, which ends the life of
 * references from object().
 */
#include "ReportHolder.h"

#include "ReportObject.h"

namespace hc::report {

ReportHolder::ReportHolder() = default;
// Defined here because unique_ptr needs the complete ReportObject to delete it.
ReportHolder::~ReportHolder() = default;

ReportObject& ReportHolder::object()
{
    if (!object_) object_ = std::make_unique<ReportObject>();
    return *object_;
}

bool ReportHolder::isEmpty() const
{
    return !object_;
}

void ReportHolder::release()
{
    object_.reset();
}

}  // namespace hc::report
