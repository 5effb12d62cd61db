// The shell through-crack class "ShellCrk": its factory and model-file record, its two ends,
// their tip metric and fracture parameters, and its material and geometry properties.
#include "CrkObj/crk_shell.h"

#include "CrkObj/crk_int.h"
#include "Gas/gas_crk.h"
#include "Gas/gas_gp.h"
#include "Gas/gas_mp.h"
#include "Red/red_adj.h"
#include "Red/red_defcrk.h"
#include "Sas/sas_config.h"
#include "Sas/sas_defs.h"
#include "Utl/utl_echo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

ShellCrkRec *
rec(OdcObject obj)
{
  return static_cast<ShellCrkRec *>(OdcObjectInstance(obj));
}

// ---- Factory

OdcReturnVal
New(ODC_METHOD_PARAMS)
{
  // The superclass call makes the instance and gives it the shell type and a unique name. It comes
  // first because the fields set below live in the record it returns.
  const OdcObject obj = OdcSendSuper(self, &ShellCrkFactoryRec, "new", gasShellCrack,
                                     OdcPtrToArg(gas_UniqueCRKName(gasShellCrack)), 0, 0, 0);
  ShellCrkRec *r = rec(obj);
  if (!r)
    return 0;
  // A new crack has no ends: both vertices are null and no factors count as current. "initialize"
  // puts the real ends in later.
  for (int i = 0; i < 2; i++) {
    r->shell.is_tip[i] = 0;
    r->shell.end_vt[i] = nullptr;
    r->shell.par_exists[i] = 0;
  }
  return obj;
}

// A vertex of the geometry level with that id; null for none (id 0 included).
Vertex *
geo_vertex_of_mark(int mark)
{
  // A mark can resolve to a vertex of another level, so a hit in the address table is not enough.
  // The pointer must also turn up in the vertex ring of the GEO model.
  auto *v = reinterpret_cast<Vertex *>(red_get_address(mark, VERTEX));
  if (!v || v->cnt <= 0 || red_i_emptydb())
    return nullptr;
  // The caller's level is restored before the scan, so the later returns leave the current model
  // as it was. The level check after it catches the case where GEO did not become current.
  redPushModel();
  red_setmodel(GEO_MODEL);
  Model *m = nullptr;
  red_getcurrmodel(&m);
  redPopModel();
  if (!m || red_model_level(m) != GEO_MODEL)
    return nullptr;
  Vertex *first = m->mv_ptr;
  // The ring is circular: the walk stops when the next vertex is the first one again, or null.
  for (Vertex *w = first; w; w = w->v_next == first ? nullptr : w->v_next)
    if (w == v)
      return v;
  return nullptr;
}

OdcReturnVal
Read(ODC_METHOD_PARAMS)
{
  auto *ok = static_cast<OdcBool *>(OdcArgToPtr(a3));
  // The superclass reads its part of the record first, which leaves the stream at the two end
  // entries. If it reports failure through ok, its result is passed on and nothing more is read.
  const OdcObject obj = OdcSendSuper(self, &ShellCrkFactoryRec, "read", a1, a2, a3, 0, 0);
  if (!ok || !*ok)
    return obj;
  ShellCrkRec *r = rec(obj);
  CrkIo io = crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                         "ShellCrk.Read", true);
  bool good = r != nullptr;
  // Each end is a flag followed by a mark. Mark 0 means an end without a vertex and is accepted; a
  // nonzero mark must name a GEO vertex, so the geometry has to be loaded before its cracks. For
  // example, flag 1 and mark 0 give a tip with a null vertex.
  for (int i = 0; good && i < 2; i++) {
    int flag = 0, mark = 0;
    good = crk_get_int(&io, &flag) && crk_get_int(&io, &mark);
    if (!good)
      break;
    Vertex *v = mark != 0 ? geo_vertex_of_mark(mark) : nullptr;
    if (mark != 0 && !v) {
      good = crk_io_refuse(&io, "end vertex mark names no vertex");
      break;
    }
    // Only the value 1 makes a tip; a flag of 2 is stored as 0. The record carries no factors, so
    // neither end has current ones after a read.
    r->shell.is_tip[i] = flag == 1 ? 1 : 0;
    r->shell.end_vt[i] = v;
    r->shell.par_exists[i] = 0;
  }
  if (!good) {
    // Not in the crack table yet: only the instance goes.
    OdcFreeObject(obj);
    *ok = 0;
    return 0;
  }
  *ok = 1;
  return obj;
}

