// A pedigree drawn as a tree of boxes: the dog on the left, then per generation its sires and dams
// (the sire above the dam). Parents known only by name are greyed; common ancestors are marked. A
// box of a dog of the kennel is chosen with a click, or with the arrow keys and Enter.
#pragma once

#include "kennel/Pedigree.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <set>
#include <vector>

namespace velmaro {

// The colours of a box, taken from the palette so that a dark desktop keeps them readable.
struct PedigreeBoxColours {
    QColor fill;
    QColor text;
    QColor border;
};
enum class PedigreeBoxKind { Dog, CommonAncestor, Unlinked };
PedigreeBoxColours pedigreeBoxColours(const QPalette &palette, PedigreeBoxKind kind);

class PedigreeView : public QWidget {
    Q_OBJECT
public:
    explicit PedigreeView(QWidget *parent = nullptr);
    void setPedigree(std::unique_ptr<PedigreeNode> tree, int generations, std::set<int> commonAncestors);
    void clear();
    const PedigreeNode *tree() const { return m_tree.get(); }
    int generations() const { return m_generations; }
    // The generations that take room: up to the last one with a known ancestor.
    int shownGenerations() const;
    QSize sizeHint() const override;

    // Where the box of the ancestor at this place is drawn: generation g (0 the dog), i-th from the
    // top; an empty rectangle when there is no box there.
    QRect boxRect(int generation, int index) const;
    // The box the keyboard is on, as (generation, index); (-1, -1) when none.
    std::pair<int, int> currentBox() const { return {m_currentGeneration, m_currentIndex}; }

signals:
    // A box of a dog of the kennel was clicked, or Enter pressed on it.
    void dogChosen(int dog);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const PedigreeNode *nodeAt(int generation, int index) const;
    void layoutColumns();
    void moveCurrent(int generation, int index);

    std::unique_ptr<PedigreeNode> m_tree;
    int m_generations = kDefaultPedigreeGenerations;
    std::set<int> m_common;
    // The boxes column by column: 2^g places in generation g, nullptr where there is no box.
    std::vector<std::vector<const PedigreeNode *>> m_columns;
    int m_currentGeneration = -1;
    int m_currentIndex = -1;
};

} // namespace velmaro
