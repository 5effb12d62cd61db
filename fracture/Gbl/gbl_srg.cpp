// Subregion-level edge services: add, split, merge back and remove a subregion edge.

#include "Gbl/gbl_srg.h"

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Red/red_addmanif.h"
#include "Red/red_adj.h"
#include "Red/red_delmanif.h"
#include "Red/red_split.h"

#include <cmath>

namespace {

constexpr DspObj kSrgObject = 2;

bool
inside_edge(const EdgPnt *p)
{
  // The ends are excluded: 0.5 passes, while 0 and 1 fall on the edge's end points, where there is
  // nothing to split.
  return p && p->edge && std::isfinite(p->ratio) && p->ratio > 0.0f && p->ratio < 1.0f;
}

} // namespace

int
gbl_srg_state_update(void)
{
  GblKeepLevel keep;
  const int closed = gbl_chk_homogfaces(SRG) ? 1 : 0;
  // The flag follows the check in both directions, so an edit that closes the faces makes the
  // commands of gbl_avail_simpage available again.
  gbl_vldrcurr(closed ? CLR_SRG_DNGEDGES : SET_SRG_DNGEDGES, 0, 0);
  return closed;
}

int
GblAddSe(Map_pnt *coords, Edge **srg_edge, Face **srg_face)
{
  if (!coords || !coords[0].face || !coords[1].face)
    return 0;
  int ok = 0;
  {
    // The inner block destroys keep before the display is rebuilt, so the rebuild and the state
    // update run outside its scope. GblDelSe follows the same order.
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    ok = red_a_se(coords, srg_edge, srg_face);
  }
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSrgObject);
  gbl_srg_state_update();
  return 1;
}

int
GblSptSe(EdgPnt *edge_pt)
{
  if (!inside_edge(edge_pt)) {
    gbl_info("The split point is not inside the edge.");
    return 0;
  }
  GblKeepLevel keep;
  red_setmodel(SRG_MODEL);
  return red_spt_se(edge_pt) == 1 ? 1 : 0;
}

int
GblDelSe(Edge *edge)
{
  if (!edge)
    return 0;
  int ok = 0;
  {
    GblKeepLevel keep;
    red_setmodel(SRG_MODEL);
    ok = red_d_se(edge);
  }
  if (ok != 1)
    return 0;
  gsw_BuildDisplayableObject(kSrgObject);
  gbl_srg_state_update();
  return 1;
}

int
GblUnsptSe(EdgPnt *edge_pt)
{
  if (!edge_pt || !edge_pt->edge)
    return 0;
  GblKeepLevel keep;
  red_setmodel(SRG_MODEL);
  // Only the edge is used, so the ratio of the point is neither checked nor needed to merge.
  return red_sqz_se(edge_pt->edge) == 1 ? 1 : 0;
}
