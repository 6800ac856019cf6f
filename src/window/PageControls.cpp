// The pieces every page of the main window is built from.
#include "window/PageControls.h"

#include "controls/TBitBtnNew.h"
#include "settings/VclColor.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace velmaro {

namespace {

constexpr int kAnyLength = std::numeric_limits<int>::max();
constexpr const char *kStandInCompleterName = "velmaroStandInCompleter";

// The completer a new box's line edit holds only while the box takes it (and drops it again):
// one for all the boxes made on the same widget, as making one costs about as much as the box.
QCompleter *standInCompleter(QWidget *parent)
{
    auto *completer = parent->findChild<QCompleter *>(kStandInCompleterName, Qt::FindDirectChildrenOnly);
    if (!completer) {
        completer = new QCompleter(parent);
        completer->setObjectName(kStandInCompleterName);
    }
    return completer;
}

} // namespace

QFont headingFont(int points)
{
    QFont font("Tahoma", points);
    font.setBold(true);
    return font;
}

QWidget *addPagePanel(QWidget *page, const char *name)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(name);
    panel->setGeometry(3, 4, kPagePanelWidth, kPagePanelHeight);
    return panel;
}

QLabel *addHeading(QWidget *parent, const char *name, const QString &text, int left, int top, int width)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(headingFont());
    label->move(left, top);
    label->adjustSize();
    if (width > 0)
        label->resize(width, 19);
    return label;
}

QLabel *addLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

TBitBtnNew *addButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new TBitBtnNew(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setOnMouseColor(kClHighlight);
    return button;
}

QComboBox *addEntryComboBox(QWidget *parent, const char *name, const QRect &place)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    // The box is made editable by handing it its line edit rather than through setEditable: that
    // would also build the drop-down list's popup at once and a completer over the list (about a
    // millisecond a box, most of the window's start), where the popup is made when first opened,
    // the same as it would have been, and the completer is never wanted. A line edit that already
    // has a completer gets none from the box.
    auto *edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    edit->setCompleter(standInCompleter(parent));
    box->setLineEdit(edit);
    // No completion, and Enter adds nothing to the list.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    edit->setMaxLength(kAnyLength);
    return box;
}

QLineEdit *addEntryLineEdit(QWidget *parent, const char *name, const QRect &place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kAnyLength);
    box->setGeometry(place);
    return box;
}

} // namespace velmaro
