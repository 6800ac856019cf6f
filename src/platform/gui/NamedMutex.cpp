#include "platform/gui/NamedMutex.h"

namespace velmaro {

NamedMutex::NamedMutex(const QString &name) : m_memory(name)
{
    // Created by the first copy, opened by the others; which one happened does not matter.
    if (!m_memory.create(1))
        m_memory.attach();
}

} // namespace velmaro
