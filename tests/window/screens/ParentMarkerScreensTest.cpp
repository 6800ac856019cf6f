// The Main page's parent markers on a 1024x768 screen (the offscreen platform makes it from
// tests/data/offscreen-screens.json): a marker naming a long closest dog shows its whole text in its
// place, on the screen, and covers no other control of the page.
#include "../MainWindowFixture.h"

#include "record/RecordFile.h"
#include "window/ParentPicker.h"

#include <QDir>
#include <QScreen>

namespace velmaro::testing {
namespace {

class ParentMarkerScreensTest : public MainWindowFixture {
protected:
    QString dogs() const { return folder() + "dogs"; }

    void writeDog(const std::string &name, const std::string &sex, const std::string &registration) const
    {
        DogRecord dog;
        dog.Name = name;
        dog.Gender = sex;
        dog.Registration = registration;
        ASSERT_TRUE(saveRecordFile((dogs() + "/" + QString::fromStdString(registration) + ".dg4").toStdString(), dog).ok());
    }

    QScreen *screenNamed(const QString &name) const
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        ADD_FAILURE() << "no screen " << name.toStdString() << ": the screens come from offscreen-screens.json";
        return QGuiApplication::primaryScreen();
    }

    void typeAfresh(const char *boxName, const QString &text) const
    {
        QLineEdit *edit = combo(boxName)->lineEdit();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
};

TEST_F(ParentMarkerScreensTest, MarkersShowTheirWholeTextOnA1024x768ScreenAndCoverNoControl)
{
    QDir().mkpath(dogs());
    writeDog("Willowbrook Daisy of the Northern Hills", "F", "HP-420118");
    writeDog("Kestrel Hill Maximilian the Second", "M", "HP-398870");
    QScreen *small = screenNamed("Small");
    ASSERT_EQ(small->geometry().size(), QSize(1024, 768));
    create();
    window->setScreen(small);
    window->move(small->availableGeometry().topLeft() + QPoint(20, 20));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    setBox("txtPrefInitialOpenSaveDialogPath", dogs());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const ParentPicker *picker = window->parentPicker();
            return picker && !picker->reading() && picker->folder() == dogs() && picker->kennel().size() == 2;
        },
        10000));

    // A name and a registration each a letter off, in both parents' boxes.
    typeAfresh("cboDamRegistration", "HP-42011");
    typeAfresh("cboDamName", "Willowbrook Daisy of the Northern Hils");
    typeAfresh("cboSireRegistration", "HP-39887");
    typeAfresh("cboSireName", "Kestrel Hill Maximillian the Second");
    const struct {
        const char *marker;
        const char *text;
    } kMarkers[] = {
        {"lblDamNotInKennel", "not in the kennel (closest: Willowbrook Daisy of the Northern Hills, HP-420118)"},
        {"lblSireNotInKennel", "not in the kennel (closest: Kestrel Hill Maximilian the Second, HP-398870)"},
    };
    for (const auto &m : kMarkers) {
        auto *marker = find<QLabel>(m.marker);
        ASSERT_TRUE(marker->isVisible()) << m.marker;
        // The whole text is shown, not cut short: wrapped, it fits the marker's place.
        EXPECT_EQ(marker->text(), m.text) << m.marker;
        EXPECT_EQ(marker->toolTip(), m.text) << m.marker;
        EXPECT_TRUE(marker->wordWrap()) << m.marker;
        const QRect room = marker->contentsRect();
        const QRect needed = marker->fontMetrics().boundingRect(room, Qt::TextWordWrap | marker->alignment(), marker->text());
        EXPECT_TRUE(room.contains(needed)) << m.marker << " needs " << needed.width() << "x" << needed.height() << ", has "
                                           << room.width() << "x" << room.height();
        // On the screen, inside the page.
        const QRect onScreen(marker->mapToGlobal(QPoint(0, 0)), marker->size());
        EXPECT_TRUE(small->availableGeometry().contains(onScreen)) << m.marker;
        EXPECT_TRUE(marker->parentWidget()->rect().contains(marker->geometry())) << m.marker;
        // No label, box or button of the page under it (the other marker included).
        for (QObject *child : marker->parentWidget()->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control || control == marker || control->isWindow() || !control->isVisible())
                continue;
            EXPECT_FALSE(control->geometry().intersects(marker->geometry()))
                << m.marker << " covers " << control->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace velmaro::testing