// ---- Instance methods

OdcReturnVal
Free(ODC_METHOD_PARAMS)
{
  if (ShellCrkRec *r = rec(self)) {
    // The Finish action must not outlive the record it takes down.
    ShellCrkTakeDownInc(&r->shell);
    FreePtLST(&r->shell);
  }
  // The superclass call comes last because the two calls above still use the record.
  return OdcSendSuper(self, &ShellCrkClassRec, "free", 0, 0, 0, 0, 0);
}

OdcReturnVal
Write(ODC_METHOD_PARAMS)
{
  ShellCrkRec *r = rec(self);
  // The crack part goes out before the ends, in the order in which Read takes them back. A change
  // to the fields here needs the same change there.
  if (!r || !OdcSendSuper(self, &ShellCrkClassRec, "write", a1, a2, 0, 0, 0))
    return 0;
  CrkIo io = crk_io_open(static_cast<FILE *>(OdcArgToPtr(a1)), static_cast<int>(a2),
                         "ShellCrk.Write", false);
  bool good = true;
  for (int i = 0; good && i < 2; i++)
    good = crk_put_int(&io, r->shell.is_tip[i] ? 1 : 0) &&
           crk_put_int(&io, red_get_mark(reinterpret_cast<char *>(r->shell.end_vt[i]), VERTEX));
  return good ? 1 : 0;
}

OdcReturnVal
NumTips(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  return p ? static_cast<OdcReturnVal>((p->is_tip[0] ? 1 : 0) + (p->is_tip[1] ? 1 : 0)) : 0;
}

OdcReturnVal
CrackLength(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  auto *len = static_cast<float *>(OdcArgToPtr(a1));
  if (!p || !len)
    return 0;
  *len = 0.0f;
  // A crack without an end 0 has length 0, and that counts as success.
  if (!p->end_vt[0])
    return 1;
  redPushModel();
  red_setmodel(GEO_MODEL);
  // The walk works on the current level, hence the switch to GEO. Its last entry has no edge and
  // is skipped: a chain of three edges gives four entries and three lengths. Only the side that
  // end 0's vertex lies on is measured, so the torn edges are not counted twice.
  std::vector<BdryEntry> walk;
  FillBdryLST(p->end_vt[0], &walk);
  for (const BdryEntry &b : walk)
    if (b.e)
      *len += segLength(b.e);
  redPopModel();
  return 1;
}

OdcReturnVal
TipMetric(ODC_METHOD_PARAMS)
{
  auto *tip = static_cast<Vertex *>(OdcArgToPtr(a1));
  auto *metric = static_cast<float *>(OdcArgToPtr(a2));
  if (!tip || !metric)
    return 0;
  // The metric is the length of the main-side crack edge at the tip, on whichever level is
  // current. Without such an edge it is 0 and the answer is still 1.
  Edge *e = TipEdgeOnMain(tip);
  *metric = e ? segLength(e) : 0.0f;
  return 1;
}

OdcReturnVal
EndNumOfVtSel(ODC_METHOD_PARAMS)
{
  // The cast through intptr_t widens -1 with its sign. Here 0 means end 0, not failure, so a
  // caller has to test for -1.
  return static_cast<OdcReturnVal>(
      static_cast<intptr_t>(EndNumOfVt(self, static_cast<Vertex *>(OdcArgToPtr(a1)))));
}

OdcReturnVal
MatAndGeomPropsSel(ODC_METHOD_PARAMS)
{
  return MatAndGeomProps(self, static_cast<float *>(OdcArgToPtr(a1)),
                         static_cast<float *>(OdcArgToPtr(a2)),
                         static_cast<float *>(OdcArgToPtr(a3)))
             ? 1
             : 0;
}

OdcReturnVal
SetSif(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  const int end = static_cast<int>(a1);
  const auto *k = static_cast<const float *>(OdcArgToPtr(a2));
  if (!p || !k || end < 0 || end > 1)
    return 0;
  // The array order KI, KII, k1, k2 is shared with GetSif. T, rc and the toughness values of this
  // end are left alone.
  FracParam &f = p->frac_par[end];
  f.KI = k[0];
  f.KII = k[1];
  f.k1 = k[2];
  f.k2 = k[3];
  p->par_exists[end] = 1;
  return 1;
}

