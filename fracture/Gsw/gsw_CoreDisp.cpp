// The core views of the five model levels.
#include "Gsw/gsw_tdg.h"

#include "Gsw/gsw_CoreDisp.h"

#include "Gbl/gbl_chk.h"
#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_GenDisp.h"
#include "Gsw/gsw_Primtvs.h"
#include "Gsw/gsw_host.h"
#include "Gsw/gsw_int.h"
#include "Sas/sas_defs.h"
#include "Sas/sas_fraccode.h"
#include "Utl/utl_echo.h"
#include "Xtk/xtk_host.h"

namespace {

constexpr int kLevels = 5;
constexpr int kCoreSegs = 3 * kLevels;

// State shared by the functions below. coreSegList holds three segments per level in the order
// vertex, edge, face, while the three flag arrays are indexed by level and say what a level's view
// should show, whether or not its segment has been built.
struct CoreViews {
  gswSegData coreSegList[kCoreSegs];
  Hchy_level curModel;
  int vertsOn[kLevels], edgesOn[kLevels], facesOn[kLevels];
};

CoreViews C = {};

gswHchyModelIndex
GetHchyModelIndex(Hchy_level level)
{
  return level >= SDM && level <= MSH ? int(level) : 0;
}

gswSegIndex
GetCoreSegmentIndex(gswHchyModelIndex h, gswTopType k)
{
  // The index is 3 x level + kind: the faces (2) of level 3 are at 3 x 3 + 2 = 11, and the faces
  // of level 4 end the list at 14.
  return k >= gswVERTEX && k <= gswFACE ? 3 * h + int(k) : 0;
}

int *
flags_of(gswTopType k)
{
  return k == gswVERTEX ? C.vertsOn : k == gswEDGE ? C.edgesOn : C.facesOn;
}

bool
empty_database()
{
  return gbl_vldrcurr(TST_EMPTY_DATABASE, 0, 0) != 0;
}

void
BuildCoreView(Hchy_level level, gswTopType kind)
{
  if (batch_run || !ctx)
    return;
  gswSegData &s = C.coreSegList[GetCoreSegmentIndex(GetHchyModelIndex(level), kind)];
  TdgSegment h = TdgOpenSegment(ctx, s.handle);
  if (!h)
    return;
  s.handle = h;
  s.initialized = 1;
  // Marked off after a rebuild, so gsw_PresentCoreView has to switch it on again; for the level
  // already presented that takes force.
  s.on = 0;
  gsw_GenerateCoreView(ctx, level, kind);
  TdgCloseSegment(ctx);
}

void
OnCoreView(gswHchyModelIndex h, gswTopType kind)
{
  gswSegData &s = C.coreSegList[GetCoreSegmentIndex(h, kind)];
  if (s.initialized && !s.on) {
    TdgOnSegment(ctx, s.handle);
    s.on = 1;
  }
}

// Calls fn with each entity of the current level's ring of the kind.
template <class T, class Fn>
void
walk_ring(Desc_type type, Fn fn)
{
  T *first = reinterpret_cast<T *>(red_g_b(FIRST, type));
  T *x = first;
  // The ring is circular and ends on meeting first again; the counter also stops a ring that does
  // not lead back there, after at most count + 1 calls. red_g_b(NEXT) is given no entity, so fn
  // must not move the walk of the same type.
  for (int k = red_pool_count(type); x && k >= 0; k--) {
    fn(x);
    x = reinterpret_cast<T *>(red_g_b(NEXT, type));
    if (x == first)
      break;
  }
}

bool
has_ring(Desc_type type)
{
  Model *m = nullptr;
  red_getcurrmodel(&m);
  if (!m)
    return false;
  switch (type) {
  case VERTEX:
    return m->mv_ptr != nullptr;
  case EDGE:
    return m->me_ptr != nullptr;
  case FACE:
    return m->mf_ptr != nullptr;
  case REGION:
    return m->mr_ptr != nullptr;
  default:
    return false;
  }
}

} // namespace

void
gsw_new_segment(gswSegData *s)
{
  s->handle = TdgOpenSegment(ctx, nullptr);
  s->initialized = s->handle != nullptr;
  s->on = 0;
  TdgCloseSegment(ctx);
}

void
gsw_empty_segment(gswSegData *s)
{
  // Opening the existing segment and closing it with nothing drawn is what empties it. If opening
  // fails, the old handle is kept and the segment still counts as initialized if it had one.
  TdgSegment h = TdgOpenSegment(ctx, s->handle);
  if (h) {
    s->handle = h;
    TdgCloseSegment(ctx);
  }
  s->initialized = s->handle != nullptr;
  s->on = 0;
}

const gswSegData *
gsw_core_seg(int index)
{
  return index >= 0 && index < kCoreSegs ? &C.coreSegList[index] : nullptr;
}

void
gsw_Init(void)
{
  if (batch_run || !ctx)
    return;
  for (gswSegData &s : C.coreSegList)
    gsw_new_segment(&s);
  gsw_InitFeatures();
  gsw_InitDefaultSegment();
}

