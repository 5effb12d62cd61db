// The flaw-template objects of the flaw-template dialog: the picture, the parameter dialog and
// the point operations of every standard flaw shape.
#include "CrkObj/crk_flawtmpl.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "Xtk/button.h"
#include "Xtk/field.h"
#include "Xtk/label.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sine and cosine for the pictures, which are laid out at compile time: Taylor series on the
// argument reduced to [-pi, pi], exact to the last bits there.
constexpr double
cx_sin(double x)
{
  // The series loses accuracy quickly for large arguments, so whole turns are taken off first.
  // cx_cos at 360 degrees, for instance, asks for 2.5 pi, which comes down to pi / 2.
  while (x > kPi)
    x -= 2.0 * kPi;
  while (x < -kPi)
    x += 2.0 * kPi;
  double term = x, sum = x;
  for (int k = 1; k < 16; k++) {
    // Each term comes from the one before: the first pass turns x into -x^3 / 6, the second that
    // into x^5 / 120. The last power is x^31, whose term at pi is about 3e-19, below what a double
    // sum near 1 can show.
    term *= -x * x / double((2 * k) * (2 * k + 1));
    sum += term;
  }
  return sum;
}

constexpr double
cx_cos(double x)
{
  return cx_sin(x + kPi / 2.0);
}

// A piece of a picture: a line, segs chords of an ellipse, or segs chords of a parabola.
enum PieceKind { kLine, kArc, kParabola };
struct Piece {
  PieceKind kind;
  // The meaning depends on kind: a line holds its two end points, an arc centre, semi-axes and
  // angles in degrees, a parabola its two x values and three heights. The helpers below fill
  // unused places with 0.
  double p[6];
  int segs;
};

constexpr Piece
line(double x0, double y0, double x1, double y1)
{
  return {kLine, {x0, y0, x1, y1, 0.0, 0.0}, 1};
}

/// The ellipse about (cx, cy) with semi-axes rx, ry from deg0 to deg1 degrees.
constexpr Piece
arc(double cx, double cy, double rx, double ry, double deg0, double deg1, int segs)
{
  return {kArc, {cx, cy, rx, ry, deg0, deg1}, segs};
}

/// The parabola from x0 to x1 through the heights y0, ym (half way) and y1, at equal steps of x.
constexpr Piece
parabola(double x0, double x1, double y0, double ym, double y1, int segs)
{
  return {kParabola, {x0, x1, y0, ym, y1, 0.0}, segs};
}

// Not constexpr: reached only when a picture's pieces do not make its count of segments, it
// stops the compile-time layout of that picture.
void
picture_count_mismatch()
{}

// Expands the pieces into exactly N chords, in the order given. N must be the sum of the pieces'
// segs: two lines and an arc of 9 chords make 11. Because the pictures are constinit, this runs in
// the compiler, and a wrong N stops the build.
template <size_t N>
constexpr std::array<VyxVector, N>
draw(std::initializer_list<Piece> pieces)
{
  std::array<VyxVector, N> v{};
  size_t n = 0;
  // Gives the point of a piece at u from 0 to 1. The parabola uses the same polynomial as
  // ArbGenThrough, but at equal steps of x instead of equal arc length.
  auto at = [](const Piece &c, double u) {
    const double *p = c.p;
    if (c.kind == kArc) {
      const double t = (p[4] + (p[5] - p[4]) * u) * kPi / 180.0;
      return std::array<double, 2>{p[0] + p[2] * cx_cos(t), p[1] + p[3] * cx_sin(t)};
    }
    if (c.kind == kParabola)
      return std::array<double, 2>{p[0] + (p[1] - p[0]) * u,
                                   p[2] + (4 * p[3] - 3 * p[2] - p[4]) * u +
                                       (2 * p[4] + 2 * p[2] - 4 * p[3]) * u * u};
    return std::array<double, 2>{p[0] + (p[2] - p[0]) * u, p[1] + (p[3] - p[1]) * u};
  };
  for (const Piece &c : pieces)
    for (int i = 0; i < c.segs; i++) {
      // Tested before the write, so too many pieces are caught by this call and not by an access
      // past the end of v.
      if (n == N)
        picture_count_mismatch();
      // The end of chord i and the start of chord i + 1 are computed from the same fraction, so
      // neighbouring chords meet without a gap.
      const auto a = at(c, double(i) / c.segs), b = at(c, double(i + 1) / c.segs);
      v[n++] = {float(a[0]), float(a[1]), float(b[0]), float(b[1])};
    }
  // Catches the opposite case: too few pieces would leave chords of zero length at the origin.
  if (n != N)
    picture_count_mismatch();
  return v;
}

