// The program's version as the build stamps it ("4.0.0.211") and the title made from it.
#pragma once

#include "platform/BuildInfo.h"

#include <QString>

namespace velmaro {

inline QString programFileVersion()
{
    return QString::fromLatin1(kProgramVersion);
}

// "Velmaro v" and the first three characters of the file version: "Velmaro v4.0".
inline QString applicationTitle(const QString &fileVersion)
{
    if (fileVersion.isEmpty())
        return QStringLiteral("Velmaro");
    return QStringLiteral("Velmaro v") + fileVersion.left(3);
}

} // namespace velmaro
