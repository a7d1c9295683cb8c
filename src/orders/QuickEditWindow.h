#pragma once

#include <QDialog>

class QTreeWidget;

namespace hc::orders {

// "出入库快速修改": opened from the main menu's hidden item 出租与回收单修改. It reads every
// order line of every contract into quickEditRows of the global state as it opens and shows an
// empty tree view; it shows and changes nothing else.
class QuickEditWindow : public QDialog {
    Q_OBJECT
public:
    explicit QuickEditWindow(QWidget* parent = nullptr);

    QTreeWidget* 树型框1 = nullptr;

public slots:
    void quickEditTreeEvent0();

private:
    void loadQuickEditRows();
};

}  // namespace hc::orders
