// The pieces every page of the main window is built from: the panel that fills a page, headings,
// labels, the program's buttons and the editable combo boxes of the record, each made the one way
// the window has always made them.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace velmaro {

class TBitBtnNew;

constexpr int kPagePanelWidth = 742;
constexpr int kPagePanelHeight = 350;

QFont headingFont(int points = 12);
QWidget *addPagePanel(QWidget *page, const char *name);
// A heading as wide as its text, or as width when one is given.
QLabel *addHeading(QWidget *parent, const char *name, const QString &text, int left, int top, int width = -1);
QLabel *addLabel(QWidget *parent, const char *name, const QString &text, int left, int top);
TBitBtnNew *addButton(QWidget *parent, const char *name, const QString &caption, const QRect &place);
// An editable combo box whose typed text is the value, exactly as typed.
QComboBox *addEntryComboBox(QWidget *parent, const char *name, const QRect &place);
// A line edit for one of the record's values. Like the combo boxes it takes a value of any length:
// a line edit's own limit of 32,767 characters would cut a long value from a file as it is shown,
// and the next save would write it cut.
QLineEdit *addEntryLineEdit(QWidget *parent, const char *name, const QRect &place);

} // namespace velmaro
