// A whole main window started on a temporary program folder at a fixed time, with scripted
// dialogs and a shell that only records what it was asked to open.
#pragma once

#include "controls/ReportList.h"
#include "window/ListRows.h"
#include "window/ScriptedDialogs.h"
#include "window/TfrmMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace velmaro::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    ScriptedDialogs dialogs;
    QDateTime clock{QDate(2024, 3, 5), QTime(10, 15, 42)};
    QStringList shellOpened;
    bool shellSucceeds = true;
    std::unique_ptr<TfrmMain> window;

    QString folder() const { return temporary.path() + "/"; }
    QString path(const QString &name) const { return folder() + name; }

    // Creates the window (start-up runs) and shows it; the record is put in place just after the
    // show, as the event loop does it.
    void start(const QStringList &arguments = {})
    {
        create(arguments);
        window->show();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    }

    // The pages not on screen at first are made at once, as the first frame would make them:
    // tests reach every page's controls by name from the start.
    void create(const QStringList &arguments = {})
    {
        window = std::make_unique<TfrmMain>(folder(), arguments, [this] { return clock; }, dialogs);
        window->ensurePages();
        window->setShellOpener([this](const QString &target) {
            shellOpened.append(target);
            return shellSucceeds;
        });
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    template <typename T>
    T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }

    QAction *action(const char *name) const { return find<QAction>(name); }
    QComboBox *combo(const char *name) const { return find<QComboBox>(name); }
    ReportList *list(const char *name) const { return find<ReportList>(name); }
    QString panel(int index) const { return window->statusPanelText(index); }

    // Typing as the user does, one key at a time.
    void type(const char *name, const QString &text) const
    {
        QWidget *widget = window->findChild<QWidget *>(name);
        ASSERT_NE(widget, nullptr) << name;
        if (auto *box = qobject_cast<QComboBox *>(widget))
            widget = box->lineEdit();
        QTest::keyClicks(widget, text);
    }

    // A shortcut as the user presses it: the window is made the active one first.
    void pressShortcut(QWidget *target, const QKeySequence &keys) const
    {
        target->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(target->window()));
        QTest::keySequence(target, keys);
    }

    // Sets an entry box's text directly (line edit or combo box).
    void setBox(const char *name, const QString &text) const
    {
        QWidget *widget = window->findChild<QWidget *>(name);
        ASSERT_NE(widget, nullptr) << name;
        if (auto *box = qobject_cast<QComboBox *>(widget))
            box->setEditText(text);
        else
            qobject_cast<QLineEdit *>(widget)->setText(text);
    }

    QStringList rowTexts(const char *listName, int row) const
    {
        QStringList texts;
        const ReportList *view = list(listName);
        for (int column = 0; row < rowCount(view) && column < 5; ++column)
            texts << cellText(view, row, column);
        return texts;
    }

    QStringList comboItems(const char *name) const
    {
        QStringList items;
        QComboBox *box = combo(name);
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }

    void selectRows(const char *listName, std::initializer_list<int> rows) const
    {
        ReportList *view = list(listName);
        view->clearSelection();
        for (int row : rows)
            selectRow(view, row);
    }

    // A double click on a row, as the window system delivers it: press, release, double click, release.
    void doubleClickList(const char *listName, int row) const
    {
        ReportList *view = list(listName);
        view->scrollTo(view->model()->index(row, 0));
        const QPointF at = rowRect(view, row).center();
        const QPointF global = view->viewport()->mapToGlobal(at);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const bool released = type == QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, global, Qt::LeftButton, released ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &event);
        }
    }

    // A record file with the given body inside the root, in the program's own layout.
    static QByteArray recordFile(const QByteArray &general, const QByteArray &rest = {})
    {
        return "<?xml version=\"1.0\" ?>\r\n<VelmaroFile>\r\n<FileFormatVersion>1</FileFormatVersion>\r\n" + general +
               rest + "</VelmaroFile>\r\n";
    }
};

// A pick-list file of single names.
inline QByteArray pickListFile(const char *root, const char *row, const QStringList &names)
{
    QByteArray text = QByteArray("<?xml version=\"1.0\" ?>\r\n<") + root + ">\r\n";
    for (const QString &name : names)
        text += QByteArray("<") + row + "><Name>" + name.toUtf8() + "</Name></" + row + ">\r\n";
    return text + "</" + root + ">\r\n";
}

} // namespace velmaro::testing
