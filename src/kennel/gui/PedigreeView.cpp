// Painting the pedigree: column g holds 2^g slotCount, each box centred on the rows of its ancestors,
// with lines from a box to its sire and dam.
#include "kennel/gui/PedigreeView.h"

#include <QPainter>
#include <QPaintEvent>
#include <vector>

namespace velmaro {

namespace {

constexpr int kBoxHeight = 34;  // the tallest box: name and registration on two lines
constexpr int kSlotHeight = 15; // the least height of a box of the last generation, with its gap
constexpr int kGap = 3;
constexpr int kColumnWidth = 108; // the least width of a column
constexpr int kColumnGap = 14;

} // namespace

PedigreeView::PedigreeView(QWidget *parent) : QWidget(parent)
{
    setObjectName("pedigreeView");
    setMinimumSize(sizeHint());
}

void PedigreeView::setPedigree(std::unique_ptr<PedigreeNode> tree, int generations, std::set<int> commonAncestors)
{
    m_tree = std::move(tree);
    m_generations = generations;
    m_common = std::move(commonAncestors);
    setMinimumSize(sizeHint());
    update();
}

void PedigreeView::clear()
{
    m_tree.reset();
    m_common.clear();
    update();
}

QSize PedigreeView::sizeHint() const
{
    const int slotCount = 1 << m_generations;
    return {(m_generations + 1) * (kColumnWidth + kColumnGap), slotCount * kSlotHeight + kGap};
}

void PedigreeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (!m_tree)
        return;

    std::vector<std::vector<const PedigreeNode *>> columns{{m_tree.get()}};
    for (int g = 1; g <= m_generations; ++g) {
        std::vector<const PedigreeNode *> next;
        for (const PedigreeNode *node : columns.back()) {
            next.push_back(node ? node->sire.get() : nullptr);
            next.push_back(node ? node->dam.get() : nullptr);
        }
        columns.push_back(std::move(next));
    }

    const int slotCount = 1 << m_generations;
    const double slotHeight = double(height() - kGap) / slotCount;
    const int columnWidth = std::max(kColumnWidth, (width() - kGap * 2) / (m_generations + 1) - kColumnGap);
    QFont nameFont = font();
    QFont smallFont = font();
    smallFont.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.85));
    // Each box is as tall as the rows of its ancestors allow, at most two lines.
    const auto boxHeightOf = [&](int g) {
        return std::min(kBoxHeight, int((slotCount >> g) * slotHeight) - kGap);
    };
    const auto boxRect = [&](int g, int i) {
        const int span = slotCount >> g;
        const double centre = kGap / 2.0 + (i * span + span / 2.0) * slotHeight;
        const int boxHeight = boxHeightOf(g);
        return QRect(kGap + g * (columnWidth + kColumnGap), int(centre - boxHeight / 2.0), columnWidth, boxHeight);
    };

    for (int g = 0; g <= m_generations; ++g) {
        const auto &column = columns[static_cast<std::size_t>(g)];
        for (int i = 0; i < static_cast<int>(column.size()); ++i) {
            const PedigreeNode *node = column[static_cast<std::size_t>(i)];
            if (!node)
                continue;
            const QRect box = boxRect(g, i);
            if (g < m_generations) {
                painter.setPen(QPen(palette().mid().color()));
                for (int p = 0; p < 2; ++p)
                    if (columns[static_cast<std::size_t>(g + 1)][static_cast<std::size_t>(2 * i + p)]) {
                        const QRect parent = boxRect(g + 1, 2 * i + p);
                        const int middle = box.right() + kColumnGap / 2;
                        painter.drawLine(box.right(), box.center().y(), middle, box.center().y());
                        painter.drawLine(middle, box.center().y(), middle, parent.center().y());
                        painter.drawLine(middle, parent.center().y(), parent.left(), parent.center().y());
                    }
            }
            const bool unlinked = node->dog == kNoDog;
            const bool common = !unlinked && m_common.count(node->dog);
            painter.setBrush(common ? QColor(0xff, 0xf3, 0xc4) : palette().base().color());
            QPen border(unlinked ? QColor(0xbb, 0xbb, 0xbb) : palette().text().color());
            if (unlinked)
                border.setStyle(Qt::DashLine);
            if (common)
                border.setWidth(2);
            painter.setPen(border);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(unlinked ? QColor(0x88, 0x88, 0x88) : palette().text().color());
            const QRect inner = box.adjusted(4, 1, -4, -1);
            const QString name = QString::fromStdString(node->name);
            const QString registration = QString::fromStdString(node->registration);
            if (registration.isEmpty() || box.height() < 26) {
                painter.setFont(box.height() < 16 ? smallFont : nameFont);
                painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(name, Qt::ElideRight, inner.width()));
            } else {
                const QRect top(inner.left(), inner.top(), inner.width(), inner.height() / 2 + 1);
                const QRect bottom(inner.left(), inner.top() + inner.height() / 2, inner.width(), inner.height() / 2);
                painter.setFont(nameFont);
                painter.drawText(top, Qt::AlignBottom | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(name, Qt::ElideRight, inner.width()));
                painter.setFont(smallFont);
                painter.drawText(bottom, Qt::AlignTop | Qt::AlignLeft,
                                 painter.fontMetrics().elidedText(registration, Qt::ElideRight, inner.width()));
            }
        }
    }
}

} // namespace velmaro
