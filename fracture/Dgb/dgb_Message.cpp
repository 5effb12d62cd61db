// The message dialog, on the message boxes of the widget set.
#include "Dgb/dgb_Message.h"

#include "Xtk/message.h"
#include "Xtk/xtk_host.h"

int
DgbBlockingMessage(const char *const *lines, const char *const *labels)
{
  if (!toplevel)
    return 0;
  if (labels)
    return VyxBlockingMessage(lines, labels, toplevel);
  return VyxBlockingAcknowledge(lines, toplevel);
}
