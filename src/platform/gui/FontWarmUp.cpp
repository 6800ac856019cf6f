#include "platform/gui/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace velmaro {

FontWarmUp::FontWarmUp()
    : m_thread([] {
          // Loading the configuration also maps the font caches; listing the families once reads
          // them, as the font database will when it fills itself.
          if (FcInit() != FcTrue)
              return;
          FcPattern *pattern = FcPatternCreate();
          FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, static_cast<char *>(nullptr));
          if (pattern && objects) {
              if (FcFontSet *fonts = FcFontList(nullptr, pattern, objects))
                  FcFontSetDestroy(fonts);
          }
          if (objects)
              FcObjectSetDestroy(objects);
          if (pattern)
              FcPatternDestroy(pattern);
      })
{
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace velmaro
