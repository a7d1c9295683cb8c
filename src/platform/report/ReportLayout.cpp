/*
 * Turns a report template, its parameters and an optional detail grid into a list of pages, then
 * paints those pages on a painter. The constructor does all the measuring: it expands and wraps
 * the title and footer lines, splits the width among the columns and hands the records out to
 * pages. Painting and the item queries read those stored positions, so what a search marks lies
 * where the text is drawn. Cell texts are formatted from the grid's recordset when asked for, and
 * their glyphs are kept in a cache that lives with the layout. renderLayout() drives the painting
 * for a paged device, scaling layout units to its resolution.
 */
#include "ReportLayout.h"

#include "platform/text/Decimal.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace hc::report {

namespace {

constexpr double kLineGapMm = 1.0;      // between two lines of a band
constexpr double kBandGapMm = 3.0;      // between a band and the grid
constexpr double kCellPaddingMm = 1.2;  // left and right of a cell's text
constexpr double kGridPen = 4.0;        // 0.4 pt

// Puts a comma before a digit when the number of digits from there to the end is a multiple of
// three: "1234567" gets one with 6 left and one with 3 left, giving "1,234,567". Expects bare
// digits, as a sign or a decimal point would be counted as a digit.
QString groupThousands(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString formatDate(double ole, const QString& picture)
{
    // Without a picture the general date text is used. With one, a value that cannot be turned
    // into a civil date gives an empty text.
    if (picture.isEmpty()) return text::dateOrDateTimeText(ole);
    text::CivilDateTime civil;
    if (!text::civilFromOle(ole, &civil)) return {};
    return text::formatCivil(civil, picture);
}

}  // namespace

namespace {

// A number format read by hand, as it is asked for every value shown: "0", "0.00", "0.0##",
// "#,##0.00" and the like.
struct NumberPicture {
    bool valid = false;
    bool grouping = false;
    int fixed = 0;     // decimals always shown
    int optional = 0;  // decimals shown when not zero
};

// Reads the format from left to right and accepts it only when every character is used up: "0.0##"
// gives one fixed and two optional decimals, while "0.00x" stops before the x and stays invalid.
// The early returns may leave grouping already set, so valid has to be looked at before the other
// fields.
NumberPicture readPicture(const QString& format)
{
    NumberPicture p;
    const qsizetype n = format.size();
    if (n == 0) {
        p.valid = true;
        return p;
    }
    qsizetype i = 0;
    if (format.startsWith(QLatin1String("#,##"))) {
        p.grouping = true;
        i = 4;
    }
    // One "0" before the point is required, also after the grouping prefix; "#,##" alone is
    // invalid.
    if (i >= n || format.at(i) != QLatin1Char('0')) return p;
    ++i;
    if (i < n) {
        if (format.at(i) != QLatin1Char('.')) return p;
        ++i;
        while (i < n && format.at(i) == QLatin1Char('0')) ++p.fixed, ++i;
        while (i < n && format.at(i) == QLatin1Char('#')) ++p.optional, ++i;
    }
    p.valid = i == n;
    return p;
}

// The value with that many decimals, rounded half away from zero on the decimal it stands for
// (Decimal::fromComputed): 0.35 × 1.5, which doubles give as 0.5249999999999999, shows 0.53
// with two places, and 2.675 shows 2.68, as the program's own amounts are rounded. Only a
// value within reach of a half needs its decimal.
QString fixedText(double value, int places)
{
    static constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    // The table spares a call to pow() for the usual numbers of decimals; others are still
    // computed.
    const double scaled =
        std::fabs(value) * (places >= 0 && places <= 9 ? kScales[places] : std::pow(10.0, places));
    // The distance of the scaled value's fraction from one half picks the path: 1.234 with two
    // places scales to 123.4, far from a half, and is printed directly, while 2.675 scales to
    // about 267.5 and goes through Decimal. From 1e15 on, doubles are at least 0.125 apart, so a
    // tolerance of 1e-6 has no meaning there.
    if (scaled >= 1e15 || std::fabs(scaled - std::floor(scaled) - 0.5) > 1e-6)
        return QString::number(value, 'f', places);
    QString s = text::Decimal::fromComputed(value).rounded(places).text();
    // The decimal's text may have fewer places than asked for, so zeros fill it up: "2.7" with two
    // places gets one zero, and "3" gets a point first and then two, "3.00".
    if (places > 0) {
        qsizetype point = s.indexOf(QLatin1Char('.'));
        if (point < 0) {
            point = s.size();
            s += QLatin1Char('.');
        }
        s += QString(places - (s.size() - point - 1), QLatin1Char('0'));
    }
    return s;
}

}  // namespace

bool isNumberFormat(const QString& format)
{
    return readPicture(format).valid;
}

QString formatNumber(double value, const QString& format)
{
    // Infinity and NaN show as an empty text.
    if (!std::isfinite(value)) return {};
    const NumberPicture picture = readPicture(format);
    // An empty format is valid but means the general number text. A format that cannot be read
    // falls back to the same text, so the value still shows.
    if (format.isEmpty() || !picture.valid) return text::numberText(value);
    const bool grouping = picture.grouping;
    const int fixed = picture.fixed;
    const int optional = picture.optional;
    // Prints with the largest number of decimals the format allows; the optional ones are cut back
    // below.
    QString s = fixedText(value, fixed + optional);
    if (optional > 0) {
        // keep is the index just past the fixed decimals, and trailing zeros go only down to
        // there. With "0.0##", 2.5 is first "2.500", keep is 3 and the result "2.5". With "0.##",
        // 3 goes from "3.00" to "3.", and the bare point is then dropped. A point is sure to be
        // found, as optional > 0 asks for at least one decimal.
        qsizetype keep = s.indexOf(QLatin1Char('.')) + 1 + fixed;
        qsizetype end = s.size();
        while (end > keep && s.at(end - 1) == QLatin1Char('0')) --end;
        s.truncate(end);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    // No "-0.00": a value that rounds to zero has no sign.
    if (s.startsWith(QLatin1Char('-')) &&
        s.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        s.remove(0, 1);
    // Sign and decimals are set aside, so only the whole part is grouped: "-1234.50" becomes
    // "-1,234.50". With the sign left in, "-123" would count as four characters and come out as
    // "-,123".
    if (grouping) {
        const bool negative = s.startsWith(QLatin1Char('-'));
        QString body = negative ? s.mid(1) : s;
        const qsizetype dot = body.indexOf(QLatin1Char('.'));
        const QString whole = dot < 0 ? body : body.left(dot);
        const QString rest = dot < 0 ? QString() : body.mid(dot);
        s = (negative ? QStringLiteral("-") : QString()) + groupThousands(whole) + rest;
    }
    return s;
}

// The type held by the value picks the branch, and the column's format applies only if the
// column's type suits it: a double in a text column gets the general number text, a date in a
// number column the general date text. Text is returned unchanged, and whatever matches no branch
// gives an empty text.
QString formatFieldValue(const FieldValue& value, const ColumnDefinition& column)
{
    const bool numeric = column.type == FieldType::Number || column.type == FieldType::Integer;
    if (const auto* t = std::get_if<QString>(&value)) return *t;
    if (const auto* i = std::get_if<qint64>(&value))
        return numeric ? formatNumber(double(*i), column.format) : QString::number(*i);
    if (const auto* d = std::get_if<double>(&value))
        return formatNumber(*d, numeric ? column.format : QString());
    if (const auto* dt = std::get_if<DateTimeValue>(&value))
        return formatDate(dt->ole, column.type == FieldType::Date ? column.format : QString());
    return {};
}

// The steps depend on each other: family, page font size and body width must be set before
// makeLines(), and the band heights before the rows are spread over pages. The grid is kept as a
// pointer and read again on painting and searching, so it must outlive the layout and keep its
// records unchanged.
ReportLayout::ReportLayout(const ReportTemplate& t, const QPageLayout& pageLayout,
                           const QHash<QString, QString>& parameters, const DetailGrid* grid)
    : pageLayout_(pageLayout), grid_(grid)
{
    // A point is 1/72 inch, so ten layout units: paper 595 points wide becomes 5950 units.
    const QSizeF paperPt = pageLayout.fullRect(QPageLayout::Point).size();
    paper_ = QRectF(QPointF(0, 0), paperPt * 10.0);
    const QMarginsF m = pageLayout.margins(QPageLayout::Millimeter);
    QRectF printable =
        paper_.adjusted(fromMm(m.left()), fromMm(m.top()), -fromMm(m.right()), -fromMm(m.bottom()));
    // Margins that leave less than 20 mm in either direction are replaced by 5 mm on all sides, so
    // there is room to lay something out.
    if (printable.width() < fromMm(20) || printable.height() < fromMm(20))
        printable = paper_.adjusted(fromMm(5), fromMm(5), -fromMm(5), -fromMm(5));
    family_ = t.page.fontFamily;
    pageFontSize_ = t.page.fontSize;
    pageNumber_ = t.page.pageNumber;

    body_ = printable;
    pageFont_ = font(pageFontSize_, false);
    if (!pageNumber_.isEmpty()) {
        // The page number takes one line at the bottom of the printable area, and the body ends 2
        // mm above it. This comes before any page is filled, as the body's bottom decides how many
        // rows fit.
        const double h = QFontMetricsF(pageFont_).height();
        pageNumberRect_ = QRectF(printable.left(), printable.bottom() - h, printable.width(), h);
        body_.setBottom(pageNumberRect_.top() - fromMm(2));
    }

    title_ = makeLines(t.titleLines, parameters);
    footer_ = makeLines(t.footerLines, parameters);
    // Only parts with text become items, ordered by line and then left, center, right. A line with
    // just left and right texts adds parts 0 and 2, so an item's index says nothing by itself
    // about its line or part; the stored pair does.
    for (int l = 0; l < int(title_.size()); ++l) {
        const Line& line = title_[l];
        const QString* parts[3] = {&line.left, &line.center, &line.right};
        for (int p = 0; p < 3; ++p)
            if (!parts[p]->isEmpty()) titleItems_.push_back({l, p});
    }
    for (int l = 0; l < int(footer_.size()); ++l) {
        const Line& line = footer_[l];
        const QString* parts[3] = {&line.left, &line.center, &line.right};
        for (int p = 0; p < 3; ++p)
            if (!parts[p]->isEmpty()) footerItems_.push_back({l, p});
    }
    titleHeight_ = bandHeight(title_);
    footerHeight_ = bandHeight(footer_);

    const bool anything =
        t.detail.has_value() || !title_.isEmpty() || !footer_.isEmpty() || !pageNumber_.isEmpty();
    if (!anything) return;  // an empty report has no pages

    double y = body_.top();
    if (!title_.isEmpty()) y += titleHeight_ + fromMm(kBandGapMm);
    Page page;
    // Set on the first page only: the pages started further down are reset to Page{}, where it is
    // false.
    page.title = true;

    if (grid_ && t.detail) {
        const DetailDefinition& definition = grid_->definition();
        columns_ = definition.columns;
        // Sizes fall back in a chain: header to cell size, cell to page size.
        const double cellSize = definition.fontSize > 0 ? definition.fontSize : pageFontSize_;
        const double headerSize =
            definition.headerFontSize > 0 ? definition.headerFontSize : cellSize;
        cellFont_ = font(cellSize, false);
        headerFont_ = font(headerSize, true);
        padding_ = fromMm(definition.rowPaddingMm);
        const QFontMetricsF cell(cellFont_);
        const QFontMetricsF head(headerFont_);
        rowHeight_ = cell.height() + 2 * padding_;
        cellAscent_ = cell.ascent();
        headerAscent_ = head.ascent();

        // Widths count as shares, not as millimetres on paper: columns of 20, 30 and 50 get 20%,
        // 30% and 50% of the body's width, whatever that is.
        double total = 0;
        for (const ColumnDefinition& c : columns_) total += c.widthMm;
        double x = body_.left();
        for (const ColumnDefinition& c : columns_) {
            columnX_.push_back(x);
            x += body_.width() * c.widthMm / total;
        }
        // The extra entry lets column c span columnX_[c] to columnX_[c + 1], the last one
        // included. It is the body's own edge rather than the running sum, so rounding cannot
        // shift it.
        columnX_.push_back(body_.right());

        // Headers may wrap within their column; the header row is as high as the tallest. They
        // are laid out here once and drawn from these layouts on every page.
        double headerText = head.height();
        QTextOption wrapCentered(Qt::AlignHCenter);
        wrapCentered.setWrapMode(QTextOption::WordWrap);
        for (int c = 0; c < int(columns_.size()); ++c) {
            // At least one unit, so that a column narrower than its padding still gives the
            // wrapping a positive width.
            const double w = std::max(columnX_[std::size_t(c) + 1] - columnX_[std::size_t(c)] -
                                          2 * fromMm(kCellPaddingMm),
                                      1.0);
            auto text = std::make_unique<QTextLayout>(columns_[c].header, headerFont_);
            text->setTextOption(wrapCentered);
            double h = 0;
            text->beginLayout();
            // createLine() gives an invalid line once the text is used up. Each line is placed
            // below the sum of the heights so far, which makes h the height of the whole header
            // text.
            for (QTextLine line = text->createLine(); line.isValid(); line = text->createLine()) {
                line.setLineWidth(w);
                h += head.leading();
                line.setPosition(QPointF(0, h));
                h += line.height();
            }
            text->endLayout();
            headerText = std::max(headerText, h);
            headerTexts_.push_back({std::move(text), h});
        }
        headerHeight_ = headerText + 2 * padding_;

        // Each turn fills one page: 45 records with room for 20 rows under the title and 22 on
        // later pages give pages of 20, 22 and 3. With no records the loop still runs once and
        // leaves a page with the header alone.
        const int records = grid_->recordset().recordCount();
        int next = 0;
        for (;;) {
            page.header = true;
            page.headerTop = y;
            y += headerHeight_;
            // The small addition keeps a row that fits exactly when rounding makes the quotient
            // 9.9999999999 instead of 10.
            int fits = int(std::floor((body_.bottom() - y) / rowHeight_ + 1e-9));
            // At least one row per page, even if it runs past the body; with none, next would stop
            // advancing and the loop would not end.
            fits = std::max(fits, 1);
            const int n = std::min(fits, records - next);
            page.first = next;
            page.count = n;
            next += n;
            y += n * rowHeight_;
            // The last page is not stored yet: it stays in page, with y just below its last row,
            // so the footer can still join it.
            if (next >= records) break;
            pages_.push_back(page);
            page = Page{};
            y = body_.top();
        }
    }

    if (!footer_.isEmpty()) {
        // The footer is kept in one piece. If it does not fit below what the page holds, it moves
        // to the top of a new page; on a page without title or grid it stays even when too tall,
        // as a new page would offer no more room.
        const double gap = (page.header || page.title) ? fromMm(kBandGapMm) : 0.0;
        const bool pageHasContent = page.header || !title_.isEmpty();
        if (pageHasContent && y + gap + footerHeight_ > body_.bottom()) {
            pages_.push_back(page);
            page = Page{};
            // One past the last record, with a count of 0: pageOfRecord() searches by first, which
            // must not decrease from page to page.
            page.first = grid_ ? grid_->recordset().recordCount() : 0;
            page.footer = true;
            page.footerTop = body_.top();
        } else {
            page.footer = true;
            page.footerTop = y + gap;
        }
    }
    pages_.push_back(page);
}

// Defined here, where QTextLayout is a complete type; the header only declares it, and the
// unique_ptr in HeaderText needs the full type to delete it.
ReportLayout::~ReportLayout() = default;

// The text alone can be the key because all cells share cellFont_, which does not change after
// construction. The reference returned holds only until the next call, which may insert into the
// cache or clear it.
const ReportLayout::CellGlyphs& ReportLayout::cellGlyphs(const QString& text) const
{
    const auto known = glyphCache_.constFind(text);
    if (known != glyphCache_.constEnd()) return *known;
    // Bounded: a long report of texts that never repeat starts the cache anew now and then.
    if (glyphCache_.size() >= kGlyphCacheSize) glyphCache_.clear();
    QTextLayout layout(text, cellFont_);
    QTextOption oneLine;
    oneLine.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(oneLine);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return *glyphCache_.insert(text, {layout.glyphRuns(), line.naturalTextWidth(), line.ascent()});
}

// A 10.5 point font becomes 105 pixels, one pixel being one layout unit. The lower bound of 1 is
// there because Qt does not accept a pixel size of zero or less.
QFont ReportLayout::font(double points, bool bold) const
{
    QFont f(family_);
    // Sizes in layout units (tenths of a point): the same metrics on every device.
    f.setPixelSize(std::max(1, int(std::lround(points * 10.0))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Expands the parameters and measures each part wrapped at the full body width, the way
// paintLines() draws it; the tallest part sets the line's height. A line with three empty parts
// keeps the height of one text line and so works as a spacer.
QList<ReportLayout::Line> ReportLayout::makeLines(const QList<BandLine>& band,
                                                  const QHash<QString, QString>& params) const
{
    QList<Line> lines;
    for (const BandLine& b : band) {
        Line line;
        line.left = b.left.expand(params);
        line.center = b.center.expand(params);
        line.right = b.right.expand(params);
        line.font = font(b.fontSize > 0 ? b.fontSize : pageFontSize_, b.bold);
        const QFontMetricsF fm(line.font);
        double h = fm.height();
        const QString* parts[3] = {&line.left, &line.center, &line.right};
        const Qt::Alignment aligns[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        for (int p = 0; p < 3; ++p) {
            if (parts[p]->isEmpty()) continue;
            // The height of 1e6 is just ample room, so that only the width limits the wrapping.
            const QRectF r = fm.boundingRect(QRectF(0, 0, body_.width(), 1e6),
                                             aligns[p] | Qt::TextWordWrap, *parts[p]);
            h = std::max(h, r.height());
        }
        line.height = h;
        lines.append(line);
    }
    return lines;
}

// Gaps lie between lines only: three lines of 120 units take 360 plus two gaps of about 28.3, some
// 416.7 in all. lineTop() and paintLines() step by the same height and gap, so a change to one
// must be made in all three.
double ReportLayout::bandHeight(const QList<Line>& lines) const
{
    double h = 0;
    for (const Line& l : lines) h += l.height;
    if (lines.size() > 1) h += fromMm(kLineGapMm) * double(lines.size() - 1);
    return h;
}

double ReportLayout::lineTop(const QList<Line>& lines, int line, double top) const
{
    double y = top;
    for (int i = 0; i < line; ++i) y += lines[i].height + fromMm(kLineGapMm);
    return y;
}

// Follows the alignment used in painting: in a body 5000 wide, a centered text of 1000 starts 2000
// from the left edge. A text as wide as the body or wider may wrap, so its rectangle is the full
// width.
QRectF ReportLayout::partRect(const Line& line, int part, double top) const
{
    const QString& text = part == 0 ? line.left : part == 1 ? line.center : line.right;
    const double w = QFontMetricsF(line.font).horizontalAdvance(text);
    if (w >= body_.width()) return QRectF(body_.left(), top, body_.width(), line.height);
    const double x = part == 0   ? body_.left()
                     : part == 1 ? body_.left() + (body_.width() - w) / 2
                                 : body_.right() - w;
    return QRectF(x, top, w, line.height);
}

// All three parts are drawn into the same full-width rectangle and differ only in alignment, so
// long parts of one line can overlap.
void ReportLayout::paintLines(QPainter& painter, const QList<Line>& lines, double top) const
{
    double y = top;
    for (const Line& line : lines) {
        painter.setFont(line.font);
        const QRectF r(body_.left(), y, body_.width(), line.height);
        if (!line.left.isEmpty())
            painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line.left);
        if (!line.center.isEmpty())
            painter.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, line.center);
        if (!line.right.isEmpty())
            painter.drawText(r, Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, line.right);
        y += line.height + fromMm(kLineGapMm);
    }
}

int ReportLayout::recordCount() const
{
    return grid_ ? grid_->recordset().recordCount() : 0;
}

// Empty without a grid or for a column out of range; the record number goes to the recordset as it
// is.
QString ReportLayout::cellText(int record, int column) const
{
    if (!grid_ || column < 0 || column >= int(columns_.size())) return {};
    return formatFieldValue(grid_->recordset().value(record, column), columns_[column]);
}

QString ReportLayout::titleLineText(int line) const
{
    const Line& l = title_.at(line);
    // An empty part leaves two spaces in a row after joining; simplified() makes them one.
    return QStringList{l.left, l.center, l.right}.join(QLatin1Char(' ')).simplified();
}

QString ReportLayout::footerLineText(int line) const
{
    const Line& l = footer_.at(line);
    return QStringList{l.left, l.center, l.right}.join(QLatin1Char(' ')).simplified();
}

// The total is known only once the constructor has finished, so the text is expanded when asked
// for. Page index 0 shows as 1.
QString ReportLayout::pageNumberText(int page) const
{
    return pageNumber_.expand({{QStringLiteral("page"), QString::number(page + 1)},
                               {QStringLiteral("pages"), QString::number(pageCount())}});
}

void ReportLayout::paintPage(QPainter& painter, int index) const
{
    // An index out of range paints nothing and leaves the painter untouched.
    if (index < 0 || index >= pageCount()) return;
    const Page& page = pages_[std::size_t(index)];
    painter.save();
    painter.setPen(Qt::black);

    if (page.title && !title_.isEmpty()) paintLines(painter, title_, body_.top());

    if (page.header && !columns_.empty()) {
        const double left = columnX_.front();
        const double right = columnX_.back();
        const double top = page.headerTop;
        const double rowsTop = top + headerHeight_;
        const double bottom = rowsTop + page.count * rowHeight_;
        const double pad = fromMm(kCellPaddingMm);

        painter.fillRect(QRectF(left, top, right - left, headerHeight_), QColor(0xE8, 0xE8, 0xE8));
        // A header shorter than the tallest one is centered vertically in the room left between
        // the paddings.
        const double headerRoom = headerHeight_ - 2 * padding_;
        for (int c = 0; c < int(columns_.size()); ++c) {
            const HeaderText& h = headerTexts_[std::size_t(c)];
            h.layout->draw(&painter, QPointF(columnX_[std::size_t(c)] + pad,
                                             top + padding_ + (headerRoom - h.height) / 2));
        }

        // Each distinct cell text is laid out once: its width places it, its glyphs are drawn.
        painter.setFont(cellFont_);
        const QFontMetricsF fm(cellFont_);
        for (int k = 0; k < page.count; ++k) {
            const int record = page.first + k;
            const double baseline = rowsTop + k * rowHeight_ + padding_ + cellAscent_;
            for (int c = 0; c < int(columns_.size()); ++c) {
                const QString text = cellText(record, c);
                if (text.isEmpty()) continue;
                const double x0 = columnX_[std::size_t(c)] + pad;
                const double avail =
                    columnX_[std::size_t(c) + 1] - columnX_[std::size_t(c)] - 2 * pad;
                const CellGlyphs& glyphs = cellGlyphs(text);
                double w = glyphs.width;
                // A text too wide for its cell is shortened with an ellipsis. The cached glyphs
                // belong to the full text, so the short one is drawn as plain text and its own
                // width is used for the alignment.
                const bool elided = w > avail;
                QString shown;
                if (elided) {
                    shown = fm.elidedText(text, Qt::ElideRight, avail);
                    w = fm.horizontalAdvance(shown);
                }
                const Qt::Alignment a = columns_[c].alignment;
                // With 400 units available and a text of 100, right alignment starts at x0 + 300,
                // centering at x0 + 150, anything else at x0.
                const double x = (a & Qt::AlignRight)     ? x0 + avail - w
                                 : (a & Qt::AlignHCenter) ? x0 + (avail - w) / 2
                                                          : x0;
                if (elided) {
                    painter.drawText(QPointF(x, baseline), shown);
                    continue;
                }
                // Glyph runs are placed from the text's top left corner, drawText() from the
                // baseline; taking off the ascent puts both on the same baseline.
                const QPointF origin(x, baseline - glyphs.ascent);
                for (const QGlyphRun& run : glyphs.runs) painter.drawGlyphRun(origin, run);
            }
        }

        // The rules come after the header's fill and the texts, so the grey does not cover them.
        painter.setPen(QPen(Qt::black, kGridPen));
        std::vector<QLineF> rules;
        // Room for the top edge, the rule under the header, one under each row and one more
        // vertical than there are columns.
        rules.reserve(std::size_t(page.count) + columns_.size() + 3);
        rules.emplace_back(left, top, right, top);
        rules.emplace_back(left, rowsTop, right, rowsTop);
        for (int k = 1; k <= page.count; ++k)
            rules.emplace_back(left, rowsTop + k * rowHeight_, right, rowsTop + k * rowHeight_);
        for (double x : columnX_) rules.emplace_back(x, top, x, bottom);
        painter.drawLines(rules.data(), int(rules.size()));
        painter.setPen(Qt::black);
    }

    if (page.footer && !footer_.isEmpty()) paintLines(painter, footer_, page.footerTop);

    if (!pageNumber_.isEmpty()) {
        painter.setFont(pageFont_);
        painter.drawText(pageNumberRect_, Qt::AlignHCenter | Qt::AlignVCenter,
                         pageNumberText(index));
    }
    painter.restore();
}

// Items are numbered title parts first, then records times columns, then footer parts: 2 title
// parts and 10 records of 3 columns put the cells at 2 to 31 and the footer from 32. Without
// columns the cell range is empty, so the divisions by the column count elsewhere are not reached.
int ReportLayout::footerItemBase() const
{
    return cellItemBase() + recordCount() * int(columns_.size());
}

int ReportLayout::itemCount() const
{
    return footerItemBase() + int(footerItems_.size());
}

// With those numbers, item 15 is cell 13, which is record 4, column 1. An empty cell is an item
// too, with an empty text, unlike an empty title or footer part.
QString ReportLayout::itemText(int item) const
{
    if (item < 0) return {};
    if (item < cellItemBase()) {
        const BandItem& b = titleItems_[std::size_t(item)];
        const Line& l = title_[b.line];
        return b.part == 0 ? l.left : b.part == 1 ? l.center : l.right;
    }
    if (item < footerItemBase()) {
        const int cell = item - cellItemBase();
        const int columns = int(columns_.size());
        return cellText(cell / columns, cell % columns);
    }
    const int f = item - footerItemBase();
    if (f >= int(footerItems_.size())) return {};
    const BandItem& b = footerItems_[std::size_t(f)];
    const Line& l = footer_[b.line];
    return b.part == 0 ? l.left : b.part == 1 ? l.center : l.right;
}

// With pages starting at records 0, 20 and 42, record 20 finds the third page as the first to
// start later and steps back to the second. A record before the first or after the last gives -1.
int ReportLayout::pageOfRecord(int record) const
{
    // The last page whose first record is not after this one and that holds rows.
    auto it = std::upper_bound(pages_.begin(), pages_.end(), record,
                               [](int r, const Page& p) { return r < p.first; });
    while (it != pages_.begin()) {
        --it;
        if (record < it->first + it->count) return int(it - pages_.begin());
    }
    return -1;
}

// Title items are on the first page, and footer items on the one page that has the footer flag.
int ReportLayout::itemPage(int item) const
{
    if (item < 0 || item >= itemCount() || pages_.empty()) return -1;
    if (item < cellItemBase()) return 0;
    if (item < footerItemBase())
        return pageOfRecord((item - cellItemBase()) / int(columns_.size()));
    for (int p = 0; p < pageCount(); ++p)
        if (pages_[std::size_t(p)].footer) return p;
    return -1;
}

// A cell's rectangle is the whole cell, a title or footer part's only as wide as its text. The
// page check also rejects items out of range, so the lookups below need no check of their own.
QRectF ReportLayout::itemRect(int item) const
{
    const int page = itemPage(item);
    if (page < 0) return {};
    if (item < cellItemBase()) {
        const BandItem& b = titleItems_[std::size_t(item)];
        return partRect(title_[b.line], b.part, lineTop(title_, b.line, body_.top()));
    }
    if (item < footerItemBase()) {
        const int cell = item - cellItemBase();
        const int columns = int(columns_.size());
        const int record = cell / columns;
        const int column = cell % columns;
        const Page& p = pages_[std::size_t(page)];
        const double top = p.headerTop + headerHeight_ + (record - p.first) * rowHeight_;
        return QRectF(columnX_[std::size_t(column)], top,
                      columnX_[std::size_t(column) + 1] - columnX_[std::size_t(column)],
                      rowHeight_);
    }
    const BandItem& b = footerItems_[std::size_t(item - footerItemBase())];
    const Page& p = pages_[std::size_t(page)];
    return partRect(footer_[b.line], b.part, lineTop(footer_, b.line, p.footerTop));
}

// A negative or too large last means the last page, while first is taken as given. A range without
// pages still opens the device but paints nothing.
bool renderLayout(const ReportLayout& layout, QPagedPaintDevice& device, int first, int last)
{
    if (last < 0 || last >= layout.pageCount()) last = layout.pageCount() - 1;
    const QPageLayout pl = layout.pageLayout();
    // The device's margins are zero because the layout measures from the paper's corner and has
    // its own margins inside. This must come before begin(), so that the first page already has
    // the right size.
    device.setPageLayout(QPageLayout(pl.pageSize(), pl.orientation(), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing, false);
    // At 1200 dpi the scale is 1200 / 720, about 1.67 device dots per layout unit.
    const double sx = device.logicalDpiX() / ReportLayout::kUnitsPerInch;
    const double sy = device.logicalDpiY() / ReportLayout::kUnitsPerInch;
    for (int page = first; page <= last; ++page) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (page > first) device.newPage();
        painter.save();
        painter.scale(sx, sy);
        layout.paintPage(painter, page);
        painter.restore();
    }
    return painter.end();
}

}  // namespace hc::report
