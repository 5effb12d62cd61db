// Contouring over the analysis model: patches from the masked elements, the range, the levels
// and the legend of the graphics window, and the stand-alone entry.

#include "Ctr/ctr.h"

#include "Gbl/gbl_vldrcurr.h"
#include "Gsw/gsw_Deform.h"
#include "Pos/pos_query.h"
#include "Utl/lst.h"
#include "Utl/utl_mm.h"
#include "Xtk/rem.h"
#include "Xtk/vyxtdg.h"
#include "Xtk/xtk_host.h"

#include <X11/StringDefs.h>

#include <cstdint>
#include <cstring>

// Null means that no stand-alone window exists. ConTdPoly sets the pointer and the destroy
// callback clears it, so it can be tested before each use.
Widget global_con_widget = nullptr;

namespace {

// Length of both arrays handed to pos_ExtractElemNdVal, and the number of slots searched
// afterwards, so the three must change together.
constexpr int kMaxValues = 25;
// Ten bands over a data range have eleven limits, both ends included.
constexpr int kMaxLegendValues = 11;

// State that outlives a call. The legend arrays and the view are given to the widget by address,
// so they are kept in static storage and not on the stack.
struct CtrContourState {
  lstHandle about; // elements around a node, made at the first smoothing
  float legend_values[kMaxLegendValues];
  Pixel legend_pixels[CON_MAX_BANDS];
  float tdpoly_levels[CON_MAX_LEVELS];
  VyxTdgView view;
};

// Zero initialisation leaves the list handle null, which smoothed_value reads as "not made yet".
constinit CtrContourState ctr = {};

// The first value of the element node whose code is resp_code; 0 without one.
float
elem_node_value(int el, int nd, int el_nd, posResp resp_code)
{
  // Slots that the query leaves untouched keep code 0 and value 0.
  float val[kMaxValues] = {};
  int codes[kMaxValues] = {};
  if (!pos_ExtractElemNdVal(el, nd, el_nd, val, codes))
    return 0.0f;
  // Values are found by their code and not by a fixed position; the first match wins.
  for (int k = 0; k < kMaxValues; k++)
    if (codes[k] == resp_code)
      return val[k];
  return 0.0f;
}

// The average of the element-node values at nd over the elements about it (the elements of
// the same shell branch for shell results); 0 for another analysis type or a failed query.
float
smoothed_value(aitElem el, aitNode nd, posResp resp_code)
{
  // The list is made once and used again for every later node; its entries are plain ints, the
  // element numbers.
  if (!ctr.about)
    lstINIT(&ctr.about, sizeof(int));
  // -1 matches none of the branches below, so if no type is reported, st stays 0 and the result is
  // 0.
  int type = -1;
  gbl_vldrcurr(GET_ANALTYPE, reinterpret_cast<intptr_t>(&type), 0);
  AitStatus st = 0;
  // Types 0, 1 and 4 average over the elements around the node. Type 2 takes only those on the
  // branch of el, so patches of different branches can show different values at the same node.
  if (type == 0 || type == 1 || type == 4)
    st = AitGetElemsAboutNode(nd, ctr.about);
  else if (type == 2)
    st = AitGetElemsOnBranch_Node(el, nd, ctr.about);
  if (st != 1)
    return 0.0f;
  // An empty list leaves here, before the division by count.
  const int count = lstSIZE(ctr.about);
  if (count <= 0)
    return 0.0f;
  float sum = 0.0f;
  for (lstPos p = lstFIRST(ctr.about); p != lstEND(ctr.about); p = lstNEXT(ctr.about, p)) {
    lstPtr data = nullptr;
    lstRETRIEVE(ctr.about, p, &data);
    int other = 0;
    // The list hands back an untyped pointer; copying the bytes reads the int without assuming
    // anything about its alignment.
    std::memcpy(&other, data, sizeof other);
    // The node has a different local number in each element, so it is looked up anew; a negative
    // number means the element does not contain it.
    const int local = AitGetElemNodeNum(other, nd);
    if (local >= 0)
      sum += elem_node_value(other, static_cast<int>(nd), local, resp_code);
  }
  // The divisor is the length of the list, so an element that gave no value weighs in as 0. Four
  // elements holding 1, 2, 3 and 4 give 10 / 4 = 2.5.
  return sum / static_cast<float>(count);
}

// The shape to band a patch by: a solid type when the element is one (by its stored type, or
// by a node count only solids have), else a polygon of its nodes.
Mesh_type
patch_type(aitElem el, int count)
{
  // elem_info is indexed by the element number itself, which starts at 1, hence the range check
  // before the table is read.
  if (aitElc && el >= 1 && el <= aitElc->num_elems && aitElc->elem_info) {
    // The comparison relies on the solid types standing together in the enum from B8 to T10.
    const Mesh_type t = aitElc->elem_info[el].elem_type;
    if (t >= B8 && t <= T10)
      return t;
  }
  // Reached when the stored type is unavailable or is no solid. A count of 4 or 8, for example,
  // does not decide the shape and gives a polygon.
  switch (count) {
  case 10:
    return T10;
  case 13:
    return P13;
  case 15:
    return W15;
  case 20:
    return B20;
  default:
    return NO_ELEMENT;
  }
}

// Fills one patch from the element's connectivity, coordinates and values. A return of 0 can leave
// the patch half written, so the caller must discard it.
int
fill_patch(aitElem el,
           gswBoolean smooth,
           posResp resp_code,
           gswBoolean deformed,
           const float *magnification,
           ConPatch *patch)
{
  int nodes[AIT_MAX_ELEM_NODES];
  int count = 0;
  if (AitGetConnectivity(el, &count, nodes) != 1 || count < 0)
    return 0;
  // The patch arrays hold CON_MAX_PATCH_VERTS entries; nodes beyond that are dropped, and the type
  // is then chosen from the reduced count.
  if (count > CON_MAX_PATCH_VERTS)
    count = CON_MAX_PATCH_VERTS;
  patch->vcnt = static_cast<unsigned>(count);
  patch->type = patch_type(el, count);
  for (int p = 0; p < count; p++) {
    Ait3DVect c{};
    if (AitGetDiscreteCoord(nodes[p], &c) != 1)
      return 0;
    patch->vert[p] = {c.x, c.y, c.z};
    // A deformed patch needs a response at every node, and a single missing one fails the whole
    // patch, even at magnification 0.
    if (deformed) {
      float *v = nullptr;
      int *codes = nullptr;
      if (AitGetNodeResponse(nodes[p], &v, &codes) != 1 || !v)
        return 0;
      // The first three response values are used as the displacement. With x = 1, v[0] = 0.1 and a
      // magnification of 2, the vertex moves to 1.2; a null magnification counts as 0.
      const float m = magnification ? *magnification : 0.0f;
      patch->vert[p].x += m * v[0];
      patch->vert[p].y += m * v[1];
      patch->vert[p].z += m * v[2];
    }
    // p serves as both the patch vertex and the local node number of el. The smoothed path needs
    // no such number, because it looks one up for each neighbouring element.
    patch->value[p] = smooth ? smoothed_value(el, nodes[p], resp_code)
                             : elem_node_value(static_cast<int>(el), nodes[p], p, resp_code);
  }
  return 1;
}

// Runs when the window is destroyed. Without it the global would keep pointing at a dead widget
// and the next ConTdPoly call would use it.
void
forget_con_widget(Widget, XtPointer, XtPointer)
{
  global_con_widget = nullptr;
}

} // namespace