void
gsw_Reset(void)
{
  if (!batch_run && ctx) {
    for (gswSegData &s : C.coreSegList)
      gsw_empty_segment(&s);
    gsw_ResetDefaultSegment();
    gsw_ResetFeatures();
  }
  // This part runs in batch mode too. The table is indexed by level, so its order must follow the
  // level numbers from GEO. gsw_AlterCoreView draws kinds going from 0 to on; a kind that was on
  // and stays on keeps its emptied segment until gsw_BuildCoreView.
  const GswResources r = GswGetResources();
  const int *flags[kLevels] = {r.GEOdefault, r.SDMdefault, r.SRGdefault, r.SDVdefault,
                               r.MSHdefault};
  for (int l = GEO; l <= MSH; l++)
    gsw_AlterCoreView(Hchy_level(l), flags[l][0], flags[l][1], flags[l][2]);
}

Hchy_level
gsw_QueryCoreViewModel(void)
{
  return C.curModel;
}

void
gsw_QueryCoreView(Hchy_level hchy_level, int *v_on, int *e_on, int *f_on)
{
  const int h = GetHchyModelIndex(hchy_level);
  if (v_on)
    *v_on = C.vertsOn[h];
  if (e_on)
    *e_on = C.edgesOn[h];
  if (f_on)
    *f_on = C.facesOn[h];
}

void
gsw_AlterCoreView(Hchy_level hchy_level, int v_on, int e_on, int f_on)
{
  const int h = GetHchyModelIndex(hchy_level);
  const Hchy_level level = Hchy_level(h);
  const int wanted[3] = {v_on, e_on, f_on};
  for (int k = gswVERTEX; k <= gswFACE; k++) {
    int *flags = flags_of(gswTopType(k));
    // Compared before the flag is overwritten. With flags 1, 1, 0 and a request of 1, 0, 1, just
    // the faces are built; the edge flag drops to 0 but its segment keeps its state.
    const bool switched_on = !flags[h] && wanted[k];
    flags[h] = wanted[k];
    if (switched_on)
      BuildCoreView(level, gswTopType(k));
  }
}

void
gsw_BuildCoreView(Hchy_level hchy_level)
{
  if (batch_run || empty_database())
    return;
  const int h = GetHchyModelIndex(hchy_level);
  for (int k = gswVERTEX; k <= gswFACE; k++)
    if (flags_of(gswTopType(k))[h])
      BuildCoreView(Hchy_level(h), gswTopType(k));
}

void
gsw_PresentCoreView(Hchy_level hchy_level, int force)
{
  if (batch_run || !ctx)
    return;
  if (!force && hchy_level == C.curModel)
    return;
  // Leaving here keeps curModel as it was, so the same level can be asked for again without force
  // once there is a model.
  if (empty_database())
    return;
  for (gswSegData &s : C.coreSegList)
    if (s.initialized && s.on) {
      TdgOffSegment(ctx, s.handle);
      s.on = 0;
    }
  const int h = GetHchyModelIndex(hchy_level);
  for (int k = gswVERTEX; k <= gswFACE; k++)
    if (flags_of(gswTopType(k))[h])
      OnCoreView(h, gswTopType(k));
  C.curModel = hchy_level;
}

void
gsw_GenerateCoreView(TdgCtxPtr given_ctx, Hchy_level hchy_level, gswTopType top_entity)
{
  if (batch_run || !given_ctx || red_i_emptydb())
    return;
  // The caller's current model is saved and restored, so there must be no return between here and
  // redPopModel. The entity rings and has_ring below work on the model set here.
  redPushModel();
  red_setmodel(gblGetModelType(Hchy_level(GetHchyModelIndex(hchy_level))));
  gsw_set_colormode(DEFAULT_COLOR);
  gsw_open_vecbuff(given_ctx);
  switch (top_entity) {
  case gswVERTEX:
    if (has_ring(VERTEX))
      walk_ring<Vertex>(VERTEX, [](Vertex *v) {
        if (sas_GetDSvt(v) == sOther)
          return;
        if (sas_VtHasBranchMate(v) && !sas_VtIsFirstBranch(v))
          return;
        gsw_draw_vertex(v);
      });
    break;
  case gswEDGE:
    if (has_ring(EDGE))
      walk_ring<Edge>(EDGE, [](Edge *e) {
        if (sas_GetDSedge(e) == sOther)
          return;
        if (sas_EdgeHasBranchMate(e) && !sas_EdgeIsFirstBranch(e))
          return;
        gsw_draw_edge(e);
      });
    break;
  case gswFACE:
    if (has_ring(FACE))
      walk_ring<Face>(FACE, [](Face *f) {
        if (sas_GetDSface(f) == sOther)
          return;
        gsw_draw_face(f);
      });
    break;
  }
  gsw_close_vecbuff();
  redPopModel();
}