// Quarter ellipse: the axes and the front from the x axis to the y axis.
constinit std::array<VyxVector, 11> quarter_vectors = draw<11>({
    line(0.2222, 0.3889, 0.7778, 0.3889),
    line(0.2222, 0.3889, 0.2222, 0.7222),
    arc(0.2222, 0.3889, 0.4445, 0.2222, 0.0, 90.0, 9),
});
// Two lines and 18 chords of 10 degrees. The vertical axis ends at 0.7222, beyond the apex of the
// front at 0.3889 + 0.2222 = 0.6111.
constinit std::array<VyxVector, 20> half_vectors = draw<20>({
    line(0.1111, 0.3889, 0.8889, 0.3889),
    line(0.5, 0.3889, 0.5, 0.7222),
    arc(0.5, 0.3889, 0.3111, 0.2222, 0.0, 180.0, 18),
});
// The full turn takes 36 chords of 10 degrees, with the two axes crossing at the centre.
constinit std::array<VyxVector, 38> full_vectors = draw<38>({
    line(0.1111, 0.4444, 0.8889, 0.4444),
    line(0.5, 0.1667, 0.5, 0.7222),
    arc(0.5, 0.4444, 0.3111, 0.2222, 0.0, 360.0, 36),
});
// Partial ellipse: the half-ellipse axes, 130 degrees of the ellipse, the radius at the end of
// the sector and the arc that marks its angle.
constinit std::array<VyxVector, 30> part_vectors = draw<30>({
    line(0.1111, 0.3889, 0.8889, 0.3889),
    line(0.5, 0.3889, 0.5, 0.7222),
    arc(0.5, 0.3889, 0.3111, 0.2222, 0.0, 130.0, 13),
    line(0.5, 0.3889, 0.2222, 0.6111),
    arc(0.5, 0.3889, 0.1111, 0.1111, 0.0, 140.0, 14),
});
// Through crack: the outline of the cut, the axes and the parabolic front through (0, a),
// (d/2, b) and (d, c).
constinit std::array<VyxVector, 26> through_vectors = draw<26>({
    line(0.2222, 0.4444, 0.7778, 0.4444),
    line(0.2222, 0.4444, 0.2222, 0.5556),
    line(0.5, 0.4444, 0.5, 0.7222),
    line(0.7778, 0.4444, 0.7778, 0.7778),
    line(0.8222, 0.4444, 0.8667, 0.4444),
    line(0.2222, 0.7778, 0.2222, 0.6),
    parabola(0.2222, 0.7778, 0.5556, 0.7222, 0.7778, 20),
});
// Extended half ellipse: the mouth in three pieces, the flat bottom between its verticals, the
// two quarter ellipses at the sides, and the axes.
constinit std::array<VyxVector, 20> ext_vectors = draw<20>({
    line(0.1111, 0.3889, 0.3333, 0.3889),
    line(0.3333, 0.3889, 0.6667, 0.3889),
    line(0.6667, 0.3889, 0.8889, 0.3889),
    line(0.3333, 0.3889, 0.3333, 0.6111),
    line(0.6667, 0.3889, 0.6667, 0.6111),
    line(0.3333, 0.6111, 0.6667, 0.6111),
    arc(0.3333, 0.3889, 0.2222, 0.2222, 180.0, 90.0, 6),
    arc(0.6667, 0.3889, 0.2222, 0.2222, 90.0, 0.0, 6),
    line(0.5, 0.3889, 0.5, 0.7778),
    line(0.5, 0.3889, 0.94, 0.3889),
});
// Donut: the radial edges along the axes, both rings and the axes.
constexpr double kRing0 = 0.1667, kRing1 = 0.3889;
// Four radial lines, twice 12 chords of 30 degrees and two axes make 30. The radial lines and the
// rings share kRing0 and kRing1, so they keep meeting when a radius is changed.
constinit std::array<VyxVector, 30> donut_vectors = draw<30>({
    line(0.5 + kRing0, 0.5, 0.5 + kRing1, 0.5),
    line(0.5, 0.5 + kRing0, 0.5, 0.5 + kRing1),
    line(0.5 - kRing0, 0.5, 0.5 - kRing1, 0.5),
    line(0.5, 0.5 - kRing0, 0.5, 0.5 - kRing1),
    arc(0.5, 0.5, kRing0, kRing0, 0.0, 360.0, 12),
    arc(0.5, 0.5, kRing1, kRing1, 0.0, 360.0, 12),
    line(0.5, 0.5, 0.5, 0.95),
    line(0.5, 0.5, 0.95, 0.5),
});

