#ifndef CRK_GROW_INT_H
#define CRK_GROW_INT_H

// Shared by the growth files of the crack-object module: the records of the growth dialogs,
// which persist for the whole run, and small steps every growth method takes.

#include "CrkObj/crk_threed.h"
#include "Dgb/dgb_crk.h"
#include "Odcp/odc_defs.h"

/// The dialog records of the growth step, with their first-use defaults given once; the
/// program reset does not clear them.
struct CrkGrowRecords {
  DgbCrkModel model;
  DgbCrkExtPOW pow;
  DgbCrkExtK1c k1c;
  DgbCrkExtKEff keff;
  DgbPoly poly;
  bool poly_set; ///< the fit record has had its first-use defaults
};
CrkGrowRecords *crk_grow_records(void);

/// The front of the edge ("getFrontFromEdge") and its response record; null when the edge is
/// on no front of the crack.
SifResp *crk_grow_front(OdcObject crk, Edge *edge, int *frt);
/// Marks freshly written extensions or new points: ext_avail set, fit_avail cleared.
void crk_grow_mark_new(SifResp *r);
/// new_pts = pts + ext dir, the closed-front rule, the highlight and the flags.
void crk_grow_new_points(OdcObject crk, int frt, SifResp *r);
/// The closed-front rule alone: new point 0 takes new point n - 1.
void crk_grow_close(OdcObject crk, int frt, SifResp *r);
/// Draws n points highlighted.
void crk_grow_hilite(int n, const GeoPoint *pts);

/// Information message through the message hook and its diagnostic line by the echo rule.
void crk_grow_report(const char *message, const char *diagnostic);

// ---- The edges of one topological growth step.

#include "Red/red_pnts.h"

#include <vector>

/// The new front edges in chain order, the start and end vertex of each (the start nearer its
/// first point) and the fit-point index of each vertex; an edge slot may be empty (a stretch
/// outside the body).
struct CrkNewFront {
  std::vector<Edge *> edges;
  std::vector<Vertex *> v0, v1;
  std::vector<int> i0, i1;
};

/// The state of one growth step of front frt.
struct CrkGrowStep {
  OdcObject crk;
  int frt;
  SifResp *r;
  float tol;       ///< 0.1 of the crack tolerance
  float front_len; ///< length of the old front
  std::vector<Vertex *> old_v;
  std::vector<Edge *> old_e;
  CrkNewFront nf;
  std::vector<Edge *> connect; ///< edges joining the old and the new front
  std::vector<Edge *> inter;   ///< transition and inter-front edges
};

/// The steps of "growCrack"; each 1, or 0 with its message at the first failure.
int CreateEdges(OdcObject crk, int frt, Reg_pnt *fit_pts, int *n_edges, Edge ***edges);
int CreateNewFrontEdges(CrkGrowStep *g, const std::vector<int> &located);
int CreateConnectEdges(CrkGrowStep *g);
int AddConnectEdge(CrkGrowStep *g, Vertex *a, Vertex *b, int ref_pt, Region *reg, float *tol);
int AddInterfaceEdge(CrkGrowStep *g);
int CreateInterFrontEdge(CrkGrowStep *g);

#endif
