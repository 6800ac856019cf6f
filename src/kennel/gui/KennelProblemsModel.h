// The problems a scan found, as a list for the kennel window: one row per problem, read from the
// scan's snapshot when the view asks, so a kennel with a hundred thousand problems is taken in at
// once instead of item by item.
#pragma once

#include "kennel/gui/KennelTableModel.h"

#include <QAbstractListModel>
#include <memory>

namespace velmaro {

class KennelProblemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KennelProblemsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    // The problems of snapshot; none for nullptr or a folder that could not be read.
    void setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot);

    int rowCount(const QModelIndex &parent = {}) const override;
    // The message, and the files it concerns (one a line) as the tooltip.
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const KennelSnapshot> m_snapshot;
};

} // namespace velmaro
