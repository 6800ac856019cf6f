// The kennel's problems as a list model.
#include "kennel/gui/KennelProblemsModel.h"

namespace velmaro {

void KennelProblemsModel::setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot)
{
    beginResetModel();
    m_snapshot = snapshot && snapshot->folderReadable ? std::move(snapshot) : nullptr;
    endResetModel();
}

int KennelProblemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_snapshot ? 0 : static_cast<int>(m_snapshot->kennel.problems().size());
}

QVariant KennelProblemsModel::data(const QModelIndex &index, int role) const
{
    if (!m_snapshot || !index.isValid() || index.row() >= rowCount())
        return {};
    const KennelProblem &problem = m_snapshot->kennel.problems()[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(problem.message);
    case Qt::ToolTipRole: {
        // Escaped and kept to its lines, so a file name holding markup is never read as rich text.
        QStringList files;
        for (const std::string &file : problem.files)
            files << QString::fromStdString(file);
        if (files.isEmpty())
            return QString();
        return "<p style='white-space:pre'>" + files.join('\n').toHtmlEscaped() + "</p>";
    }
    default:
        return {};
    }
}

} // namespace velmaro
