#pragma once

namespace hc::report {

// The report object: template, detail grid, record set, parameters, printing and export.
class ReportObject {
public:
    ReportObject();
    ~ReportObject();
};

}  // namespace hc::report