// Counts the elements that pass the masks, then fills one patch for each. On success the caller
// owns the list and releases it with utl_free; on failure both outputs stay as they were. When no
// element passes, the result is still 1, with a null list and a count of 0.
int
ConMakePatches(gswBoolean smooth,
               posResp resp_code,
               gswBoolean deformed,
               const float *magnification,
               int *mp_chk,
               int *gp_chk,
               int *ly_chk,
               ConPatch **patches,
               int *npatch)
{
  int num = 0;
  AitGetNumElements(&num);
  int count = 0;
  for (aitElem el = 1; el <= num; el++)
    count += gsw_ChkElement(el, mp_chk, gp_chk, ly_chk);
  ConPatch *list =
      count ? static_cast<ConPatch *>(utl_calloc(static_cast<size_t>(count), sizeof(ConPatch)))
            : nullptr;
  int k = 0;
  // The bound on k keeps the second pass inside the list sized by the first.
  for (aitElem el = 1; el <= num && k < count; el++) {
    if (!gsw_ChkElement(el, mp_chk, gp_chk, ly_chk))
      continue;
    // One element that cannot be filled rejects the whole set, so a picture is never drawn from
    // part of the elements.
    if (!fill_patch(el, smooth, resp_code, deformed, magnification, &list[k])) {
      utl_free(list);
      return 0;
    }
    k++;
  }
  *patches = list;
  *npatch = k;
  return 1;
}

// Draws the bands first, then hands the matching legend to the widget. A missing context, patch
// list or range returns before the legend changes.
void
ConProcessPatches(Widget w, ConPatch *patch, int npatch, float *resp_range, int min_max_range)
{
  TdgCtxPtr ctx = w ? XtGetTdgCtx(w) : nullptr;
  if (!ctx || !patch || npatch <= 0 || !resp_range)
    return;
  int n = 0, ncolors = 0, first = 0, nband = 0;
  // The legend can show more values than the banding uses. A data range of -10 to 90 gives 11
  // values, first = 1 and nband = 9, so only the inner limits 0 to 80 cut the patches. A user
  // range of 0 to 80 gives 9 values with first = 0, and all of them cut.
  ConMakeLevels(resp_range, min_max_range, ctr.legend_values, &n, &ncolors, &first, &nband);
  for (int i = 0; i < npatch; i++)
    ConBandPatch(&patch[i], static_cast<unsigned>(nband), ctr.legend_values + first, ConPoly,
                 reinterpret_cast<char *>(ctx));
  // The whole colour table is converted; ncolors tells the widget how many entries count.
  for (int i = 0; i < CON_MAX_BANDS; i++)
    ctr.legend_pixels[i] = ConColorPixel(color_list[i]);
  XtVaSetValues(w, "vyxHasContour", True, "vyxNewContourData", True, "vyxTdgNumCon", ncolors,
                "vyxTdgConColors", ctr.legend_pixels, "vyxTdgNumVals", n, "vyxTdgConVals",
                ctr.legend_values, nullptr);
}

