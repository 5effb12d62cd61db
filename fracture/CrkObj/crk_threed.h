#ifndef CRK_THREED_H
#define CRK_THREED_H

// The crack of a solid model, class "ThreeDCrk" (a subclass of "Crack"). Its surfaces are
// geometry faces that carry crack codes and the crack's number; the object keeps what the
// topology does not: the fronts, one set of stress intensity response arrays per front, the
// options of the stress intensity computation, the crack area, opening volume and tolerance,
// the crack-front subvolume settings and the history of stress intensity factors.
//
// Every method is reached by its selector (the class answers all 83 of its table); the factory
// answers "new" (type, name) and "read" (fp, ascii, ok, vers). The object owns every array
// below, the lists of each front, the options record and every history slot; the vertices and
// edges they point to belong to the topology kernel. "free" releases all of it.

#include "CrkObj/crk_basis.h"
#include "CrkObj/crk_crack.h"
#include "Gbl/gbl_chk.h"
#include "Utl/lst.h"

enum CrkBool : int { CrkFalse = 0, CrkTrue = 1 };

/// One front: its vertices from the start tip to the end tip (a closed front repeats the
/// start) and its edges in the same order, each list of pointer entries; null lists when the
/// front has not been walked yet.
struct FrontLST {
  lstHandle frontVLST;
  lstHandle frontELST;
};

/// The response arrays of one front, n_sdv + 1 entries each; n_sdv 0 means none.
struct SifResp {
  int n_sdv;
  CrkBool sif_avail;
  GeoPoint *pt_list;
  Edge **edge_list;
  LocBasis *loc_triad;
  GeoPoint *cd_points;
  LocPoint *cd_disp;
  float *cd_dist;
  float *csi;
  float *ki, *kii, *kiii;
  CrkBool ext_avail;
  GeoPoint *dir;
  float *ext;
  GeoPoint *new_pts;
  CrkBool fit_avail;
  Reg_pnt *fit_pts;
  CrkBool *fit_bdry; ///< per fit point: it ends a piece of a piecewise fit inside the body
  float *temp;
  float *emod;
  float *nu;
  float *angle;
};

/// Options of the stress intensity computation of one crack (not stored in the model file).
struct DgbCrkOpt {
  int pt_opt;
  int n_sdv;
  int plt;
  int pltsmooth;
  int avg_Ks;
  int save_sifs;
  int end_sifs_option;
};

/// One history slot; a slot with n_pts 0 or less owns no arrays.
struct FatigData {
  float area;
  int n_frt;
  int n_pts;
  GeoPoint *pts;
  float *Ki, *Kii, *Kiii;
};

struct ThreeDCrkPart {
  int num_fronts;
  Edge **end_bdry_edge; ///< per front slot: the first front edge, at the start tip
  Vertex **end_bdry_vt; ///< per front slot: the start tip; null marks a slot without a front
  FrontLST *fronts;     ///< per front slot
  int alloc_fronts;     ///< slots of the four per-front arrays, at least 1
  SifResp *sif_resp;    ///< per front slot
  /// This crack's options of its own SIF computations; the crack page's all-fronts options
  /// are a different record of the same name in the command layer.
  DgbCrkOpt *crk_options;
  Vertex **cd_verts; ///< mesh vertices used as crack-opening sample points
  int num_verts;
  Edge **front_edges; ///< mesh edges on the fronts
  int num_edges;
  float area;
  float volume;
  float tolerance;
  int num_front_elems;
  int front_region;
  float front_radius;
  int sif_hist_saved;
  int fatig_step_num; ///< history slots, the open one after the last saved step included
  FatigData *fatig_step_data;
};

struct ThreeDCrkRec {
  OdcCorePart core;
  CrackPart crack;
  ThreeDCrkPart threed;
};

ODC_DECLARE_CLASS(ThreeDCrk);

struct DgbAutoProp;
struct DgbCrkExtPOW;

