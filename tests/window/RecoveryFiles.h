// The recovery files of a test's program folder, and the wait for the one that follows typing.
#pragma once

#include "window/Recovery.h"
#include "window/TfrmMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

namespace velmaro::testing {

inline QStringList recoveryFilesIn(const QString &dataFolder)
{
    return QDir(dataFolder).entryList({"velmaro-*.recovery"}, QDir::Files, QDir::Name);
}

// Waits as the user would for the write that follows typing: true once a recovery file is there
// and no write is pending.
inline bool waitForRecoveryFileIn(const QString &dataFolder, const TfrmMain &window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000) {
        if (!recoveryFilesIn(dataFolder).isEmpty() && !window.recovery()->pending())
            return true;
        QTest::qWait(20);
    }
    return false;
}

} // namespace velmaro::testing
