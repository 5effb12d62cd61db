// A program that shows menus and also links the headless message hooks: it must not link.
#include "Ugn/ugn_hooks.h"

int
main()
{
  void *data = nullptr;
  MenuRealize(nullptr, nullptr, &data, nullptr, nullptr, 0, nullptr, 1);
  MenuDestroy(&data);
  return 0;
}
