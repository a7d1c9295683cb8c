#pragma once

#include <QStyledItemDelegate>

namespace hc::ui {

class Grid;

// The cell editors and the display of the grid's cell kinds. Private to the grid.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(Grid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The validator pattern of a number or decimal cell with that many places (negative: any).
    static QString numberPattern(int places);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Grid* grid_;
};

}  // namespace hc::ui
