#pragma once

#include <thread>

namespace velmaro {

// Reads the system's font configuration and font caches on a thread of its own, started before the
// application object, so that work overlaps connecting to the display and building the window
// instead of coming after it. The font database, when first asked, finds the configuration loaded.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Waits until the configuration is loaded; called before the first font is looked up, so the
    // two threads never load it twice.
    void wait();

private:
    std::thread m_thread;
};

} // namespace velmaro