OdcReturnVal
GetSif(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  const int end = static_cast<int>(a1);
  auto *k = static_cast<float *>(OdcArgToPtr(a2));
  // Until SetSif has run for this end, the request is refused and k is not written, so old factors
  // are not handed out after the end moves.
  if (!p || !k || end < 0 || end > 1 || !p->par_exists[end])
    return 0;
  const FracParam &f = p->frac_par[end];
  k[0] = f.KI;
  k[1] = f.KII;
  k[2] = f.k1;
  k[3] = f.k2;
  return 1;
}

OdcReturnVal
Initialize(ODC_METHOD_PARAMS)
{
  ShellCrkPart *p = ShellCrkData(self);
  if (!p)
    return 0;
  // The ends are stored before the sides are coded because the side walk starts at end 0's vertex.
  // The factors are dropped last, as they belonged to the former ends.
  SetEndInfo(self, 0, static_cast<Vertex *>(OdcArgToPtr(a1)), static_cast<OdcBool>(a3));
  SetEndInfo(self, 1, static_cast<Vertex *>(OdcArgToPtr(a2)), static_cast<OdcBool>(a4));
  UpdateSides(self, 0);
  UpdateFSlinks(self);
  p->par_exists[0] = p->par_exists[1] = 0;
  return 1;
}

OdcReturnVal
Initiate(ODC_METHOD_PARAMS)
{
  auto *d = static_cast<ShellCrkDsc *>(OdcArgToPtr(a1));
  if (!d || !ShellCrkData(self))
    return 0;
  OdcBool t0 = 1, t1 = 1;
  // The tear reports in t0 and t1 whether the begin and end vertices are tips, and "initialize"
  // stores them as ends 0 and 1.
  const int status = red_ncl_shellcrk(self, d->n_edges, d->edges, d->n_faces, d->faces, d->v_begin,
                                      d->v_end, &t0, &t1);
  red_setmodel(GEO_MODEL);
  OdcSendMsg(self, "initialize", OdcPtrToArg(d->v_begin), OdcPtrToArg(d->v_end), t0, t1, 0, 0);
  return status ? 1 : 0;
}

const OdcSelEntry shell_sels[] = {
    {"free", Free},
    {"write", Write},
    {"numTips", NumTips},
    {"tipCoordSys", ShellTipCoordSys},
    {"crackLength", CrackLength},
    {"tipMetric", TipMetric},
    {"endNumOfVt", EndNumOfVtSel},
    {"matAndGeomProps", MatAndGeomPropsSel},
    {"setSif", SetSif},
    {"getSif", GetSif},
    {"findInclinedAngle", ShellFindInclinedAngle},
    {"sigMaxAngle", ShellSigMaxAngle},
    {"showGrowthInc", ShellShowGrowthInc},
    {"extend", ShellExtend},
    {"initiate", Initiate},
    {"initialize", Initialize},
    {"grow", ShellGrow},
    {"merge", ShellMerge},
    {"deleteCrack", ShellDeleteCrack},
    {"computeKMCC", ShellComputeKMCC},
    {"computeTdsp", ShellComputeTdsp},
    {"computeTdspGN", ShellComputeTdspGN},
    {"computeTint_BR", ShellComputeTintBR},
    {"computeTintGN_BR", ShellComputeTintGNBR},
    {"computeTint_PF", ShellComputeTintPF},
    {"computeTintGN_PF", ShellComputeTintGNPF},
    {"modeSeparation", ShellModeSeparation},
    {"writeCplrDesc", ShellWriteCplrDesc},
    {"writeSTAGSDesc", ShellWriteSTAGSDesc},
    {"writeSTAGSPartDesc", ShellWriteSTAGSPartDesc},
    {"getNumSTAGSPartDesc", ShellGetNumSTAGSPartDesc},
};
// Adding or removing a selector breaks the build until this number is changed as well.
static_assert(std::size(shell_sels) == 31, "the selector table has 31 slots");

// The offset counts from the start of the whole record, core and crack parts included, not from
// the shell part. The array bound in the text is typed by hand and must follow the declaration.
#define SHELL_ITEM(text, field)                                                                    \
  {                                                                                                \
    text, static_cast<int>(offsetof(ShellCrkRec, shell.field))                                     \
  }