// resp_range is read when use_range is set; otherwise the smallest and largest patch values are
// written back to it. It stays unchanged when building the patches fails.
void
gsw_Contour(char *widget,
            gswBoolean smooth,
            gswBoolean use_range,
            float *resp_range,
            posResp resp_code,
            gswBoolean deformed,
            float *magnification,
            int *mp_chk,
            int *gp_chk,
            int *ly_chk)
{
  if (!widget || !resp_range)
    return;
  ConPatch *patches = nullptr;
  int npatch = 0;
  if (!ConMakePatches(smooth, resp_code, deformed, magnification, mp_chk, gp_chk, ly_chk, &patches,
                      &npatch))
    return;
  // Nothing passed the masks: no picture, and the range and legend of the last one stay.
  if (npatch == 0)
    return;
  if (!use_range) {
    float lo = patches[0].vcnt ? patches[0].value[0] : 0.0f, hi = lo;
    for (int i = 0; i < npatch; i++)
      for (unsigned j = 0; j < patches[i].vcnt; j++) {
        lo = patches[i].value[j] < lo ? patches[i].value[j] : lo;
        hi = patches[i].value[j] > hi ? patches[i].value[j] : hi;
      }
    resp_range[0] = lo;
    resp_range[1] = hi;
  }
  // The last argument is the inverse of use_range: it tells ConMakeLevels whether the limits are
  // the ends of the data.
  ConProcessPatches(reinterpret_cast<Widget>(widget), patches, npatch, resp_range, !use_range);
  utl_free(patches);
}

void
gsw_ContourUndeformMesh(char *widget,
                        gswBoolean smooth,
                        gswBoolean use_range,
                        float *resp_range,
                        posResp resp_code,
                        int *mp_chk,
                        int *gp_chk,
                        int *ly_chk)
{
  // A magnification is passed for form only, since fill_patch does not read it for undeformed
  // patches.
  float none = 0.0f;
  gsw_Contour(widget, smooth, use_range, resp_range, resp_code, gswFalse, &none, mp_chk, gp_chk,
              ly_chk);
}

void
gsw_ContourDeformMesh(char *widget,
                      gswBoolean smooth,
                      gswBoolean use_range,
                      float *resp_range,
                      posResp resp_code,
                      float *mag_factor,
                      int *mp_chk,
                      int *gp_chk,
                      int *ly_chk)
{
  gsw_Contour(widget, smooth, use_range, resp_range, resp_code, gswTrue, mag_factor, mp_chk, gp_chk,
              ly_chk);
}

// Bands patches supplied by the caller, without consulting the analysis model. It draws into the
// window in global_con_widget, which it creates first when make_new_widget is set.
void
ConTdPoly(unsigned npatch,
          ConPatch *patches,
          double maxv,
          double minv,
          ConVsp *,
          char *,
          int make_new_widget)
{
  unsigned ncon = 0;
  if (maxv != minv) {
    // Levels stand at tenths of the range, starting one step above minv: from 0 to 10 they are 1,
    // 2, 3 and so on.
    for (int k = 1; k <= CON_MAX_LEVELS; k++)
      ctr.tdpoly_levels[k - 1] = static_cast<float>(minv + k * (maxv - minv) / 10.0);
    ncon = CON_MAX_LEVELS;
  } else {
    // A flat range has no steps to divide, so its one value becomes the only level.
    ctr.tdpoly_levels[0] = static_cast<float>(maxv);
    ncon = 1;
  }
  if (make_new_widget) {
    if (!toplevel)
      return;
    ctr.view = {{0.0f, 0.0f, 0.0f}, 1.0f, 30.0f};
    global_con_widget = XtVaCreateManagedWidget("defCon", vyxTdgWidgetClass, toplevel, "type", 12,
                                                "vyxTdgView", &ctr.view, nullptr);
    // The window can be closed from its own grip.
    XtAddCallback(global_con_widget, XtNdestroyCallback, forget_con_widget, nullptr);
  } else if (global_con_widget)
    XtVaSetValues(global_con_widget, "vyxTdgConVals", ctr.tdpoly_levels, nullptr);
  // Without a window there is no context, and the call ends without drawing.
  TdgCtxPtr ctx = global_con_widget ? XtGetTdgCtx(global_con_widget) : nullptr;
  if (!ctx || !patches)
    return;
  for (unsigned i = 0; i < npatch; i++)
    ConBandPatch(&patches[i], ncon, ctr.tdpoly_levels, ConPoly, reinterpret_cast<char *>(ctx));
}
