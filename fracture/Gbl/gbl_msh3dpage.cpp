// The volume meshing page: its hooks, and the highlights of the unmeshed regions and of the
// faces whose surface mesh holds elements other than triangles, each with its Finish button.
#include "Gsw/gsw_tdg.h"

#include "Gbl/gbl_msh3dpage.h"
#include "Gbl/gbl_sdvpage.h"

#include <vector>

#include "Dgb/dgb_Message.h"
#include "Gbl/gbl_fem_int.h"
#include "Gbl/gbl_int.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Hilight.h"
#include "Red/red_chk.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_parent.h"
#include "Ugn/ugn_choosers.h"
#include "Uik/uik_global.h"
#include "Utl/utl_echo.h"

using gbl_fem_detail::arg;
using gbl_fem_detail::level_faces;
using gbl_fem_detail::level_regions;
using gbl_fem_detail::num;

namespace {

// Keeps two independent highlights, each a file-level record of a retained segment and a Finish
// handle. A highlight command first removes its own earlier record, opens a segment, walks the
// model while counting, draws, and then either arms Finish or removes the empty segment again.
// Finish, the tear-down and a repeated command all end in remove, which therefore has to cope with
// a record that is already empty. The segments depend on ctx; the counts do not.
constexpr DspObj kMshObject = 4;

/// One highlight: its retained segment and its Finish button.
struct Highlight {
  TdgSegment segment;
  void *finish_data;
};
Highlight regions = {nullptr, nullptr};
Highlight nontri = {nullptr, nullptr};

bool
model_loaded()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 1;
}

void
page_settings()
{
  gbl_vldrcurr(SET_HCHY_LEVEL, SDM, 0);
  gbl_vldrcurr(SET_SURFTYPE, SDM, 0);
  gbl_vldrcurr(SET_ACTIVE_PAGE, kGblMshVolPage, 0);
}

// Turns the segment off before freeing it, and without ctx just forgets the handle. Both fields
// end null, so a second call does nothing.
void
remove(Highlight &h)
{
  if (h.segment) {
    if (ctx) {
      TdgOffSegment(ctx, h.segment);
      TdgFreeSegment(ctx, h.segment);
    }
    h.segment = nullptr;
  }
  if (h.finish_data)
    CancelFinish(&h.finish_data);
  h.finish_data = nullptr;
}

TdgSegment
open_segment()
{
  return ctx ? TdgOpenSegment(ctx, nullptr) : nullptr;
}

// A null segment, as open_segment gives without ctx, leaves the record untouched.
void
show_segment(Highlight &h, TdgSegment seg)
{
  if (!seg)
    return;
  TdgCloseSegment(ctx);
  TdgOnSegment(ctx, seg);
  h.segment = seg;
}

// Reads the type through a_ptr, so the caller must have ruled out a null a_ptr first.
bool
is_triangle(Face *f)
{
  const long type = num(sas_msh_face(GET_M_F_TYPE, arg(f->a_ptr), 0, 0, 0));
  return type == 2 || type == 4 || type == 6;
}

} // namespace

void
gbl_bldup_msh3dpage(void)
{
  if (!model_loaded())
    return;
  gsw_UpdateDisplayableObject(kMshObject);
  page_settings();
}

int
gbl_trdwn_msh3dpage(void)
{
  OffHilighting(nullptr);
  OffHilighting_nontri(nullptr);
  return 1;
}

int
gbl_avail_msh3dpage(void)
{
  return gbl_mesh_pages_avail();
}

void
gbl_bldup_msh3dcmd(void)
{
  gsw_UpdateDisplayableObject(kMshObject);
  // With the page already current the levels are not set again; the display update above runs
  // either way.
  if (gbl_vldrcurr(GET_ACTIVE_PAGE, 0, 0) != kGblMshVolPage)
    page_settings();
}

void
OffHilighting(void *)
{
  remove(regions);
}

void
OffHilighting_nontri(void *)
{
  remove(nontri);
}

int
gbl_msh_hilite_unRegions(void)
{
  remove(regions);
  TdgSegment seg = open_segment();
  std::vector<Region *> unmeshed;
  unmeshed.reserve(10);
  int total = 0;
  {
    GblKeepLevel keep;
    red_setmodel(SDV_MODEL);
    const std::vector<Region *> all = level_regions();
    // The first region is the outer one; crack regions hold no volume.
    for (size_t i = 1; i < all.size(); ++i) {
      Region *r = all[i];
      if (red_chk_reg_is_crk(r))
        continue;
      // Counted after the outer and crack regions are dropped: an outer region, one crack region
      // and three others, one of them without a mesh, echo "1 of 3".
      ++total;
      // A region without a_ptr cannot be asked for its mesh flag and counts as unmeshed.
      if (!r->a_ptr || !sas_sdv_region(TST_MESH_FLAG, arg(r->a_ptr), 0, 0, 0))
        unmeshed.push_back(r);
    }
  }
  if (uikglobal.gbl_message)
    uikglobal.gbl_message(Info, "Unmeshed regions hilighted");
  utl_echo_printf("%d of %d regions unmeshed\n", int(unmeshed.size()), total);
  for (Region *r : unmeshed) {
    GblKeepLevel keep;
    gsw_hilite_region(SDV, r);
  }
  // Stored even when nothing was highlighted, because remove below needs the handle to free the
  // empty segment.
  show_segment(regions, seg);
  if (!unmeshed.empty()) {
    SetupFinish(OffHilighting, nullptr, &regions.finish_data);
  } else {
    // Said in a box the user acknowledges: the message area alone is easily missed.
    const char *const lines[] = {"All regions are meshed!", nullptr};
    DgbBlockingMessage(lines, nullptr);
    remove(regions);
  }
  return int(unmeshed.size());
}

int
gbl_msh3d_nontri_faces(void)
{
  remove(nontri);
  TdgSegment seg = open_segment();
  int count = 0;
  {
    GblKeepLevel keep;
    red_setmodel(MSH_MODEL);
    for (Face *f : level_faces()) {
      if (!f->a_ptr || is_triangle(f))
        continue;
      ++count;
      sasTopEntity p{};
      // MODEL stands for "no parent face" should the lookup leave p as it is.
      p.type = MODEL;
      sas_GetMshFaceParentEntity(f, GEO, &p);
      // With a geometry face as parent, both it and the mesh face are highlighted; otherwise the
      // mesh face alone.
      if (p.type == FACE && p.top.f) {
        gsw_hilite_face(p.top.f);
        gsw_hilite_msh_face(f);
      } else {
        gsw_hilite_face(f);
      }
    }
  }
  show_segment(nontri, seg);
  if (count > 0)
    SetupFinish(OffHilighting_nontri, nullptr, &nontri.finish_data);
  else
    remove(nontri);
  return count;
}