const OdcInstItem shell_items[] = {
    SHELL_ITEM("is_tip[2]", is_tip),
    SHELL_ITEM("end_vt[2]", end_vt),
    SHELL_ITEM("par_exists[2]", par_exists),
    SHELL_ITEM("frac_par[2]", frac_par),
    SHELL_ITEM("seg_inc", seg_inc),
    SHELL_ITEM("finish_data", finish_data),
    SHELL_ITEM("name[80]", name),
    SHELL_ITEM("main_on_n2_at0", main_on_n2_at0),
    SHELL_ITEM("ptLST", ptLST),
    SHELL_ITEM("lineLST", lineLST),
    SHELL_ITEM("tip[2]", tip),
    SHELL_ITEM("gcm_obj", gcm_obj),
};
#undef SHELL_ITEM
static_assert(std::size(shell_items) == 12, "every field of the part is a named item");

const OdcSelEntry shell_factory_sels[] = {
    {"new", New},
    {"read", Read},
};

} // namespace

ODC_DEFINE_CLASS(ShellCrk,
                 "ShellCrk",
                 Crack,
                 sizeof(ShellCrkRec),
                 shell_sels,
                 std::size(shell_sels),
                 shell_items,
                 std::size(shell_items),
                 shell_factory_sels,
                 std::size(shell_factory_sels));

ShellCrkPart *
ShellCrkData(OdcObject obj)
{
  ShellCrkRec *r = rec(obj);
  if (!r)
    return nullptr;
  // The class chain is searched because rec() casts without a check. An instance of a subclass
  // passes too, while another kind of crack gives null instead of a wrongly read record.
  for (OdcClass k = r->core.klass; k; k = k->superclass)
    if (k == &ShellCrkClassRec)
      return &r->shell;
  return nullptr;
}

void
SetEndInfo(OdcObject obj, int end, Vertex *v, OdcBool is_tip)
{
  ShellCrkPart *p = ShellCrkData(obj);
  // "ShellCrk.SetEndInfo(): end_num must be 0 or 1." goes to the object's info, shown nowhere.
  if (!p || end < 0 || end > 1)
    return;
  // This only stores the values. Recoding the sides and dropping the end's factors is left to the
  // callers.
  p->end_vt[end] = v;
  p->is_tip[end] = is_tip ? 1 : 0;
}

bool
GetEndInfo(OdcObject obj, int end, Vertex **v, OdcBool *is_tip)
{
  ShellCrkPart *p = ShellCrkData(obj);
  if (!p || end < 0 || end > 1)
    return false;
  if (v)
    *v = p->end_vt[end];
  if (is_tip)
    *is_tip = p->is_tip[end];
  return true;
}

int
EndNumOfVt(OdcObject obj, Vertex *v)
{
  ShellCrkPart *p = ShellCrkData(obj);
  if (!p || !v)
    return -1;
  // End 0 is tested first, so it wins if both ends hold the same vertex. The comparison is by
  // pointer: the mate of a stored vertex gives -1.
  if (v == p->end_vt[0])
    return 0;
  if (v == p->end_vt[1])
    return 1;
  return -1;
}

bool
MatAndGeomProps(OdcObject obj, float *E, float *nu, float *t)
{
  ShellCrkPart *p = ShellCrkData(obj);
  if (!p || !p->end_vt[0] || !E || !nu || !t)
    return false;
  redPushModel();
  red_setmodel(GEO_MODEL);
  Face *f = nullptr;
  // The first face found at end 0 stands for the whole crack; the properties along the rest of it
  // are not looked at.
  red_g_fv(p->end_vt[0], FIRST, &f);
  redPopModel();
  if (!f)
    return false;
  const int gp = static_cast<int>(reinterpret_cast<intptr_t>(
      sas_geo_face(GET_GPNUM, reinterpret_cast<Sas_arg>(f->a_ptr), 0, 0, 0)));
  // Several layers bring only a message; layer 0 is used all the same.
  if (gas_GetGPNumLayers(gp) != 1)
    utl_echo_printf("ShellCrk.MatAndGeomProps(): More than 1 layer at end0 of crack.\n");
  gasLP layer{};
  if (!gas_GetGPs(gp, 0, &layer))
    return false;
  // The outputs are written after the last lookup has succeeded, so a false answer leaves all
  // three untouched.
  gasMatProps mat{};
  if (!gas_GetMPs(layer.mp_num, &mat) || !mat.mp_handle)
    return false;
  *t = layer.thickness;
  *E = mat.mp_handle->E11;
  *nu = mat.mp_handle->v12;
  return true;
}
