// The record's editable boxes are made without QComboBox::setEditable (which is slow); they must
// look and behave exactly as a box made editable that way, with completion off.
#include "window/PageControls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace velmaro::testing {
namespace {

// The same box made the usual way, as the window once made it.
QComboBox *usualEntryComboBox(QWidget *parent, const QRect &place)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(12);
    box->setGeometry(place);
    return box;
}

TEST(EntryComboBox, IsTheBoxSetEditableWouldMake)
{
    QWidget window;
    const QRect place(10, 10, 225, 21);
    QComboBox *ours = addEntryComboBox(&window, "cboOurs", place);
    QComboBox *usual = usualEntryComboBox(&window, place);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ours->objectName(), "cboOurs");
    EXPECT_TRUE(ours->isEditable());
    EXPECT_EQ(ours->geometry(), usual->geometry());
    EXPECT_EQ(ours->focusPolicy(), usual->focusPolicy());
    EXPECT_EQ(ours->sizeHint(), usual->sizeHint());
    EXPECT_EQ(ours->minimumSizeHint(), usual->minimumSizeHint());
    EXPECT_EQ(ours->completer(), nullptr);
    EXPECT_EQ(ours->lineEdit()->completer(), nullptr);
    EXPECT_EQ(ours->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(ours->maxVisibleItems(), 12);
    EXPECT_EQ(ours->lineEdit()->hasFrame(), usual->lineEdit()->hasFrame());
    EXPECT_EQ(ours->lineEdit()->geometry(), usual->lineEdit()->geometry());
    EXPECT_EQ(ours->lineEdit()->contextMenuPolicy(), usual->lineEdit()->contextMenuPolicy());
    EXPECT_EQ(ours->lineEdit()->focusProxy(), usual->lineEdit()->focusProxy() ? ours : nullptr);
    EXPECT_EQ(ours->lineEdit()->palette(), usual->lineEdit()->palette());
    EXPECT_EQ(ours->testAttribute(Qt::WA_InputMethodEnabled), usual->testAttribute(Qt::WA_InputMethodEnabled));
    // The drop-down list, made when first asked for, is the one an editable box has.
    EXPECT_STREQ(ours->view()->itemDelegate()->metaObject()->className(),
                 usual->view()->itemDelegate()->metaObject()->className());
    EXPECT_EQ(ours->view()->verticalScrollBarPolicy(), usual->view()->verticalScrollBarPolicy());
    EXPECT_EQ(ours->view()->horizontalScrollBarPolicy(), usual->view()->horizontalScrollBarPolicy());
    EXPECT_EQ(ours->view()->textElideMode(), usual->view()->textElideMode());
}

TEST(EntryComboBox, KeysDoWhatTheyDoInTheUsualBox)
{
    // Each row: what is typed (then Enter), and a key after it.
    const struct {
        const char *what;
        QString typed;
        Qt::Key then;
    } kCases[] = {
        {"the start of an entry is not completed", "Be", Qt::Key_Enter},
        {"Enter adds nothing to the list", "Rex", Qt::Key_Return},
        {"Down moves to an entry", "", Qt::Key_Down},
        {"Down after typing", "Sam", Qt::Key_Down},
        {"Up from nothing", "", Qt::Key_Up},
    };
    for (const auto &c : kCases) {
        QWidget window;
        const QRect place(10, 10, 225, 21);
        QComboBox *boxes[] = {addEntryComboBox(&window, "cboOurs", place), usualEntryComboBox(&window, place)};
        window.show();
        for (QComboBox *box : boxes) {
            box->addItems({"Bella", "Benny", "Max"});
            box->setCurrentIndex(-1);
            box->setEditText(QString());
            box->setFocus();
            QTest::keyClicks(box->lineEdit(), c.typed);
            QTest::keyClick(box->lineEdit(), c.then);
        }
        EXPECT_EQ(boxes[0]->currentText(), boxes[1]->currentText()) << c.what;
        EXPECT_EQ(boxes[0]->count(), boxes[1]->count()) << c.what;
        EXPECT_EQ(boxes[0]->currentIndex(), boxes[1]->currentIndex()) << c.what;
    }
}

TEST(EntryComboBox, ItsListOpensWithTheMouseAndAnEntryIsChosenByClick)
{
    for (const bool usual : {false, true}) {
        QWidget window;
        window.resize(400, 300);
        const QRect place(10, 10, 225, 21);
        QComboBox *box = usual ? usualEntryComboBox(&window, place) : addEntryComboBox(&window, "cboOurs", place);
        box->addItems({"Bella", "Benny", "Max"});
        box->setCurrentIndex(-1);
        box->setEditText("typed");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The arrow at the right end of the box opens the list.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); })) << usual;
        // A release straight after the list opened is taken as the end of the click that opened it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
        QTest::mouseMove(list->viewport(), second);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        EXPECT_EQ(box->currentText(), "Benny") << usual;
        EXPECT_FALSE(list->isVisible()) << usual;
    }
}

} // namespace
} // namespace velmaro::testing