// Labels are anchored at their point's code 4.
constexpr VyxLocation kLabelLocation = 4;

// The cast only fits the literal to the record's char pointer; the text itself is a string literal
// and must never be written through it.
constexpr VyxString
text(double x, double y, const char *s)
{
  return {float(x), float(y), const_cast<char *>(s), kLabelLocation};
}

// The "o" strings mark the control points that the generator creates, shifted slightly from the
// drawn corners. Moving a line in quarter_vectors means moving the matching marks here as well.
constinit std::array<VyxString, 7> quarter_strings = {
    text(0.4444, 0.3333, "b"), text(0.1667, 0.52, "a"), text(0.8333, 0.3889, "x"),
    text(0.2222, 0.8222, "y"), text(0.225, 0.415, "o"), text(0.225, 0.625, "o"),
    text(0.665, 0.415, "o")};
// The four marks are the control points that every face count shares; the additional ones for 4 or
// 6 faces are not drawn.
constinit std::array<VyxString, 8> half_strings = {
    text(0.6667, 0.3333, "b"), text(0.4444, 0.52, "a"),  text(0.9444, 0.3889, "x"),
    text(0.5, 0.8222, "y"),    text(0.5063, 0.415, "o"), text(0.5063, 0.64, "o"),
    text(0.193, 0.415, "o"),   text(0.81, 0.415, "o")};
constinit std::array<VyxString, 9> full_strings = {
    text(0.6667, 0.3889, "b"), text(0.4444, 0.56, "a"), text(0.9444, 0.4444, "x"),
    text(0.5, 0.8222, "y"),    text(0.5067, 0.46, "o"), text(0.5067, 0.245, "o"),
    text(0.5067, 0.687, "o"),  text(0.193, 0.46, "o"),  text(0.81, 0.46, "o")};
// The marks show the layout of a sector with two arcs: both ends of the front, the centre and the
// point at 90 degrees. "c" stands beside the angle mark, since it is an angle and not a length.
constinit std::array<VyxString, 9> part_strings = {
    text(0.6667, 0.3333, "b"), text(0.4444, 0.56, "a"), text(0.6111, 0.5, "c"),
    text(0.9444, 0.3889, "x"), text(0.5, 0.8222, "y"),  text(0.5063, 0.415, "o"),
    text(0.5063, 0.64, "o"),   text(0.3, 0.568, "o"),   text(0.81, 0.415, "o")};
constinit std::array<VyxString, 11> through_strings = {
    text(0.1667, 0.52, "a"),     text(0.4444, 0.5667, "b"),   text(0.7222, 0.6111, "c"),
    text(0.3611, 0.3333, "d/2"), text(0.6389, 0.3333, "d/2"), text(0.9111, 0.4444, "x"),
    text(0.2222, 0.8444, "y"),   text(0.23, 0.46, "o"),       text(0.23, 0.575, "o"),
    text(0.78, 0.46, "o"),       text(0.78, 0.79, "o")};
// "a" appears twice because both side quarters have the same semi-axis along x. The six marks
// correspond to the six control points of ExtHalfEllipsePoints.
constinit std::array<VyxString, 12> ext_strings = {
    text(0.5, 0.3333, "b"),   text(0.29, 0.52, "c"),   text(0.2, 0.3333, "a"),
    text(0.777, 0.3333, "a"), text(0.95, 0.35, "x"),   text(0.5, 0.85, "y"),
    text(0.118, 0.402, "o"),  text(0.885, 0.402, "o"), text(0.336, 0.402, "o"),
    text(0.672, 0.402, "o"),  text(0.336, 0.623, "o"), text(0.672, 0.623, "o")};
constinit std::array<VyxString, 14> donut_strings = {
    text(0.625, 0.44, "a"),  text(0.845, 0.44, "b"),  text(0.56, 0.625, "c"),
    text(0.56, 0.845, "d"),  text(1.05, 0.5, "x"),    text(0.45, 0.99, "y"),
    text(0.51, 0.339, "o"),  text(0.341, 0.502, "o"), text(0.115, 0.51, "o"),
    text(0.502, 0.118, "o"), text(0.665, 0.512, "o"), text(0.502, 0.674, "o"),
    text(0.888, 0.512, "o"), text(0.502, 0.89, "o")};

