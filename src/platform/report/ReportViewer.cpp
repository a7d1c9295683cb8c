/*
 * Shows a generated report as a scrolling column of pages, shrunk to fit a narrow window, with a
 * search box over the top right corner. A change of pages drops the cached images and the current
 * match, then works out zoom and scroll ranges again. Painting draws the pages that meet the
 * exposed area, each from a cached image. Page and match rectangles come from zoom_ and the scroll
 * bar values, so they are viewport pixels that go stale when either changes. Searching steps
 * through the layout's text items by index and keeps the hit in match_, which painting highlights.
 */
#include "ReportViewer.h"

#include "ReportLayout.h"
#include "ReportObject.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace hc::report {

namespace {

constexpr int kMargin = 16;  // around the pages, in pixels
constexpr int kGap = 16;     // between two pages
// Reaching this count empties the whole cache before the next image goes in; no single page is
// evicted.
constexpr int kMaxCachedPages = 8;

}  // namespace

ReportViewer::ReportViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);

    // The box belongs to the viewer itself and sits in no layout, so placeSearchBox has to set its
    // geometry by hand.
    searchFrame_ = new QFrame(this);
    searchFrame_->setObjectName(QStringLiteral("searchBar"));
    searchFrame_->setFrameShape(QFrame::StyledPanel);
    searchFrame_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(searchFrame_);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("查找内容"), searchFrame_));
    searchEdit_ = new QLineEdit(searchFrame_);
    searchEdit_->setObjectName(QStringLiteral("searchText"));
    searchEdit_->setMinimumWidth(180);
    row->addWidget(searchEdit_);
    auto* next = new QPushButton(QStringLiteral("查找下一个"), searchFrame_);
    next->setObjectName(QStringLiteral("findNext"));
    // Inside a dialog an auto-default button can also be clicked by Enter, on top of the search
    // that returnPressed already starts.
    next->setAutoDefault(false);
    row->addWidget(next);
    searchStatus_ = new QLabel(searchFrame_);
    searchStatus_->setObjectName(QStringLiteral("searchStatus"));
    row->addWidget(searchStatus_);
    auto* close = new QToolButton(searchFrame_);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    row->addWidget(close);
    searchFrame_->hide();

    connect(searchEdit_, &QLineEdit::returnPressed, this, &ReportViewer::findNext);
    connect(next, &QPushButton::clicked, this, &ReportViewer::findNext);
    connect(close, &QToolButton::clicked, this, &ReportViewer::closeSearch);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), searchFrame_);
    // Escape closes the box only while the focus is inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ReportViewer::closeSearch);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(ReportObject* report)
{
    // Without this, the earlier report would go on resetting the view whenever its pages change. A
    // null report is accepted and leaves the view empty.
    if (report_) disconnect(report_, nullptr, this, nullptr);
    report_ = report;
    if (report_) connect(report_, &ReportObject::pagesChanged, this, &ReportViewer::pagesChanged);
    pagesChanged();
}

