// Painting the pedigree: column g holds 2^g places, each box centred on the rows of its ancestors,
// with lines from a box to its sire and dam. The same places serve the clicks and the arrow keys.
// Only the generations that have a box take room: a short pedigree spreads over the view (centred
// where its columns reach their widest), a deep one asks for the room it needs and scrolls.
#include "kennel/gui/PedigreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace velmaro {

namespace {

constexpr int kBoxHeight = 34;  // the tallest box: name and registration on two lines
constexpr int kSlotHeight = 15; // the least height of a box of the last generation, with its gap
constexpr int kGap = 3;
constexpr int kColumnWidth = 108; // the least width of a column
constexpr int kMostColumnWidth = 280; // wider boxes would only spread a short name thin
constexpr int kColumnGap = 14;
// Text on a box at least this far from its fill, as asked of body text.
constexpr double kReadableContrast = 4.5;

QColor mixed(const QColor &a, const QColor &b, double shareOfB)
{
    const auto channel = [shareOfB](int x, int y) { return int(std::lround(x + (y - x) * shareOfB)); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// The contrast of two colours as the web's accessibility guidelines define it, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

double luminance(const QColor &colour)
{
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// Black or white, whichever stands out more on the fill.
QColor plainTextOn(const QColor &fill)
{
    return contrastRatio(fill, Qt::black) >= contrastRatio(fill, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

PedigreeBoxColours pedigreeBoxColours(const QPalette &palette, PedigreeBoxKind kind)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    switch (kind) {
    case PedigreeBoxKind::Dog:
        return {base, text, text};
    case PedigreeBoxKind::CommonAncestor: {
        // A tint of the highlight under the usual text; where the palette leaves too little contrast
        // for that, the highlight itself with its own text, and failing that black or white.
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        PedigreeBoxColours colours{mixed(base, highlight, 0.35), text, highlight};
        if (contrastRatio(colours.fill, colours.text) < kReadableContrast) {
            colours.fill = highlight;
            colours.text = palette.color(QPalette::Active, QPalette::HighlightedText);
        }
        if (contrastRatio(colours.fill, colours.text) < kReadableContrast)
            colours.text = plainTextOn(colours.fill);
        if (contrastRatio(colours.border, base) < 1.5)
            colours.border = text;
        return colours;
    }
    case PedigreeBoxKind::Unlinked:
        // Greyed: part way from the text to the base, still readable.
        return {base, mixed(text, base, 0.35), mixed(text, base, 0.55)};
    }
    return {base, text, text};
}

PedigreeView::PedigreeView(QWidget *parent) : QWidget(parent)
{
    setObjectName("pedigreeView");
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

void PedigreeView::setPedigree(std::unique_ptr<PedigreeNode> tree, int generations, std::set<int> commonAncestors)
{
    m_tree = std::move(tree);
    m_generations = generations;
    m_common = std::move(commonAncestors);
    layoutColumns();
    m_currentGeneration = m_tree ? 0 : -1;
    m_currentIndex = m_tree ? 0 : -1;
    setMinimumSize(sizeHint());
    update();
}

void PedigreeView::clear()
{
    m_tree.reset();
    m_common.clear();
    m_columns.clear();
    m_currentGeneration = m_currentIndex = -1;
    update();
}

void PedigreeView::layoutColumns()
{
    m_columns.clear();
    if (!m_tree)
        return;
    m_columns.push_back({m_tree.get()});
    for (int g = 1; g <= m_generations; ++g) {
        std::vector<const PedigreeNode *> next;
        for (const PedigreeNode *node : m_columns.back()) {
            next.push_back(node ? node->sire.get() : nullptr);
            next.push_back(node ? node->dam.get() : nullptr);
        }
        m_columns.push_back(std::move(next));
    }
    // The generations past the last known ancestor take no room.
    while (m_columns.size() > 1
           && std::all_of(m_columns.back().begin(), m_columns.back().end(), [](const PedigreeNode *n) { return !n; }))
        m_columns.pop_back();
}

int PedigreeView::shownGenerations() const
{
    return m_columns.empty() ? m_generations : static_cast<int>(m_columns.size()) - 1;
}

const PedigreeNode *PedigreeView::nodeAt(int generation, int index) const
{
    if (generation < 0 || generation >= static_cast<int>(m_columns.size()))
        return nullptr;
    const auto &column = m_columns[static_cast<std::size_t>(generation)];
    if (index < 0 || index >= static_cast<int>(column.size()))
        return nullptr;
    return column[static_cast<std::size_t>(index)];
}

QSize PedigreeView::sizeHint() const
{
    const int shown = shownGenerations();
    const int slotCount = 1 << shown;
    return {(shown + 1) * (kColumnWidth + kColumnGap), slotCount * kSlotHeight + kGap};
}

QRect PedigreeView::boxRect(int g, int i) const
{
    if (!nodeAt(g, i))
        return {};
    const int shown = shownGenerations();
    const int slotCount = 1 << shown;
    const double slotHeight = double(height() - kGap) / slotCount;
    const int columnWidth =
        std::clamp((width() - kGap * 2) / (shown + 1) - kColumnGap, kColumnWidth, kMostColumnWidth);
    // The columns centred across the view when they cannot fill it.
    const int treeWidth = (shown + 1) * (columnWidth + kColumnGap) - kColumnGap;
    const int left = std::max(kGap, (width() - treeWidth) / 2);
    // Each box is as tall as the rows of its ancestors allow, at most two lines.
    const int span = slotCount >> g;
    const int boxHeight = std::min(kBoxHeight, int(span * slotHeight) - kGap);
    const double centre = kGap / 2.0 + (i * span + span / 2.0) * slotHeight;
    return QRect(left + g * (columnWidth + kColumnGap), int(centre - boxHeight / 2.0), columnWidth, boxHeight);
}

void PedigreeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (!m_tree)
        return;

    QFont nameFont = font();
    QFont smallFont = font();
    smallFont.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.85));
    const PedigreeBoxColours unlinkedColours = pedigreeBoxColours(palette(), PedigreeBoxKind::Unlinked);

    const int shown = shownGenerations();
    for (int g = 0; g <= shown; ++g) {
        const auto &column = m_columns[static_cast<std::size_t>(g)];
        for (int i = 0; i < static_cast<int>(column.size()); ++i) {
            const PedigreeNode *node = column[static_cast<std::size_t>(i)];
            if (!node)
                continue;
            const QRect box = boxRect(g, i);
            if (g < shown) {
                painter.setPen(QPen(palette().mid().color()));
                for (int p = 0; p < 2; ++p)
                    if (nodeAt(g + 1, 2 * i + p)) {
                        const QRect parent = boxRect(g + 1, 2 * i + p);
                        const int middle = box.right() + kColumnGap / 2;
                        painter.drawLine(box.right(), box.center().y(), middle, box.center().y());
                        painter.drawLine(middle, box.center().y(), middle, parent.center().y());
                        painter.drawLine(middle, parent.center().y(), parent.left(), parent.center().y());
                    }
            }
            const bool unlinked = node->dog == kNoDog;
            const bool common = !unlinked && m_common.count(node->dog);
            const PedigreeBoxColours colours =
                unlinked ? unlinkedColours
                         : pedigreeBoxColours(palette(), common ? PedigreeBoxKind::CommonAncestor : PedigreeBoxKind::Dog);
            painter.setBrush(colours.fill);
            QPen border(colours.border);
            if (unlinked)
                border.setStyle(Qt::DashLine);
            if (common)
                border.setWidth(2);
            painter.setPen(border);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            if (hasFocus() && g == m_currentGeneration && i == m_currentIndex) {
                QPen focus(palette().color(QPalette::Active, QPalette::Highlight), 2, Qt::DotLine);
                painter.setPen(focus);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box.adjusted(-2, -2, 1, 1));
            }
            painter.setPen(colours.text);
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

void PedigreeView::moveCurrent(int generation, int index)
{
    if (!nodeAt(generation, index))
        return;
    m_currentGeneration = generation;
    m_currentIndex = index;
    // Inside a scroll area the box the keyboard is on stays in sight.
    if (QWidget *viewport = parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(viewport->parentWidget())) {
            const QRect box = boxRect(generation, index);
            area->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + kGap, box.height() / 2 + kGap);
        }
    update();
}

void PedigreeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    for (int g = 0; g < static_cast<int>(m_columns.size()); ++g)
        for (int i = 0; i < static_cast<int>(m_columns[static_cast<std::size_t>(g)].size()); ++i)
            if (boxRect(g, i).contains(event->position().toPoint())) {
                moveCurrent(g, i);
                const int dog = nodeAt(g, i)->dog;
                if (dog != kNoDog)
                    emit dogChosen(dog);
                return;
            }
}

// Right goes to the sire (or the dam when there is no sire), Left back to the offspring, Up and
// Down to the next box of the same generation, Home to the dog itself; Enter or Space chooses.
void PedigreeView::keyPressEvent(QKeyEvent *event)
{
    const int g = m_currentGeneration;
    const int i = m_currentIndex;
    if (!m_tree || g < 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int columnSize = 1 << g;
    switch (event->key()) {
    case Qt::Key_Right:
        if (nodeAt(g + 1, 2 * i))
            moveCurrent(g + 1, 2 * i);
        else
            moveCurrent(g + 1, 2 * i + 1);
        break;
    case Qt::Key_Left:
        moveCurrent(g - 1, i / 2);
        break;
    case Qt::Key_Up:
        for (int up = i - 1; up >= 0; --up)
            if (nodeAt(g, up)) {
                moveCurrent(g, up);
                break;
            }
        break;
    case Qt::Key_Down:
        for (int down = i + 1; down < columnSize; ++down)
            if (nodeAt(g, down)) {
                moveCurrent(g, down);
                break;
            }
        break;
    case Qt::Key_Home:
        moveCurrent(0, 0);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (const PedigreeNode *node = nodeAt(g, i); node && node->dog != kNoDog)
            emit dogChosen(node->dog);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PedigreeView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void PedigreeView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

} // namespace velmaro