// Matches the 0 to 1 coordinates in which the vectors and strings are laid out.
constinit VyxScaleRec quarter_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec half_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec full_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec part_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec through_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec ext_scale = {0.0f, 1.0f, 0.0f, 1.0f};
constinit VyxScaleRec donut_scale = {0.0f, 1.0f, 0.0f, 1.0f};

// Defaults of the item tables; the parameter records start with the same values.
constexpr int kQuarterPoints = 16, kHalfPoints = 24, kPartPoints = 16, kThroughPoints = 8;
// kCountIndex and kFitIndex are positions in the choice lists, not values: 1 stands for 64 points
// and 0 for "bsp".
constexpr int kExtPoints = 12, kCountIndex = 1, kFitIndex = 0, kOffSurface = 0;
constexpr float kLength = 1.0f, kAngle = 90.0f;

// The item tables store addresses of these variables, so they need static storage and cannot be
// replaced by the constants. Several are shared: default_length serves the length fields of every
// dialog, so a change to it reaches all seven tables.
int default_quarter_points = kQuarterPoints;
int default_half_points = kHalfPoints;
int default_part_points = kPartPoints;
int default_through_points = kThroughPoints;
int default_ext_points = kExtPoints;
int default_count_index = kCountIndex;
int default_fit_index = kFitIndex;
int default_off_surface = kOffSurface;
float default_length = kLength;
float default_angle = kAngle;

// The dialog's parameters live here between calls, and the point operations read them back through
// dialog_data. The initializers are positional and must follow the member order of the record.
constinit ArbQrtrRec quarter_rec = {kQuarterPoints, kLength, kLength, kFitIndex};
constinit ArbHalfRec half_rec = {kHalfPoints, kLength, kLength, kFitIndex};
// num_pts holds a toggle index in this record, and in the donut's, where the other records hold a
// real count. ArbToggleCount turns 1 into 64.
constinit ArbFullRec full_rec = {kCountIndex, kLength, kLength, kFitIndex};
constinit ArbPartRec part_rec = {kPartPoints, kLength, kLength, kAngle, kFitIndex};
constinit ArbThroughRec through_rec = {kThroughPoints, kLength, kLength,
                                       kLength,        kLength, kFitIndex};
constinit ArbExtRec ext_rec = {kExtPoints, kLength, kLength, kLength, kFitIndex};
constinit ArbDonutRec donut_rec = {kCountIndex, kLength,     kLength,    kLength,
                                   kLength,     kOffSurface, kOffSurface};

// The position of an entry is the value stored in the record. Reordering the list would silently
// change what ArbCurveFitChoice makes of it: "p3" is index 2 and becomes degree 3. The null ends
// the list.
const char *fit_choices[] = {"bsp", "p2", "p3", "p4", nullptr};
// The order has to agree with ArbToggleCount, which maps 0, 1 and any other index to 36, 64 and
// 128.
const char *count_choices[] = {"36", "64", "128", nullptr};
const char *inner_choice[] = {"inner edges on surface", nullptr};
const char *outer_choice[] = {"outer edges on surface", nullptr};

