// A named marker held while the program runs. Other copies of the program may run beside it: the
// marker is only held, never asked about.
#pragma once

#include <QSharedMemory>
#include <QString>

namespace velmaro {

class NamedMutex {
public:
    explicit NamedMutex(const QString &name);
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

private:
    QSharedMemory m_memory;
};

inline constexpr const char *kProgramMutexName = "Velmaro4";

} // namespace velmaro
