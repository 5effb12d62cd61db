// The binary model file: the XDR records of groups, points, curves and patches written and read,
// every count checked against the bytes left.
#include "Main/zar_xdr.h"

#include "Utl/utl_echo.h"
#include "Utl/utl_mm.h"

#include "Odcp/odc_object.h"

#include <climits>
#include <cstdarg>
#include <cstddef>
#include <cstring>

namespace {

// The smallest record of each kind: an empty name is two 4-byte units.
constexpr long kMinGroup = 16;
// Name 8, coordinate 12, group 4.
constexpr long kMinPoint = 24;
// Name 8, type and coordinate count 8, group 4, centroid 12, with no coordinates.
constexpr long kMinCurve = 32;
// Name 8, eight integers 32, centroid 12; the extra-point count of newer versions is added in
// xdr_Zar_ClassDesc.
constexpr long kMinPatch = 52;
constexpr long kCoordBytes = 12;
// From this file version on, patch records carry their extra points.
constexpr int kExtraVersion = 203;

// While decoding, limit is the stream position where the file ends (-1 when the stream cannot
// tell), so that no count is believed beyond the bytes that are there.
struct XdrState {
  long limit;
  char error[160];
};
// Shared by every read and write here. zar_xdr_input and encode clear the error when they start,
// and the text then stays for zar_xdr_error until the next run.
constinit XdrState xdr_state = {-1, ""};

bool fail(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

bool
fail(const char *fmt, ...)
{
  // The first failure wins: it is the closest to the cause, and later, more general messages do
  // not replace it. Returning false lets callers write return fail(...).
  if (xdr_state.error[0] == '\0') {
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(xdr_state.error, sizeof xdr_state.error, fmt, ap);
    va_end(ap);
  }
  return false;
}

// An unknown end answers LONG_MAX, so the count checks let counts through and a short file is
// noticed when a read fails.
long
bytes_left(XDR *xdrs)
{
  if (xdr_state.limit < 0)
    return LONG_MAX;
  return xdr_state.limit - static_cast<long>(xdr_getpos(xdrs));
}

// Like the other put_ helpers it works both ways: the stream's x_op decides whether the value is
// written from v or read into it, so one sequence of calls defines the layout for both directions.
bool
put_int(XDR *xdrs, int *v)
{
  return xdr_int(xdrs, v) ? true : fail("the file ends inside a record");
}

bool
put_coord(XDR *xdrs, GeoCoord *c)
{
  return (xdr_float(xdrs, &c->x) && xdr_float(xdrs, &c->y) && xdr_float(xdrs, &c->z))
             ? true
             : fail("the file ends inside a record");
}

// A name travels as its length, then as an XDR string bounded by that length.
bool
put_name(XDR *xdrs, char name[80])
{
  // The zeroed extra byte keeps the text terminated even at kZarNameMax characters. "ABC" takes 12
  // bytes in the file: the length 3, the string's own length 3, and three characters padded to
  // four.
  char buf[kZarNameMax + 1] = {};
  char *p = buf;
  u_int n = 0;
  if (xdrs->x_op == XDR_ENCODE) {
    n = static_cast<u_int>(strnlen(name, size_t(kZarNameMax)));
    std::memcpy(buf, name, n);
    return (xdr_u_int(xdrs, &n) && xdr_string(xdrs, &p, n)) ? true
                                                            : fail("a name could not be written");
  }
  if (!xdr_u_int(xdrs, &n))
    return fail("the file ends inside a record");
  if (n > u_int(kZarNameMax))
    return fail("a name of length %u is longer than %d characters", n, kZarNameMax);
  if (!xdr_string(xdrs, &p, n))
    return fail("a name is cut short or longer than its stated length %u", n);
  // A zero byte inside the stated length ends the name there, so fewer than n characters may be
  // kept.
  const size_t k = strnlen(buf, n);
  std::memcpy(name, buf, k);
  name[k] = '\0';
  return true;
}

// A count read from the file must be non-negative and fit the bytes left at size bytes each.
bool
count_ok(XDR *xdrs, int count, long size, const char *what)
{
  if (count < 0)
    return fail("negative count %d of %s", count, what);
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
  // overflowing. With 100 bytes left and 24-byte points, 100 / 24 = 4, so 4 pass and 5 are
  // refused.
  if (xdrs->x_op == XDR_DECODE && count > 0 && count > bytes_left(xdrs) / size)
    return fail("%d %s do not fit the %ld bytes left in the file", count, what, bytes_left(xdrs));
  return true;
}

// Decoding makes the array, or sets null for a count of zero; encoding needs the caller's array
// unless the count is zero. The elements themselves are moved by the caller. The array is stored
// through the pointer at once, so whoever frees the record can reach it even if a later element
// fails.
template <typename T>
bool
put_array(XDR *xdrs, T **array, int count, long size, const char *what)
{
  if (!count_ok(xdrs, count, size, what))
    return false;
  if (xdrs->x_op == XDR_DECODE) {
    *array = count ? static_cast<T *>(utl_calloc(size_t(count), sizeof(T))) : nullptr;
  } else if (count > 0 && !*array) {
    return fail("%d %s without their array", count, what);
  }
  return true;
}

bool
put_coords(XDR *xdrs, GeoCoord **coords, int count)
{
  if (!put_array(xdrs, coords, count, kCoordBytes, "coordinates"))
    return false;
  for (int i = 0; i < count; ++i)
    if (!put_coord(xdrs, &(*coords)[i]))
      return false;
  return true;
}

void
free_groups(Zar_ClassDesc *d)
{
  if (d->groups)
    utl_free(d->groups);
  d->groups = nullptr;
}

} // namespace

const char *
zar_xdr_error(void)
{
  return xdr_state.error;
}

// The order of the calls in this and the other record functions is the file layout; changing it
// makes existing files unreadable.
int
__xdr_Zar_GroupClass(XDR *xdrs, ZarGroupClass *rec)
{
  return put_name(xdrs, rec->name) && put_int(xdrs, &rec->group) && put_int(xdrs, &rec->grp_id);
}

int
__xdr_Zar_PointClass(XDR *xdrs, ZarPointClass *rec)
{
  return put_name(xdrs, rec->name) && put_coord(xdrs, &rec->point) && put_int(xdrs, &rec->group);
}

int
__xdr_Zar_Curve_Class(XDR *xdrs, ZarCurveClass *rec)
{
  // The count must come before the coordinates: when decoding, put_coords takes its size from the
  // num_coord just read.
  return put_name(xdrs, rec->name) && put_int(xdrs, &rec->curve_type) &&
         put_int(xdrs, &rec->num_coord) && put_coords(xdrs, &rec->coords, rec->num_coord) &&
         put_int(xdrs, &rec->group) && put_coord(xdrs, &rec->centroid);
}

int
__xdr_Zar_Patch_Class(XDR *xdrs, ZarPatchClass *rec, int version)
{
  if (!(put_name(xdrs, rec->name) && put_int(xdrs, &rec->patch_type) &&
        put_int(xdrs, &rec->num_coord) && put_coords(xdrs, &rec->coords, rec->num_coord) &&
        put_int(xdrs, &rec->num_u) && put_int(xdrs, &rec->num_v) && put_int(xdrs, &rec->group) &&
        put_int(xdrs, &rec->material) && put_int(xdrs, &rec->interior) &&
        put_int(xdrs, &rec->normal_dir) && put_coord(xdrs, &rec->centroid)))
    return 0;
  // Files before version 203 have no extra-point fields. Decoding then sets the count to zero, and
  // encoding for such a version leaves any extra points out.
  if (version < kExtraVersion) {
    if (xdrs->x_op == XDR_DECODE)
      rec->num_extra = 0;
    return 1;
  }
  if (!put_int(xdrs, &rec->num_extra) ||
      !put_array(xdrs, &rec->extra_pts, rec->num_extra, 4, "extra-point values"))
    return 0;
  for (int i = 0; i < rec->num_extra; ++i)
    if (!put_int(xdrs, &rec->extra_pts[i]))
      return 0;
  return 1;
}

int
xdr_Zar_GroupClass(XDR *xdrs, ZarGroupClass **array, int count)
{
  if (!put_array(xdrs, array, count, kMinGroup, "group records"))
    return 0;
  for (int i = 0; i < count; ++i)
    if (!__xdr_Zar_GroupClass(xdrs, &(*array)[i]))
      return 0;
  return 1;
}

int
xdr_Zar_PointClass(XDR *xdrs, ZarPointClass **array, int count)
{
  if (!put_array(xdrs, array, count, kMinPoint, "point records"))
    return 0;
  for (int i = 0; i < count; ++i)
    if (!__xdr_Zar_PointClass(xdrs, &(*array)[i]))
      return 0;
  return 1;
}

int
xdr_Zar_Curve_Class(XDR *xdrs, ZarCurveClass **array, int count)
{
  if (!put_array(xdrs, array, count, kMinCurve, "curve records"))
    return 0;
  for (int i = 0; i < count; ++i)
    if (!__xdr_Zar_Curve_Class(xdrs, &(*array)[i]))
      return 0;
  return 1;
}

int
xdr_Zar_Patch_Class(XDR *xdrs, ZarPatchClass **array, int count, int version)
{
  if (!put_array(xdrs, array, count, kMinPatch, "patch records"))
    return 0;
  for (int i = 0; i < count; ++i)
    if (!__xdr_Zar_Patch_Class(xdrs, &(*array)[i], version))
      return 0;
  return 1;
}

// Decoding, the counts are all read first and checked together against the bytes left, so
// that no array is made for a file that cannot hold it.
int
xdr_Zar_ClassDesc(XDR *xdrs, Zar_ClassDesc **desc)
{
  if (xdrs->x_op != XDR_ENCODE && xdrs->x_op != XDR_DECODE)
    return 0;
  Zar_ClassDesc *d = *desc;
  if (xdrs->x_op == XDR_DECODE)
    d = static_cast<Zar_ClassDesc *>(utl_calloc(1, sizeof(Zar_ClassDesc)));
  else if (!d)
    return fail("no description to write");
  // When encoding these are the real counts; when decoding they start from the fresh description
  // and are overwritten below. They stay apart from the description until it is known which arrays
  // exist.
  int counts[4] = {d->num_groups, d->num_points, d->num_curves, d->num_patches};
  bool ok = put_int(xdrs, &d->version);
  for (int &c : counts)
    ok = ok && put_int(xdrs, &c);
  if (ok && xdrs->x_op == XDR_DECODE) {
    const long patch = kMinPatch + (d->version >= kExtraVersion ? 4 : 0);
    const long sizes[4] = {kMinGroup, kMinPoint, kMinCurve, patch};
    const char *names[4] = {"groups", "points", "curves", "patches"};
    // Each count may fit alone while the sum does not, so the smallest sizes are added up. For
    // version 300 with 1 group, 2 points, no curves and 1 patch, need is 16 + 48 + 0 + 56 = 120
    // bytes.
    long need = 0;
    for (int k = 0; k < 4 && ok; ++k) {
      ok = count_ok(xdrs, counts[k], sizes[k], names[k]);
      need += ok ? counts[k] * sizes[k] : 0;
    }
    if (ok && need > bytes_left(xdrs))
      ok = fail("the records do not fit the %ld bytes left in the file", bytes_left(xdrs));
  }
  // Records are counted in the description only once their array exists, so that a failed
  // decoding frees exactly what was made.
  ok = ok && xdr_Zar_GroupClass(xdrs, &d->groups, counts[0]) && (d->num_groups = counts[0], true);
  ok = ok && xdr_Zar_PointClass(xdrs, &d->points, counts[1]) && (d->num_points = counts[1], true);
  // Curves and patches own arrays of their own, so their counts go in before their records are
  // decoded: should the third of five curves fail, zar_free_desc must walk the records to free the
  // coordinates already read.
  if (ok && xdrs->x_op == XDR_DECODE)
    d->num_curves = counts[2], d->num_patches = counts[3];
  ok = ok && xdr_Zar_Curve_Class(xdrs, &d->curves, counts[2]);
  ok = ok && xdr_Zar_Patch_Class(xdrs, &d->patches, counts[3], d->version);
  if (xdrs->x_op == XDR_DECODE) {
    if (!ok) {
      // A count without its array is put back to zero before the half-built description is freed.
      // The caller's pointer is set only on full success, so after a failure it keeps its former
      // value.
      if (!d->curves)
        d->num_curves = 0;
      if (!d->patches)
        d->num_patches = 0;
      if (!d->points)
        d->num_points = 0;
      zar_free_desc(d);
      return 0;
    }
    *desc = d;
  }
  return ok ? 1 : 0;
}

// Frees the description with its arrays and those inside curve and patch records, so the counts
// must match the arrays. Null is accepted.
int
zar_free_desc(Zar_ClassDesc *desc)
{
  if (!desc)
    return 1;
  if (desc->points)
    utl_free(desc->points);
  if (desc->curves) {
    for (int i = 0; i < desc->num_curves; ++i)
      if (desc->curves[i].coords)
        utl_free(desc->curves[i].coords);
    utl_free(desc->curves);
  }
  if (desc->patches) {
    for (int i = 0; i < desc->num_patches; ++i) {
      if (desc->patches[i].coords)
        utl_free(desc->patches[i].coords);
      if (desc->patches[i].extra_pts)
        utl_free(desc->patches[i].extra_pts);
    }
    utl_free(desc->patches);
  }
  free_groups(desc);
  utl_free(desc);
  return 1;
}

namespace {

// Leaves fd open and the description with its caller, whatever the outcome.
int
encode(Zar_ClassDesc *desc, FILE *fd, const char *who)
{
  xdr_state.error[0] = '\0';
  XDR xdrs;
  xdrstdio_create(&xdrs, fd, XDR_ENCODE);
  bool ok = xdr_Zar_ClassDesc(&xdrs, &desc) != 0;
  xdr_destroy(&xdrs);
  // The flush comes before the test of ok so that it also runs after a failed encoding; a full
  // disk may show itself only here, when buffered data is really written.
  ok = std::fflush(fd) == 0 && std::ferror(fd) == 0 && ok;
  if (!ok) {
    fail("the stream refused the data");
    utl_echo_printf("%s: the model file was not written whole (%s)\n", who, xdr_state.error);
  }
  return ok ? 1 : 0;
}

} // namespace

// The model fills an empty description through xDR_Write, and it is freed here with its arrays
// whether or not the writing succeeds.
int
zar_xdr_output(OdcObject model, FILE *fd)
{
  auto *desc = static_cast<Zar_ClassDesc *>(utl_calloc(1, sizeof(Zar_ClassDesc)));
  OdcSendMsg(model, "xDR_Write", OdcPtrToArg(desc), 0, 0, 0, 0, 0);
  const int ok = encode(desc, fd, "zar_xdr_output");
  zar_free_desc(desc);
  return ok;
}

// Unlike zar_xdr_output, this leaves the description to the caller, who must free it.
int
zar_trn_xdr_output(Zar_ClassDesc *desc, FILE *fd)
{
  return encode(desc, fd, "zar_trn_xdr_output");
}

int
zar_xdr_input(OdcObject model, FILE *fd)
{
  xdr_state.error[0] = '\0';
  xdr_state.limit = -1;
  const long start = std::ftell(fd);
  // The end is measured by seeking there and back, so reading may begin in the middle of a file.
  // Both limit and the position from xdr_getpos count from the file's start, which lets bytes_left
  // subtract them.
  if (start >= 0 && std::fseek(fd, 0, SEEK_END) == 0) {
    xdr_state.limit = std::ftell(fd);
    if (std::fseek(fd, start, SEEK_SET) != 0)
      xdr_state.limit = -1;
  }
  XDR xdrs;
  xdrstdio_create(&xdrs, fd, XDR_DECODE);
  Zar_ClassDesc *desc = nullptr;
  bool ok = xdr_Zar_ClassDesc(&xdrs, &desc) != 0;
  // Bytes after the last record mean that the counts and the contents disagree, so the file is
  // refused before the model sees any of it. The check is skipped when the end is unknown.
  if (ok && xdr_state.limit >= 0 && bytes_left(&xdrs) != 0)
    ok = fail("%ld bytes follow the last record", bytes_left(&xdrs));
  xdr_destroy(&xdrs);
  xdr_state.limit = -1;
  if (!ok) {
    // The description is null after a failed decoding but a whole one when bytes were left over;
    // zar_free_desc takes both.
    zar_free_desc(desc);
    utl_echo_printf("zar_xdr_input: the model file is refused: %s\n", xdr_state.error);
    return 0;
  }
  // The description and its arrays are freed as soon as this message returns, whether the model
  // took the records or not.
  const OdcReturnVal taken = OdcSendMsg(model, "xDR_Read", OdcPtrToArg(desc), 0, 0, 0, 0, 0);
  zar_free_desc(desc);
  if (!taken) {
    fail("the model refused a record");
    return 0;
  }
  return 1;
}