void ReportViewer::start()
{
    if (report_) report_->generate();  // emits pagesChanged
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

int ReportViewer::pageCount() const
{
    // Only a generated report is shown: painting must never raise the record request.
    return report_ && report_->isGenerated() ? report_->layout().pageCount() : 0;
}

void ReportViewer::pagesChanged()
{
    // The images and the item index in match_ belong to the old layout. updateGeometryOfPages
    // clears the cache only when the zoom changes, so it must be cleared here too.
    cache_.clear();
    match_ = -1;
    updateGeometryOfPages();
    viewport()->update();
}

QSize ReportViewer::pageSizePixels() const
{
    if (!pageCount()) return {};
    // zoom_ is pixels per layout unit. Every page has this same size, which lets positions be
    // computed by multiplication.
    const QSizeF s = report_->layout().pageSize() * zoom_;
    return QSize(int(std::lround(s.width())), int(std::lround(s.height())));
}

int ReportViewer::contentWidth() const
{
    return pageSizePixels().width() + 2 * kMargin;
}

int ReportViewer::contentHeight() const
{
    const int n = pageCount();
    // Three pages of 1000 pixels take 32 + 3000 + 32 = 3064.
    return n ? kMargin * 2 + n * pageSizePixels().height() + (n - 1) * kGap : 0;
}

void ReportViewer::updateGeometryOfPages()
{
    const double previous = zoom_;
    if (pageCount()) {
        // As large as the paper itself, smaller when the window is narrower than a page.
        const double natural = logicalDpiX() / ReportLayout::kUnitsPerInch;
        const double fit =
            double(viewport()->width() - 2 * kMargin) / report_->layout().pageSize().width();
        // A viewport 832 pixels wide and a page 1000 units wide give fit = 800 / 1000 = 0.8. The
        // lower bound keeps the zoom positive when the viewport is narrower than the two margins
        // and fit turns negative.
        zoom_ = std::max(0.02, std::min(natural, fit));
    }
    // Cached images were drawn at the old zoom and would no longer fill their page rectangles.
    if (zoom_ != previous) cache_.clear();
    const QSize vp = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth() - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
}

QRect ReportViewer::pageRect(int page) const
{
    if (page < 0 || page >= pageCount()) return {};
    const QSize s = pageSizePixels();
    // Centres the page when the viewport is wider than the content: an 800 pixel page in a 1000
    // pixel viewport starts at x = 100 before scrolling.
    const int width = std::max(contentWidth(), viewport()->width());
    const int x = (width - s.width()) / 2 - horizontalScrollBar()->value();
    const int y = kMargin + page * (s.height() + kGap) - verticalScrollBar()->value();
    return QRect(QPoint(x, y), s);
}

QRect ReportViewer::matchRect() const
{
    if (match_ < 0 || !pageCount()) return {};
    const ReportLayout& layout = report_->layout();
    const QRect page = pageRect(layout.itemPage(match_));
    if (page.isNull()) return {};
    const QRectF r = layout.itemRect(match_);
    // The item rectangle is relative to its page and in layout units. Rounding outwards keeps the
    // whole item under the highlight.
    return QRectF(page.topLeft() + r.topLeft() * zoom_, r.size() * zoom_).toAlignedRect();
}

int ReportViewer::currentMatchPage() const
{
    return match_ >= 0 && pageCount() ? report_->layout().itemPage(match_) : -1;
}

// The returned reference points into the cache, so use it before the next call, which may insert
// or clear.
const QImage& ReportViewer::pageImage(int page)
{
    auto it = cache_.find(page);
    if (it != cache_.end()) return it.value();
    if (cache_.size() >= kMaxCachedPages) cache_.clear();
    const qreal dpr = devicePixelRatioF();
    const QSize s = pageSizePixels();
    // The image holds device pixels: 800 logical pixels at a ratio of 1.5 make 1200. Setting the
    // ratio lets the painter go on working in logical pixels.
    QImage image(QSize(int(s.width() * dpr), int(s.height() * dpr)), QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(zoom_, zoom_);
    report_->layout().paintPage(painter, page);
    painter.end();
    return cache_.insert(page, image).value();
}

void ReportViewer::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const int n = pageCount();
    const QRect highlight = matchRect();
    const int highlightPage = currentMatchPage();
    for (int page = 0; page < n; ++page) {
        const QRect r = pageRect(page);
        if (r.bottom() < event->rect().top()) continue;
        // Pages run from top to bottom, so none after this one can meet the exposed area.
        if (r.top() > event->rect().bottom()) break;
        painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.drawImage(r.topLeft(), pageImage(page));
        if (page == highlightPage && !highlight.isEmpty()) {
            painter.fillRect(highlight, QColor(255, 190, 0, 110));
            painter.setPen(QPen(QColor(230, 120, 0), 2));
            painter.drawRect(highlight.adjusted(0, 0, -1, -1));
        }
    }
}

void ReportViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateGeometryOfPages();
    placeSearchBox();
}

void ReportViewer::scrollContentsBy(int, int)
{
    // Positions are computed from the scroll bars at paint time, so a repaint is all that
    // scrolling needs.
    viewport()->update();
}

void ReportViewer::showPage(int page)
{
    if (page < 0 || page >= pageCount()) return;
    // The margin cancels out, which leaves it visible above the page: with 1000 pixel pages, index
    // 2 scrolls to 2032 while its top lies at 2048.
    verticalScrollBar()->setValue(kMargin + page * (pageSizePixels().height() + kGap) - kMargin);
}

