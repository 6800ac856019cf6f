// A pedigree drawn as a tree of boxes: the dog on the left, then per generation its sires and dams
// (the sire above the dam). Parents known only by name are greyed; common ancestors are marked.
#pragma once

#include "kennel/Pedigree.h"

#include <QWidget>
#include <memory>
#include <set>

namespace velmaro {

class PedigreeView : public QWidget {
    Q_OBJECT
public:
    explicit PedigreeView(QWidget *parent = nullptr);
    void setPedigree(std::unique_ptr<PedigreeNode> tree, int generations, std::set<int> commonAncestors);
    void clear();
    const PedigreeNode *tree() const { return m_tree.get(); }
    int generations() const { return m_generations; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<PedigreeNode> m_tree;
    int m_generations = kDefaultPedigreeGenerations;
    std::set<int> m_common;
};

} // namespace velmaro
