#ifndef ZR_MAIN_ZAR_XDR_H
#define ZR_MAIN_ZAR_XDR_H

// The binary model file: a model's groups, points, curves and patches as XDR records (4-byte
// big-endian units) on a standard I/O stream that the caller opens and closes. Writers answer
// 1 when every value reached the stream, else 0 with a message; the reader refuses a short or
// corrupt file with a message and leaves the model as it was.

#include "Gobj/zar_xdr.h"

#include "Odcp/odc_defs.h"

#include <rpc/types.h>
#include <rpc/xdr.h>

#include <cstdio>

/// Writes the model to fd (which it flushes); 1 or 0.
int zar_xdr_output(OdcObject model, FILE *fd);
/// Writes a description built by a translator; the caller keeps and frees it. 1 or 0.
int zar_trn_xdr_output(Zar_ClassDesc *desc, FILE *fd);
/// Reads fd into the (empty) model: 1 when the whole file was decoded and taken by the model,
/// else 0 with a message and the model unchanged.
int zar_xdr_input(OdcObject model, FILE *fd);
/// Releases a description with every array it owns; null is ignored. Always 1.
int zar_free_desc(Zar_ClassDesc *desc);

/// Encodes *desc or, decoding, allocates *desc (freed with zar_free_desc) and fills it; 0 at
/// the first value that cannot be moved or a count, length or kind that cannot be right.
int xdr_Zar_ClassDesc(XDR *xdrs, Zar_ClassDesc **desc);
/// The arrays of count records (allocated into *array when decoding); 0 at the first failure.
int xdr_Zar_GroupClass(XDR *xdrs, ZarGroupClass **array, int count);
int xdr_Zar_PointClass(XDR *xdrs, ZarPointClass **array, int count);
int xdr_Zar_Curve_Class(XDR *xdrs, ZarCurveClass **array, int count);
/// Patch records carry their extra points from file version 203 on.
int xdr_Zar_Patch_Class(XDR *xdrs, ZarPatchClass **array, int count, int version);
/// One record each (coords and extra_pts allocated when decoding); 0 at the first failure.
int __xdr_Zar_GroupClass(XDR *xdrs, ZarGroupClass *rec);
int __xdr_Zar_PointClass(XDR *xdrs, ZarPointClass *rec);
int __xdr_Zar_Curve_Class(XDR *xdrs, ZarCurveClass *rec);
int __xdr_Zar_Patch_Class(XDR *xdrs, ZarPatchClass *rec, int version);

/// The reason the last decoding or writing failed ("" when none did), for the caller's message.
const char *zar_xdr_error(void);

#endif