// The messages the programs send to a solid crack, one typed call each: a mistyped name is a
// compile error, and the selector test checks every selector below against the class's table.

/// "getNumFronts": the number of fronts.
inline int
crk_get_num_fronts(OdcObject crack)
{
  return static_cast<int>(OdcSendMsg(crack, "getNumFronts", 0, 0, 0, 0, 0, 0));
}
/// "getTipVertex" (frt): the start tip of front frt, or null.
inline Vertex *
crk_get_tip_vertex(OdcObject crack, int frt)
{
  return reinterpret_cast<Vertex *>(OdcSendMsg(crack, "getTipVertex", frt, 0, 0, 0, 0, 0));
}
/// "setTipVertex" (frt, edge, vt): front frt starts at tip vt on edge.
inline int
crk_set_tip_vertex(OdcObject crack, int frt, Edge *edge, Vertex *vt)
{
  return static_cast<int>(
      OdcSendMsg(crack, "setTipVertex", frt, OdcPtrToArg(edge), OdcPtrToArg(vt), 0, 0, 0));
}
/// "getTipEdge" (frt): the front edge at the start tip of front frt, or null.
inline Edge *
crk_get_tip_edge(OdcObject crack, int frt)
{
  return reinterpret_cast<Edge *>(OdcSendMsg(crack, "getTipEdge", frt, 0, 0, 0, 0, 0));
}
/// "getTipVertices" (frt, begin, end): the two end vertices of front frt.
inline int
crk_get_tip_vertices(OdcObject crack, int frt, Vertex **begin, Vertex **end)
{
  return static_cast<int>(
      OdcSendMsg(crack, "getTipVertices", frt, OdcPtrToArg(begin), OdcPtrToArg(end), 0, 0, 0));
}
/// "getFrontEdge" (edge): *edge a front edge of the crack.
inline int
crk_get_front_edge(OdcObject crack, Edge **edge)
{
  return static_cast<int>(OdcSendMsg(crack, "getFrontEdge", OdcPtrToArg(edge), 0, 0, 0, 0, 0));
}
/// "getFrontVLST" (frt, list): *list the vertex list of front frt (owned by the crack).
inline int
crk_get_front_vlst(OdcObject crack, int frt, lstHandle *list)
{
  return static_cast<int>(OdcSendMsg(crack, "getFrontVLST", frt, OdcPtrToArg(list), 0, 0, 0, 0));
}
/// "fillFrontLists": walks the fronts again from the topology.
inline int
crk_fill_front_lists(OdcObject crack)
{
  return static_cast<int>(OdcSendMsg(crack, "fillFrontLists", 0, 0, 0, 0, 0, 0));
}
/// "getNumSubdvPts" (edge): the number of subdivisions of the front of edge.
inline int
crk_get_num_subdv_pts(OdcObject crack, Edge *edge)
{
  return static_cast<int>(OdcSendMsg(crack, "getNumSubdvPts", OdcPtrToArg(edge), 0, 0, 0, 0, 0));
}
/// "getSifsAuto" (edge, options): the stress intensity factors of the front of edge.
inline int
crk_get_sifs_auto(OdcObject crack, Edge *edge, const DgbCrkOpt *options)
{
  return static_cast<int>(
      OdcSendMsg(crack, "getSifsAuto", OdcPtrToArg(edge), OdcPtrToArg(options), 0, 0, 0, 0));
}
/// "fileInfo" (edge, auto_flag, model, frt): writes the result file of front frt.
inline int
crk_file_info(OdcObject crack, Edge *edge, int auto_flag, const char *model, int frt)
{
  return static_cast<int>(
      OdcSendMsg(crack, "fileInfo", OdcPtrToArg(edge), auto_flag, OdcPtrToArg(model), frt, 0, 0));
}
/// "getExtDirAuto" (edge, dir_model, law): the growth directions of the front of edge.
inline int
crk_get_ext_dir_auto(OdcObject crack, Edge *edge, int *dir_model, DgbCrkExtPOW *law)
{
  return static_cast<int>(OdcSendMsg(crack, "getExtDirAuto", OdcPtrToArg(edge),
                                     OdcPtrToArg(dir_model), OdcPtrToArg(law), 0, 0, 0));
}
/// "getMaxMinExtension" (edge, max, min): the largest and smallest raw extension of the front.
inline int
crk_get_max_min_extension(OdcObject crack, Edge *edge, double *max, double *min)
{
  return static_cast<int>(OdcSendMsg(crack, "getMaxMinExtension", OdcPtrToArg(edge),
                                     OdcPtrToArg(max), OdcPtrToArg(min), 0, 0, 0));
}
/// "setExtFrtPts" (edge, ext): the new front points from the extensions ext, one per point.
inline int
crk_set_ext_frt_pts(OdcObject crack, Edge *edge, const float *ext)
{
  return static_cast<int>(
      OdcSendMsg(crack, "setExtFrtPts", OdcPtrToArg(edge), OdcPtrToArg(ext), 0, 0, 0, 0));
}
/// "setExtFrtPtsAuto" (edge, law, global_max): the new front points by the power law, scaled
/// to the largest extension over all fronts.
inline int
crk_set_ext_frt_pts_auto(OdcObject crack,
                         Edge *edge,
                         const DgbCrkExtPOW *law,
                         const double *global_max)
{
  return static_cast<int>(OdcSendMsg(crack, "setExtFrtPtsAuto", OdcPtrToArg(edge), OdcPtrToArg(law),
                                     OdcPtrToArg(global_max), 0, 0, 0));
}
/// "getNewFrtPts" (edge, pts): copies the new front points (n_sdv + 1) to pts.
inline int
crk_get_new_frt_pts(OdcObject crack, Edge *edge, GeoPoint *pts)
{
  return static_cast<int>(
      OdcSendMsg(crack, "getNewFrtPts", OdcPtrToArg(edge), OdcPtrToArg(pts), 0, 0, 0, 0));
}
/// "showNewFrontAuto" (edge, pts, prop): fits the new front through pts.
inline int
crk_show_new_front_auto(OdcObject crack, Edge *edge, const GeoPoint *pts, DgbAutoProp *prop)
{
  return static_cast<int>(OdcSendMsg(crack, "showNewFrontAuto", OdcPtrToArg(edge), OdcPtrToArg(pts),
                                     OdcPtrToArg(prop), 0, 0, 0));
}
/// "growCrack" (edge, -, edge_division): grows the front of edge to its fitted new front.
inline int
crk_grow_crack(OdcObject crack, Edge *edge, int edge_division)
{
  return static_cast<int>(
      OdcSendMsg(crack, "growCrack", OdcPtrToArg(edge), 0, edge_division, 0, 0, 0));
}

/// The ThreeDCrk part of a crack object of this class or a subclass; null otherwise.
ThreeDCrkPart *ThreeDCrkData(OdcObject obj);
/// Gives front slot frt n_sdv + 1 zero-filled entries in every array and clears the three
/// flags; arrays the slot already holds are not released (callers free them first). 1, or 0
/// for a slot outside 0 to alloc_fronts - 1 or a negative n_sdv.
int AllocSifResp(OdcObject obj, int frt, int n_sdv);
/// Releases every array of front slot frt, sets n_sdv 0 and clears the flags; 1, or 0 for a
/// slot out of range.
int FreeSifResp(OdcObject obj, int frt);
/// Clears the split marks of the crack's geometry vertices and of the subdomain and subregion
/// vertices below them; the current level is kept. 1.
int ClrSplitFlagsOnCrk(OdcObject obj);
/// Installs the crack classes in the crack table's reader (type 0 the shell crack, 1 to 4) and
/// the surface-crack class of the crack-growth operators.
void crk_SetClasses(void);

#endif
