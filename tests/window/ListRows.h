// The rows of a report list as a test reads and selects them, through its model and selection.
#pragma once

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

namespace velmaro::testing {

inline int rowCount(const QAbstractItemView *view)
{
    return view->model()->rowCount();
}

inline QString cellText(const QAbstractItemView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

inline QString headerText(const QAbstractItemView *view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

// Adds a row to the selection, as a click with Ctrl held does.
inline void selectRow(QAbstractItemView *view, int row)
{
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline bool hasSelection(const QAbstractItemView *view)
{
    return view->selectionModel()->hasSelection();
}

// The whole row on the rows' area, across every column.
inline QRect rowRect(const QTreeView *view, int row)
{
    const QModelIndex first = view->model()->index(row, 0);
    const QModelIndex last = view->model()->index(row, view->header()->count() - 1);
    return view->visualRect(first) | view->visualRect(last);
}

} // namespace velmaro::testing
