#pragma once

#include "platform/report/ReportObject.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>

class QLabel;
class QLineEdit;
class QFrame;

namespace hc::report {

// The viewer control: shows the pages of a report one below the other, as they print, and
// searches their texts.
class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report to show; start() generates it and shows its first page.
    void setReport(ReportObject* report);
    ReportObject* report() const { return report_; }
    void start();

    // Searches the texts of the pages (title and footer lines, every cell) for the next match
    // and highlights it. The switches: match case; search forwards (else backwards); the
    // whole text of a cell must match; the text is a regular expression; wrap around at the
    // end; open the search box (with the text in it) so the user can type and go on with
    // Enter. An empty text only opens the box. True when a match was found.
    bool search(const QString& text, bool matchCase, bool forward, bool wholeText,
                bool regularExpression, bool wrapAround, bool showSearchBox);
    // The next match of the search box's text with the last switches.
    bool findNext();
    void closeSearch();

    int currentMatch() const { return match_; }  // the matched text item, -1 for none
    int currentMatchPage() const;
    QLineEdit* searchBox() const { return searchEdit_; }
    bool isSearchOpen() const;

    int pageCount() const;
    double zoom() const { return zoom_; }  // device pixels per layout unit
    QRect pageRect(int page) const;        // in viewport coordinates
    QRect matchRect() const;               // in viewport coordinates; empty for none
    void showPage(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void pagesChanged();
    void updateGeometryOfPages();
    void placeSearchBox();
    const QImage& pageImage(int page);
    void ensureVisible(const QRect& contentRect);
    QSize pageSizePixels() const;
    int contentWidth() const;
    int contentHeight() const;

    QPointer<ReportObject> report_;
    double zoom_ = 1.0;
    QHash<int, QImage> cache_;
    int match_ = -1;
    QString lastText_;
    bool matchCase_ = false;
    bool forward_ = true;
    bool wholeText_ = false;
    bool regularExpression_ = false;
    bool wrapAround_ = true;

    QFrame* searchFrame_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QLabel* searchStatus_ = nullptr;
};

}  // namespace hc::report
