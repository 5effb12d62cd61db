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

#endif