Arg label_args[] = {{"vyxJustify", 2}};
Arg field_args[] = {{"vyxEditable", 1}, {"vyxJustify", 1}, {"vyxInitialSize", 10}};
// An Xt argument value is an integer wide enough for a pointer, which is why the list is passed by
// a cast. The list must stay alive as long as the argument is used; static storage sees to that.
Arg fit_args[] = {{"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)fit_choices}};
Arg count_args[] = {
    {"vyxToggleType", 0}, {"vyxOrientation", 1}, {"vyxList", (XtArgVal)count_choices}};
Arg inner_args[] = {
    {"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)inner_choice}};
Arg outer_args[] = {
    {"vyxToggleType", 1}, {"vyxOrientation", 2}, {"vyxList", (XtArgVal)outer_choice}};

// The picture's arguments of the diagram in the first row of a table.
struct PictureArgs {
  // Wrapped in a struct because a function cannot return a plain array. The item made by picture
  // keeps a pointer to it, so the struct has to be a lasting object.
  Arg a[5];
};

// Deduces both counts from the array types, so they cannot drift from the data. The parameters are
// references because their addresses are kept: a copy would be gone on return.
template <size_t V, size_t S>
PictureArgs
picture_args(std::array<VyxVector, V> &vectors,
             std::array<VyxString, S> &strings,
             VyxScaleRec &scale)
{
  return {{{"vyxVectorList", (XtArgVal)vectors.data()},
           {"vyxNumVectors", XtArgVal(V)},
           {"vyxStringList", (XtArgVal)strings.data()},
           {"vyxNumStrings", XtArgVal(S)},
           {"vyxScale", (XtArgVal)&scale}}};
}

PictureArgs quarter_picture = picture_args(quarter_vectors, quarter_strings, quarter_scale);
PictureArgs half_picture = picture_args(half_vectors, half_strings, half_scale);
PictureArgs full_picture = picture_args(full_vectors, full_strings, full_scale);
PictureArgs part_picture = picture_args(part_vectors, part_strings, part_scale);
PictureArgs through_picture = picture_args(through_vectors, through_strings, through_scale);
PictureArgs ext_picture = picture_args(ext_vectors, ext_strings, ext_scale);
PictureArgs donut_picture = picture_args(donut_vectors, donut_strings, donut_scale);

// Takes two columns and five rows at the left, which is why the parameter items begin in column 3.
// It edits nothing, hence offset 0 and no default. The last 5 is the length of PictureArgs::a.
VyxDialogItem
picture(PictureArgs &args)
{
  return {1, 1, 2, 5, "", &vyxDiagramWidgetClass, 0, nullptr, args.a, 5};
}

VyxDialogItem
label(int x, int y, const char *name)
{
  return {x, y, 1, 1, name, &vyxLabelWidgetClass, 0, nullptr, label_args, 1};
}

// offset is the byte position of the value in the parameter record, and def must be a lasting
// variable because its address is stored. Neither carries a type, so the record member must really
// be an int; the compiler will not notice a float here.
VyxDialogItem
int_field(int x, int y, size_t offset, int &def)
{
  return {
      x,          y, 1, 1, "", &vyxIntFieldWidgetClass, int(offset), reinterpret_cast<char *>(&def),
      field_args, 3};
}

// The float counterpart of int_field: the member at offset must be a float, as the a, b, c and d
// of the records are.
VyxDialogItem
float_field(int x, int y, size_t offset, float &def)
{
  return {x,           y,
          1,           1,
          "",          &vyxFloatFieldWidgetClass,
          int(offset), reinterpret_cast<char *>(&def),
          field_args,  3};
}

// The array reference admits only lists of exactly three arguments, which keeps the count 3 in the
// item true. The choice is stored as an int.
VyxDialogItem
toggle_box(int x, int y, size_t offset, int &def, Arg (&args)[3])
{
  return {x,    y, 2, 1, "", &vyxTogBoxWidgetClass, int(offset), reinterpret_cast<char *>(&def),
          args, 3};
}

// Labels stand in column 3 and fields in column 4, one row per parameter. Each offset must name a
// member of ArbQrtrRec, the type that ArbQrtrEllipsePoints reads back; an offset from another
// record would compile and land on the wrong member.
VyxDialogItem quarter_items[] = {
    picture(quarter_picture),
    label(3, 1, "Num Points"),
    int_field(4, 1, offsetof(ArbQrtrRec, num_pts), default_quarter_points),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbQrtrRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbQrtrRec, b), default_length),
    label(3, 4, "Curve fit:"),
    toggle_box(3, 5, offsetof(ArbQrtrRec, fit), default_fit_index, fit_args),
};

// Num Points is a request here, not the final count: ArbHalfEllipsePoints passes it through
// ArbHalfEllipseCount.
VyxDialogItem half_items[] = {
    picture(half_picture),
    label(3, 1, "Num Points"),
    int_field(4, 1, offsetof(ArbHalfRec, num_pts), default_half_points),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbHalfRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbHalfRec, b), default_length),
    label(3, 4, "Curve fit:"),
    toggle_box(3, 5, offsetof(ArbHalfRec, fit), default_fit_index, fit_args),
};

// There is no curve-fit item, so full_rec.fit keeps its initial value; FullEllipsePoints ignores
// it and always builds spline edges.
VyxDialogItem full_items[] = {
    picture(full_picture),
    label(3, 1, "Num Points"),
    toggle_box(3, 2, offsetof(ArbFullRec, num_pts), default_count_index, count_args),
    label(3, 4, "a"),
    float_field(4, 4, offsetof(ArbFullRec, a), default_length),
    label(3, 5, "b"),
    float_field(4, 5, offsetof(ArbFullRec, b), default_length),
};