// Expects r in viewport pixels at the current scroll position, hence the shift is added to the
// present value. In a viewport 600 high, whose bottom is 599, an r.bottom() of 700 scrolls down by
// 700 - 599 + 16 = 117.
void ReportViewer::ensureVisible(const QRect& r)
{
    const QRect vp = viewport()->rect();
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    if (r.top() < vp.top() + kMargin)
        v->setValue(v->value() + r.top() - vp.top() - kMargin);
    else if (r.bottom() > vp.bottom() - kMargin)
        v->setValue(v->value() + r.bottom() - vp.bottom() + kMargin);
    if (r.left() < vp.left())
        h->setValue(h->value() + r.left() - vp.left() - kMargin);
    else if (r.right() > vp.right())
        h->setValue(h->value() + r.right() - vp.right() + kMargin);
}

void ReportViewer::placeSearchBox()
{
    searchFrame_->adjustSize();
    const QRect vp = viewport()->geometry();
    const int w = std::min(searchFrame_->sizeHint().width(), vp.width());
    // QRect::right() is left + width - 1, so the + 1 makes the gap exactly 8: with an 800 pixel
    // viewport at 0 and a 300 pixel box, x is 492 and the box ends at 792.
    searchFrame_->setGeometry(vp.right() - w - 8 + 1, vp.top() + 8, w,
                              searchFrame_->sizeHint().height());
    searchFrame_->raise();
}

bool ReportViewer::isSearchOpen() const
{
    // Unlike isVisible(), this stays true for an open box while the viewer itself isn't on screen.
    return !searchFrame_->isHidden();
}

// The options are stored because later findNext calls from the box reuse them. match_ is kept, so
// a new text is sought onward from the current hit. An empty text can open the box but returns
// false.
bool ReportViewer::search(const QString& text, bool matchCase, bool forward, bool wholeText,
                          bool regularExpression, bool wrapAround, bool showSearchBox)
{
    matchCase_ = matchCase;
    forward_ = forward;
    wholeText_ = wholeText;
    regularExpression_ = regularExpression;
    wrapAround_ = wrapAround;
    lastText_ = text;
    if (showSearchBox) {
        searchEdit_->setText(text);
        searchStatus_->clear();
        searchFrame_->show();
        placeSearchBox();
        // The viewer passes its focus on to the box while the box is open.
        setFocusProxy(searchEdit_);
        searchEdit_->setFocus();
        searchEdit_->selectAll();
    }
    if (text.isEmpty()) return false;
    return findNext();
}

void ReportViewer::closeSearch()
{
    searchFrame_->hide();
    // The proxy must go first, or setFocus would hand the focus to the hidden edit.
    setFocusProxy(nullptr);
    setFocus();
}

bool ReportViewer::findNext()
{
    // An open box overrides the stored text, so edits made there count without another call to
    // search.
    if (isSearchOpen()) lastText_ = searchEdit_->text();
    const QString text = lastText_;
    if (text.isEmpty() || !pageCount()) return false;
    const ReportLayout& layout = report_->layout();
    const Qt::CaseSensitivity cs = matchCase_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QRegularExpression re;
    if (regularExpression_) {
        re = QRegularExpression(wholeText_ ? QRegularExpression::anchoredPattern(text) : text,
                                matchCase_ ? QRegularExpression::NoPatternOption
                                           : QRegularExpression::CaseInsensitiveOption);
        if (!re.isValid()) {
            searchStatus_->setText(QStringLiteral("查找内容不是有效的表达式"));
            return false;
        }
    }
    auto matches = [&](const QString& item) {
        if (regularExpression_) return re.match(item).hasMatch();
        if (wholeText_) return item.trimmed().compare(text, cs) == 0;
        return item.contains(text, cs);
    };
    const int n = layout.itemCount();
    // With no current match the start lies just outside the list, so the first step lands on item
    // 0, or on n - 1 when going backwards.
    const int start = match_ >= 0 ? match_ : (forward_ ? -1 : n);
    const int step = forward_ ? 1 : -1;
    // The current match is tested last, at k = n, and only when wrapping: a sole hit is then found
    // again.
    for (int k = 1; k <= n; ++k) {
        int i = start + step * k;
        if (i < 0 || i >= n) {
            if (!wrapAround_) break;
            // The remainder of a negative number is negative in C++, hence the added n: with 10
            // items, -1 becomes 9, and 10 becomes 0.
            i = ((i % n) + n) % n;
        }
        if (matches(layout.itemText(i))) {
            match_ = i;
            searchStatus_->clear();
            ensureVisible(matchRect());
            viewport()->update();
            return true;
        }
    }
    // match_ is left alone, so the previous hit stays highlighted and the next search starts from
    // it.
    searchStatus_->setText(QStringLiteral("找不到“%1”").arg(text));
    return false;
}

}  // namespace hc::report
