// The modeler's face maker: the shared body (red_mkface.cpp) with the region test only on
// the last face of a closed set.

#include "Red/red_config.h"
#include "Red/red_euler.h"
#include "Red/red_int.h"
#include "Red/red_shell.h"

int
red_m_f(int n,
        Edge **e_list,
        Face **f_list,
        Orient *f_orients,
        Orient *e_orients,
        Orient newf_orient,
        Face **newf,
        Loop **newl,
        Region **newr,
        Shell **news,
        int last)
{
  RedNewFace nf{};
  if (!red_mf_build(n, e_list, f_list, f_orients, e_orients, newf_orient, &nf))
    return 0;
  const bool encloses = last != 0 && red_i_enclose(nf.f, nf.s) != 0;
  red_mf_settle(nf, encloses, newr, news);
  if (newf)
    *newf = nf.f;
  if (newl)
    *newl = nf.l;
  return 1;
}