// c has its own default of 90 degrees, which PartEllipsePoints builds as a single arc. The extra
// parameter moves the curve-fit toggle down to row 6, below the picture.
VyxDialogItem part_items[] = {
    picture(part_picture),
    label(3, 1, "Num Points"),
    int_field(4, 1, offsetof(ArbPartRec, num_pts), default_part_points),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbPartRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbPartRec, b), default_length),
    label(3, 4, "c (deg)"),
    float_field(4, 4, offsetof(ArbPartRec, c), default_angle),
    label(3, 5, "Curve fit:"),
    toggle_box(3, 6, offsetof(ArbPartRec, fit), default_fit_index, fit_args),
};

// Five parameters fill rows 1 to 5 beside the picture, so the curve-fit label goes to column 2 of
// row 6, the first row that the picture leaves free.
VyxDialogItem through_items[] = {
    picture(through_picture),
    label(3, 1, "Num Points"),
    int_field(4, 1, offsetof(ArbThroughRec, num_pts), default_through_points),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbThroughRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbThroughRec, b), default_length),
    label(3, 4, "c"),
    float_field(4, 4, offsetof(ArbThroughRec, c), default_length),
    label(3, 5, "d"),
    float_field(4, 5, offsetof(ArbThroughRec, d), default_length),
    label(2, 6, "Curve fit:"),
    toggle_box(3, 6, offsetof(ArbThroughRec, fit), default_fit_index, fit_args),
};

VyxDialogItem ext_items[] = {
    picture(ext_picture),
    label(3, 1, "Num Points"),
    int_field(4, 1, offsetof(ArbExtRec, num_pts), default_ext_points),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbExtRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbExtRec, b), default_length),
    label(3, 4, "c"),
    float_field(4, 4, offsetof(ArbExtRec, c), default_length),
    label(3, 5, "Curve fit:"),
    toggle_box(3, 6, offsetof(ArbExtRec, fit), default_fit_index, fit_args),
};

// The two surface toggles sit in row 6, one under the picture and one under the fields.
// ArbDonutRec has no fit member, so no curve-fit item can be offered.
VyxDialogItem donut_items[] = {
    picture(donut_picture),
    toggle_box(3, 1, offsetof(ArbDonutRec, num_pts), default_count_index, count_args),
    label(3, 2, "a"),
    float_field(4, 2, offsetof(ArbDonutRec, a), default_length),
    label(3, 3, "b"),
    float_field(4, 3, offsetof(ArbDonutRec, b), default_length),
    label(3, 4, "c"),
    float_field(4, 4, offsetof(ArbDonutRec, c), default_length),
    label(3, 5, "d"),
    float_field(4, 5, offsetof(ArbDonutRec, d), default_length),
    toggle_box(1, 6, offsetof(ArbDonutRec, inner), default_off_surface, inner_args),
    toggle_box(3, 6, offsetof(ArbDonutRec, outer), default_off_surface, outer_args),
};

// The dialog widget's arguments: the table, no button row, cells one unit apart, no margin.
struct DialogArgs {
  // The size is repeated as the literal 6 in make_object; both have to change together.
  Arg a[6];
};

// N comes from the table's type, so adding an item to a table needs no count to be edited. Only
// the address of the table is stored.
template <size_t N>
DialogArgs
dialog_args(VyxDialogItem (&items)[N])
{
  return {{{"vyxDialogItems", (XtArgVal)items},
           {"vyxDialogNumItems", XtArgVal(N)},
           {"vyxButtonItems", XtArgVal(-1)},
           {"vyxButtonNumItems", 0},
           {"vyxSpace", 1},
           {"vyxMargin", 0}}};
}

DialogArgs quarter_args = dialog_args(quarter_items);
DialogArgs half_args = dialog_args(half_items);
DialogArgs full_args = dialog_args(full_items);
DialogArgs part_args = dialog_args(part_items);
DialogArgs through_args = dialog_args(through_items);
DialogArgs ext_args = dialog_args(ext_items);
DialogArgs donut_args = dialog_args(donut_items);

// dialog_data carries no type, so Rec must be the record the object was made with. Reading the
// donut's record as an ArbQrtrRec, for example, would compile and take its c for the curve fit.
template <class Rec>
const Rec &
record(ArbCrack obj)
{
  return *reinterpret_cast<const Rec *>(obj->dialog_data);
}

// The object owns its description. Clearing the pointer makes a second call do nothing and keeps
// the object from holding a released description. Pointers a caller kept from an earlier build are
// no longer valid after this.
void
free_points(ArbCrack obj)
{
  if (!obj->points)
    return;
  ArbFreeCrackPointDesc(obj->points);
  obj->points = nullptr;
}

