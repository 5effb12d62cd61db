// The modal file boxes of a host without a user interface choose the name the prompts were
// given (fr_host_prompts), or cancel without one.
#include "Host/host_dialogs.h"

#include <cstdio>

namespace {
char chosen[256];
}

char *
BlockingFileBox(const char *)
{
  const char *name = host_prompt_current();
  if (!name)
    return nullptr;
  std::snprintf(chosen, sizeof chosen, "%s", name);
  return chosen;
}

char *
BlockingFileBoxOutput(const char *, const char *)
{
  return BlockingFileBox(nullptr);
}
