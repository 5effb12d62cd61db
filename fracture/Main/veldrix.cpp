// The fracture program: its start-up, then the event loop, which never returns.
#include "Main/main_startup.h"

int
main(int count, char **vector)
{
  XtAppMainLoop(veldrix_startup(count, vector));
}
