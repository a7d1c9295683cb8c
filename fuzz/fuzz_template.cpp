// The report template parser on any text (a template file is read as UTF-8); what it accepts
// is used as the engine uses it.

#include "FuzzInput.h"
#include "platform/report/ReportTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace hc;
    // Large inputs only slow the fuzzer down (a file above 1 MiB is refused before parsing).
    if (size > 64 * 1024) return 0;
    report::ReportTemplate parsed;
    QString error;
    if (!report::parseTemplate(QString::fromUtf8(fuzz::bytes(data, size)), &parsed, &error)) {
        fuzz::require(!error.isEmpty());
        return 0;
    }
    QHash<QString, QString> values;
    for (const QString& name : parsed.parameters) values.insert(name, QStringLiteral("值"));
    const auto expandAll = [&](const QList<report::BandLine>& lines) {
        for (const report::BandLine& line : lines)
            for (const report::TemplateText* t : {&line.left, &line.center, &line.right}) {
                t->expand(values);
                t->placeholders();
            }
    };
    expandAll(parsed.titleLines);
    expandAll(parsed.footerLines);
    parsed.page.pageNumber.expand({{QStringLiteral("page"), QStringLiteral("1")}});
    parsed.page.pageLayout();
    parsed.fieldNames();
    return 0;
}
