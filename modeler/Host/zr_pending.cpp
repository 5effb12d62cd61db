// The menu commands whose work has not landed yet: each says "not built yet: <command>"
// through the message hook and changes nothing, so that the menus and their availability are
// whole from the start.
#include "Men/zr_men.h"

#include <string>

#include "Uik/uik_global.h"

namespace {

[[maybe_unused]] int
not_built(const char *name)
{
  const std::string text = std::string("not built yet: ") + name;
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, text.c_str());
  return 0;
}

} // namespace

#define ZR_PENDING_DIRECT(name)                                                                    \
  int name(void)                                                                                   \
  {                                                                                                \
    return not_built(#name);                                                                       \
  }
#define ZR_PENDING_DYNAMIC(name)                                                                   \
  int name(int)                                                                                    \
  {                                                                                                \
    return not_built(#name);                                                                       \
  }
ZR_MEN_PENDING_DIRECT_COMMANDS(ZR_PENDING_DIRECT)
ZR_MEN_PENDING_DYNAMIC_COMMANDS(ZR_PENDING_DYNAMIC)
