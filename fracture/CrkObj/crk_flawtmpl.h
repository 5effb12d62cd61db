#ifndef CRK_FLAWTMPL_H
#define CRK_FLAWTMPL_H

// The flaw shapes as templates of the flaw-template dialog: for each shape its picture (segments
// and labels in the unit square), the dialog item table that edits its parameter record, the
// arguments of the dialog widget, and the operations that build and free its description.
// The seven objects are static for the life of the program; each holds at most one
// description, built from its record by arb_crack_points and released by
// arb_crack_free_points.
#include <X11/Intrinsic.h>

#include "CrkObj/crk_flawshape.h"
#include "Xtk/diagram.h"
#include "Xtk/dialog.h"

struct ArbCrackObject;
typedef ArbCrackObject *ArbCrack;

struct ArbCrackObject {
  VyxScale scale;        ///< drawing range of the picture: 0 to 1 in x and y
  VyxVectorList vectors; ///< segments of the picture
  int num_vectors;
  VyxStringList strings; ///< labels of the picture ("o" marks a control point)
  int num_strings;
  VyxDialogList dialog; ///< item table: the picture, then the parameters
  int num_ditems;
  Arg *widget_args;         ///< items, item count, no button row, space 1, margin 0
  int num_args;             ///< 6
  char *dialog_data;        ///< the shape's parameter record (ArbQrtrRec ... ArbDonutRec)
  ArbCrackPointDesc points; ///< the current description, null when none
  ArbCrackPointDesc (*arb_crack_points)(ArbCrack obj);
  void (*arb_crack_free_points)(ArbCrack obj);
};

extern ArbCrackObject arbQrtrEllipseObject;
extern ArbCrackObject arbHalfEllipseObject;
extern ArbCrackObject arbFullEllipseObject;
extern ArbCrackObject arbPartEllipseObject;
extern ArbCrackObject arbThroughObject;
extern ArbCrackObject arbExtHalfEllipseObject;
extern ArbCrackObject arbDonutObject;

/// The objects the template dialog uses.
extern ArbCrack arbQrtrEllipse;
extern ArbCrack arbHalfEllipse;
extern ArbCrack arbFullEllipse;
extern ArbCrack arbPartEllipse;
extern ArbCrack arbThrough;
extern ArbCrack arbExtHalfEllipse;
extern ArbCrack arbDonut;

/// Build operations: free the object's description, build a new one from its record, keep it in
/// points and return it. The curve-fit index of the record goes through ArbCurveFitChoice; the
/// full ellipse and the donut read their point count as a toggle index (ArbToggleCount); the
/// half ellipse chooses its faces and point count from a and b.
ArbCrackPointDesc ArbQrtrEllipsePoints(ArbCrack obj);
ArbCrackPointDesc ArbHalfEllipsePoints(ArbCrack obj);
ArbCrackPointDesc ArbFullEllipsePoints(ArbCrack obj);
/// An angle c outside 0 to 360 degrees is refused with a line on standard output: the object
/// is left without a description and the result is null.
ArbCrackPointDesc ArbPartEllipsePoints(ArbCrack obj);
ArbCrackPointDesc ArbThroughPoints(ArbCrack obj);
ArbCrackPointDesc ArbExtHalfEllipsePoints(ArbCrack obj);
ArbCrackPointDesc ArbDonutPoints(ArbCrack obj);

/// Free operations: release the object's description and set points to null; nothing when
/// there is none.
void ArbQrtrEllipseFreePoints(ArbCrack obj);
void ArbHalfEllipseFreePoints(ArbCrack obj);
void ArbFullEllipseFreePoints(ArbCrack obj);
void ArbPartEllipseFreePoints(ArbCrack obj);
void ArbThroughFreePoints(ArbCrack obj);
void ArbExtHalfEllipseFreePoints(ArbCrack obj);
void ArbDonutFreePoints(ArbCrack obj);

#endif
