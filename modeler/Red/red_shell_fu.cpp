// The modeler's face-use flood and enclosure test of a new face, without a trace; the bodies
// are shared with the fracture program (red_shell_flood.cpp).

#include "Red/red_config.h"
#include "Red/red_int.h"

void
red_traverse_fu_shell(Faceuse *fu, Shell *s, int mark_flag)
{
  red_fu_flood(fu, s, mark_flag, nullptr);
}

int
red_i_enclose(Face *newf, Shell *s)
{
  return red_fu_enclose(newf, s, nullptr);
}