// Ties together the parts of one shape. The initializer is positional, so its order must follow
// the members of ArbCrackObject. The object holds pointers to the static tables and to rec, not
// copies, and starts without a description (the nullptr before build).
template <size_t V, size_t S, size_t N, class Rec>
ArbCrackObject
make_object(std::array<VyxVector, V> &vectors,
            std::array<VyxString, S> &strings,
            VyxScaleRec &scale,
            VyxDialogItem (&items)[N],
            DialogArgs &args,
            Rec &rec,
            ArbCrackPointDesc (*build)(ArbCrack),
            void (*release)(ArbCrack))
{
  return {&scale,  vectors.data(),
          int(V),  strings.data(),
          int(S),  items,
          int(N),  args.a,
          6,       reinterpret_cast<char *>(&rec),
          nullptr, build,
          release};
}

} // namespace

// Nothing checks that the vectors, items, record and functions belong to the same shape; the build
// function decides how the record is read, so the set must be kept consistent by hand.
ArbCrackObject arbQrtrEllipseObject = make_object(quarter_vectors,
                                                  quarter_strings,
                                                  quarter_scale,
                                                  quarter_items,
                                                  quarter_args,
                                                  quarter_rec,
                                                  ArbQrtrEllipsePoints,
                                                  ArbQrtrEllipseFreePoints);
ArbCrackObject arbHalfEllipseObject = make_object(half_vectors,
                                                  half_strings,
                                                  half_scale,
                                                  half_items,
                                                  half_args,
                                                  half_rec,
                                                  ArbHalfEllipsePoints,
                                                  ArbHalfEllipseFreePoints);
ArbCrackObject arbFullEllipseObject = make_object(full_vectors,
                                                  full_strings,
                                                  full_scale,
                                                  full_items,
                                                  full_args,
                                                  full_rec,
                                                  ArbFullEllipsePoints,
                                                  ArbFullEllipseFreePoints);
ArbCrackObject arbPartEllipseObject = make_object(part_vectors,
                                                  part_strings,
                                                  part_scale,
                                                  part_items,
                                                  part_args,
                                                  part_rec,
                                                  ArbPartEllipsePoints,
                                                  ArbPartEllipseFreePoints);
ArbCrackObject arbThroughObject = make_object(through_vectors,
                                              through_strings,
                                              through_scale,
                                              through_items,
                                              through_args,
                                              through_rec,
                                              ArbThroughPoints,
                                              ArbThroughFreePoints);
ArbCrackObject arbExtHalfEllipseObject = make_object(ext_vectors,
                                                     ext_strings,
                                                     ext_scale,
                                                     ext_items,
                                                     ext_args,
                                                     ext_rec,
                                                     ArbExtHalfEllipsePoints,
                                                     ArbExtHalfEllipseFreePoints);
ArbCrackObject arbDonutObject = make_object(donut_vectors,
                                            donut_strings,
                                            donut_scale,
                                            donut_items,
                                            donut_args,
                                            donut_rec,
                                            ArbDonutPoints,
                                            ArbDonutFreePoints);

// These handles point at the objects above, so a description built through a handle is stored in
// that one shared object, and there is one current description per shape.
ArbCrack arbQrtrEllipse = &arbQrtrEllipseObject;
ArbCrack arbHalfEllipse = &arbHalfEllipseObject;
ArbCrack arbFullEllipse = &arbFullEllipseObject;
ArbCrack arbPartEllipse = &arbPartEllipseObject;
ArbCrack arbThrough = &arbThroughObject;
ArbCrack arbExtHalfEllipse = &arbExtHalfEllipseObject;
ArbCrack arbDonut = &arbDonutObject;

// Releases the old description, reads the record the dialog edits and stores the new one in obj,
// which still owns it after the return. With the defaults this gives 16 points and spline edges;
// fit index 2 would give degree 3, since 16 points are enough for it.
ArbCrackPointDesc
ArbQrtrEllipsePoints(ArbCrack obj)
{
  ArbQrtrEllipseFreePoints(obj);
  const ArbQrtrRec &r = record<ArbQrtrRec>(obj);
  obj->points = QrtrEllipsePoints(r.a, r.b, r.num_pts, ArbCurveFitChoice(r.fit));
  return obj->points;
}

