// The solid modeler: start-up, then the event loop, which only "end" leaves.
#include "Main/zar_startup.h"

int
main(int argc, char **argv)
{
  XtAppMainLoop(zar_startup(argc, argv));
  return 0;
}
