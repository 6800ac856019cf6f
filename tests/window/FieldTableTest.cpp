// The Main page is made from the record's field table: every value has its labelled box at the
// place the table gives, and a value typed into a box is the value the table names. (The Tab order
// of the boxes is KeyboardTest's.)
#include "MainWindowFixture.h"

#include "record/RecordFields.h"

namespace velmaro::testing {
namespace {

class FieldTableTest : public MainWindowFixture {};

TEST_F(FieldTableTest, EveryValueHasItsLabelledBoxAtItsPlace)
{
    start();
    for (const RecordTextField &field : kRecordTextFields) {
        auto *box = find<QComboBox>(field.controlName);
        auto *label = find<QLabel>(field.labelName);
        ASSERT_TRUE(box && label) << field.element;
        EXPECT_EQ(box->geometry(), QRect(field.place.left, field.place.top, field.place.width, kFieldHeight))
            << field.element;
        EXPECT_EQ(label->pos(), QPoint(field.place.left, field.place.top - kFieldLabelAbove)) << field.element;
        EXPECT_EQ(label->buddy(), box) << field.element;
        EXPECT_EQ(label->text(), field.label) << field.element;
        EXPECT_EQ(box->isEditable(), field.control != FieldControl::SexChoice) << field.element;
    }
}

TEST_F(FieldTableTest, TypingInEachBoxSetsTheValueTheTableNames)
{
    start();
    DogRecord expected;
    for (const RecordTextField &field : kRecordTextFields) {
        if (field.control == FieldControl::SexChoice)
            continue;
        const QString value = QString(field.element) + " value";
        type(field.controlName, value);
        expected.*field.member = value.toStdString();
    }
    EXPECT_EQ(window->recordFromControls(), expected);
}

} // namespace
} // namespace velmaro::testing