// The proportions choose the faces first, because the point count depends on them. With the
// defaults, a = b = 1 gives 2 faces and the requested 24 points become 36, that is 18 for each
// half of the front.
ArbCrackPointDesc
ArbHalfEllipsePoints(ArbCrack obj)
{
  ArbHalfEllipseFreePoints(obj);
  const ArbHalfRec &r = record<ArbHalfRec>(obj);
  const int n_face = ArbHalfEllipseFaces(r.a, r.b);
  obj->points = HalfEllipsePoints(r.a, r.b, n_face, ArbHalfEllipseCount(n_face, r.num_pts),
                                  ArbCurveFitChoice(r.fit));
  return obj->points;
}

ArbCrackPointDesc
ArbFullEllipsePoints(ArbCrack obj)
{
  ArbFullEllipseFreePoints(obj);
  const ArbFullRec &r = record<ArbFullRec>(obj);
  // Both stored indices are translated here. The default index 1 gives 64 points, 16 for each
  // quarter.
  obj->points = FullEllipsePoints(r.a, r.b, ArbToggleCount(r.num_pts), ArbCurveFitChoice(r.fit));
  return obj->points;
}

ArbCrackPointDesc
ArbPartEllipsePoints(ArbCrack obj)
{
  ArbPartEllipseFreePoints(obj);
  const ArbPartRec &r = record<ArbPartRec>(obj);
  // Written as a negated range test so that a NaN angle is refused as well; both limits themselves
  // are accepted. The old description is already released at this point, so after a refusal
  // obj->points is null, in agreement with the returned value.
  if (!(r.c >= 0.0f && r.c <= 360.0f)) {
    std::printf("Angle must be between 0 and 360 degrees.\n");
    // Pushes the message out at once, even when the output is buffered.
    std::fflush(stdout);
    return nullptr;
  }
  obj->points = PartEllipsePoints(r.a, r.b, r.c, r.num_pts, ArbCurveFitChoice(r.fit));
  return obj->points;
}

ArbCrackPointDesc
ArbThroughPoints(ArbCrack obj)
{
  ArbThroughFreePoints(obj);
  const ArbThroughRec &r = record<ArbThroughRec>(obj);
  // The default 8 points are just enough for the "p4" choice; with 7 the front edge falls back to
  // the spline.
  obj->points = ThroughPoints(r.a, r.b, r.c, r.d, r.num_pts, ArbCurveFitChoice(r.fit));
  return obj->points;
}

ArbCrackPointDesc
ArbExtHalfEllipsePoints(ArbCrack obj)
{
  ArbExtHalfEllipseFreePoints(obj);
  const ArbExtRec &r = record<ArbExtRec>(obj);
  // The points are split between the two side quarters, so the fit limits apply to half the count.
  // With the default 12 each quarter has 6 points: "p3" is kept, while "p4", which needs 8,
  // becomes the spline.
  obj->points = ExtHalfEllipsePoints(r.a, r.b, r.c, r.num_pts, ArbCurveFitChoice(r.fit));
  return obj->points;
}

ArbCrackPointDesc
ArbDonutPoints(ArbCrack obj)
{
  ArbDonutFreePoints(obj);
  const ArbDonutRec &r = record<ArbDonutRec>(obj);
  // inner and outer go through as stored, and the generator treats only the value 1 as on the
  // surface. The default index 1 gives 64 points per ring, 16 for each of its quarters.
  obj->points =
      DonutPoints(r.a, r.b, r.c, r.d, r.inner, r.outer, ArbToggleCount(r.num_pts), CRK_EDGE_CURVE);
  return obj->points;
}

// The release operation stored in the object, and also the first step of the matching build. It
// can be called before anything was built, because free_points returns on a null pointer.
void
ArbQrtrEllipseFreePoints(ArbCrack obj)
{
  free_points(obj);
}

void
ArbHalfEllipseFreePoints(ArbCrack obj)
{
  free_points(obj);
}

void
ArbFullEllipseFreePoints(ArbCrack obj)
{
  free_points(obj);
}

// After a refused angle there is nothing left to release, and this call has no effect.
void
ArbPartEllipseFreePoints(ArbCrack obj)
{
  free_points(obj);
}

void
ArbThroughFreePoints(ArbCrack obj)
{
  free_points(obj);
}

void
ArbExtHalfEllipseFreePoints(ArbCrack obj)
{
  free_points(obj);
}

// Reaches the whole description through one pointer: for the donut that is 8 control points and 12
// edges, of which the 4 radial ones have no interior arrays to free.
void
ArbDonutFreePoints(ArbCrack obj)
{
  free_points(obj);
}
