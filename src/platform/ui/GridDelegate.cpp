/*
 * Edits and paints grid cells according to their column's kind. For one edit the view calls
 * createEditor, then setEditorData to load the cell's text, then setModelData to write the result
 * back; initStyleOption runs on its own whenever a cell is painted. Each of them looks up the
 * column's settings from the grid and switches on the kind. The casts when loading and storing
 * rely on the widget class createEditor chose for that kind, so these switches must change
 * together.
 */
#include "GridDelegate.h"

#include "Grid.h"
#include "platform/text/NumberText.h"
#include "platform/text/OleDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace hc::ui {

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

// Every part of the pattern is optional, so half-typed input such as "-" or "12." passes and
// setModelData has to sort it out. With places = 2, "-12.34" is accepted and "12.345" is refused.
QString GridDelegate::numberPattern(int places)
{
    if (places < 0) return QStringLiteral("-?\\d*\\.?\\d*");
    if (places == 0) return QStringLiteral("-?\\d*");
    return QStringLiteral("-?\\d*(\\.\\d{0,%1})?").arg(places);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // The model has no title column, so its column 0 is grid column 1.
    const Grid::Column& col = grid_->columnSpec(index.column() + 1);
    QWidget* editor = nullptr;
    switch (col.kind) {
        case CellKind::Check:
            return nullptr;  // toggled in place
        case CellKind::DropDown:
        case CellKind::DropDownTyped: {
            auto* box = new QComboBox(parent);
            box->setEditable(col.kind == CellKind::DropDownTyped);
            box->addItems(col.items);
            editor = box;
            break;
        }
        case CellKind::Number:
        case CellKind::Decimal: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Number and Decimal share this editor and differ only when the text is stored. The
            // line edit owns the validator, so both are deleted together.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(numberPattern(col.decimals)), edit));
            editor = edit;
            break;
        }
        case CellKind::Date: {
            auto* edit = new QDateEdit(parent);
            edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            edit->setCalendarPopup(true);
            editor = edit;
            break;
        }
        case CellKind::Text:
            editor = QStyledItemDelegate::createEditor(parent, option, index);
            break;
    }
    // A kind that has an editor must break out of the switch, not return, or the grid never gets
    // to watch it.
    if (editor) grid_->watchEditor(editor);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const Grid::Column& col = grid_->columnSpec(index.column() + 1);
    const QString text = index.data(Qt::EditRole).toString();
    switch (col.kind) {
        case CellKind::DropDown: {
            auto* box = static_cast<QComboBox*>(editor);
            int at = box->findText(text);
            // A value outside the list stays what it is until the user picks another.
            if (at < 0 && !text.isEmpty()) {
                // Without this entry the box would have no current item and storing it would empty
                // the cell. With items A and B and a cell holding C, this editor lists C, A, B;
                // the column's own items stay as they are.
                box->insertItem(0, text);
                at = 0;
            }
            box->setCurrentIndex(at);
            return;
        }
        case CellKind::DropDownTyped: {
            auto* box = static_cast<QComboBox*>(editor);
            const int at = box->findText(text);
            // Selecting an item also overwrites the edit text, so the cell's text is set
            // afterwards. That keeps a value that is not in the list.
            if (at >= 0) box->setCurrentIndex(at);
            box->setEditText(text);
            // As in a text cell, the first key typed replaces the value.
            box->lineEdit()->selectAll();
            return;
        }
        case CellKind::Date: {
            double ole = 0;
            // An empty or unreadable date opens on today, and accepting the editor unchanged then
            // stores today.
            const QDate day =
                Grid::parseDateText(text, &ole) ? text::dateFromOle(ole) : QDate::currentDate();
            static_cast<QDateEdit*>(editor)->setDate(day);
            return;
        }
        case CellKind::Number:
        case CellKind::Decimal:
        case CellKind::Text:
        case CellKind::Check:
            QStyledItemDelegate::setEditorData(editor, index);
            return;
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const
{
    const Grid::Column& col = grid_->columnSpec(index.column() + 1);
    QString text;
    switch (col.kind) {
        case CellKind::DropDown:
        case CellKind::DropDownTyped:
            text = static_cast<QComboBox*>(editor)->currentText();
            break;
        case CellKind::Date:
            text = Grid::dateText(text::oleFromDate(static_cast<QDateEdit*>(editor)->date()));
            break;
        case CellKind::Number:
        case CellKind::Decimal: {
            text = static_cast<QLineEdit*>(editor)->text();
            bool ok = false;
            const double value = text::textToNumber(text, &ok);
            // A lone sign or point is no number: the cell stays empty rather than reading as 0.
            if (!ok || text.contains(QRegularExpression(QStringLiteral("^-?\\.?$"))))
                text.clear();
            else if (col.kind == CellKind::Number)
                text = text::numberText(value);
            break;
        }
        case CellKind::Text:
        case CellKind::Check:
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
    }
    model->setData(index, text, Qt::EditRole);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    // The base class fills the option from the model, so it must run first or it would undo the
    // changes below.
    QStyledItemDelegate::initStyleOption(option, index);
    const Grid::Column& col = grid_->columnSpec(index.column() + 1);
    switch (col.kind) {
        case CellKind::Check: {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            // The first item is the checked text and the second the unchecked one. With only one
            // item, an unchecked cell shows no text.
            const int at = checked ? 0 : 1;
            option->text = at < col.items.size() ? col.items[at] : QString();
            // The base class sets this flag only when the model has display data, and without it
            // the text would not be drawn.
            option->features |= QStyleOptionViewItem::HasDisplay;
            break;
        }
        case CellKind::Number:
        case CellKind::Decimal:
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        case CellKind::Date:
        case CellKind::DropDown:
        case CellKind::DropDownTyped:
        case CellKind::Text:
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            break;
    }
}

}  // namespace hc::ui
