#pragma once

#include "platform/report/ReportObject.h"
#include "platform/report/ReportTemplate.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QTextLayout;

namespace hc::report {

// The texts of field values as a column shows them.
QString formatNumber(double value, const QString& format);
QString formatFieldValue(const FieldValue& value, const ColumnDefinition& column);
// Whether a column format is one that formatNumber understands (empty included).
bool isNumberFormat(const QString& format);

// The pages of a report, laid out once and painted on any device. Everything is measured in
// layout units of 1/720 inch from the paper's top left corner, so the viewer, the printer and
// the PDF writer show the same page breaks; a painter is scaled to the device before
// paintPage().
class ReportLayout {
public:
    static constexpr double kUnitsPerInch = 720.0;
    static double fromMm(double mm) { return mm * kUnitsPerInch / 25.4; }

    ReportLayout(const ReportTemplate& reportTemplate, const QPageLayout& pageLayout,
                 const QHash<QString, QString>& parameters, const DetailGrid* grid);
    ~ReportLayout();

    int pageCount() const { return int(pages_.size()); }
    QSizeF pageSize() const { return paper_.size(); }  // the whole paper, in layout units
    QPageLayout pageLayout() const { return pageLayout_; }
    // Paints page `page` (0-based) with the painter's coordinates in layout units.
    void paintPage(QPainter& painter, int page) const;

    // The texts shown, as text items in reading order (title lines, each cell row by row, footer
    // lines), for the viewer's search.
    int itemCount() const;
    QString itemText(int item) const;
    int itemPage(int item) const;
    QRectF itemRect(int item) const;  // layout units on its page

    QString cellText(int record, int column) const;
    int rowsOnPage(int page) const { return pages_.at(std::size_t(page)).count; }
    int firstRowOnPage(int page) const { return pages_.at(std::size_t(page)).first; }
    bool footerOnPage(int page) const { return pages_.at(std::size_t(page)).footer; }
    QString titleLineText(int line) const;
    QString footerLineText(int line) const;
    QString pageNumberText(int page) const;
    const QList<ColumnDefinition>& columns() const { return columns_; }
    int recordCount() const;

private:
    struct Page {
        int first = 0;
        int count = 0;
        bool title = false;
        bool header = false;
        double headerTop = 0;
        bool footer = false;
        double footerTop = 0;
    };
    struct Line {
        QString left, center, right;
        QFont font;
        double height = 0;
    };
    QList<Line> makeLines(const QList<BandLine>& band, const QHash<QString, QString>& params) const;
    double bandHeight(const QList<Line>& lines) const;
    void paintLines(QPainter& painter, const QList<Line>& lines, double top) const;
    QFont font(double points, bool bold) const;
    int cellItemBase() const { return int(titleItems_.size()); }
    int footerItemBase() const;
    struct BandItem {
        int line;
        int part;  // 0 left, 1 center, 2 right
    };
    QRectF partRect(const Line& line, int part, double top) const;
    double lineTop(const QList<Line>& lines, int line, double top) const;
    int pageOfRecord(int record) const;

    QPageLayout pageLayout_;
    QRectF paper_;
    QRectF body_;  // the printable area above the page number
    QRectF pageNumberRect_;
    QString family_;
    double pageFontSize_ = 10;
    TemplateText pageNumber_;

    QList<Line> title_;
    QList<Line> footer_;
    std::vector<BandItem> titleItems_;
    std::vector<BandItem> footerItems_;
    double titleHeight_ = 0;
    double footerHeight_ = 0;

    const DetailGrid* grid_ = nullptr;
    QList<ColumnDefinition> columns_;
    std::vector<double> columnX_;  // left edge of each column, and the grid's right edge last
    QFont cellFont_;
    QFont headerFont_;
    QFont pageFont_;
    struct HeaderText {
        std::unique_ptr<QTextLayout> layout;  // wrapped within its column, centred
        double height = 0;
    };
    std::vector<HeaderText> headerTexts_;

    // The cell texts as laid out once, by text: glyphs placed from the text's top left corner.
    struct CellGlyphs {
        QList<QGlyphRun> runs;
        double width = 0;
        double ascent = 0;
    };
    static constexpr qsizetype kGlyphCacheSize = 4096;
    const CellGlyphs& cellGlyphs(const QString& text) const;
    mutable QHash<QString, CellGlyphs> glyphCache_;
    double padding_ = 0;
    double rowHeight_ = 0;
    double headerHeight_ = 0;
    double cellAscent_ = 0;
    double headerAscent_ = 0;

    std::vector<Page> pages_;
};

// Paints pages first..last of a layout on a paged device, one device page per report page,
// with the device's page layout set to the report's. False when the painter cannot start.
bool renderLayout(const ReportLayout& layout, QPagedPaintDevice& device, int first = 0,
                  int last = -1);

}  // namespace hc::report
