#ifndef XTK_FACET_H
#define XTK_FACET_H

// The colour sets of the faceted look and the drawing of faceted rectangles, diamonds and
// polygons.

#include <X11/Intrinsic.h>

/// Colour set of the faceted look, made for one widget from one background colour; the widget
/// that asked for it frees it with VyxFree3DBorder.
typedef struct Vyx3DBorderRec {
  GC light_GC;      ///< lighter shade: upper and left bevel of a raised shape
  GC dark_GC;       ///< darker shade: lower and right bevel of a raised shape
  GC background_GC; ///< the background colour itself
  GC sunken_GC;     ///< half-darkened shade: fill of a sunken shape
} * Vyx3DBorder;

/// 0 raised, 1 sunken, 2 flat; any other value draws like 2.
typedef int VyxRelief;

/// Faceted base class on Core, and the same on Composite; both named "Facet".
extern WidgetClass facetWidgetClass;
extern WidgetClass vyxCompWidgetClass;

/// A colour set for the widget's display and colormap: background, light, dark and sunken
/// shades by the shade percentage. Colour allocation failures are not detected.
Vyx3DBorder VyxGet3DBorder(Widget w, Pixel background, int shade_prcnt);
/// Releases the four GCs and the record; the colour cells stay allocated. NULL is ignored.
void VyxFree3DBorder(Widget w, Vyx3DBorder border);

/// Bevel of a rectangle only; nothing when twice the facet width exceeds a side.
void VyxDraw3DRectangle(Display *dpy,
                        Drawable d,
                        Vyx3DBorder border,
                        int x,
                        int y,
                        int width,
                        int height,
                        int facet_width,
                        VyxRelief relief);
/// Fills the rectangle (sunken shade for relief 1, else the background), then bevels it unless
/// the relief is flat.
void VyxFill3DRectangle(Display *dpy,
                        Drawable d,
                        Vyx3DBorder border,
                        int x,
                        int y,
                        int width,
                        int height,
                        int facet_width,
                        VyxRelief relief);
/// The same for a diamond of four points: left, bottom, right, top.
void VyxDraw3DDiamond(Display *dpy,
                      Drawable d,
                      Vyx3DBorder border,
                      XPoint *points,
                      int facet_width,
                      VyxRelief relief);
void VyxFill3DDiamond(Display *dpy,
                      Drawable d,
                      Vyx3DBorder border,
                      XPoint *points,
                      int facet_width,
                      VyxRelief relief);
/// The same for any closed polygon; a last point equal to the first and repeated consecutive
/// points are ignored; fewer than three distinct corners draw no bevel.
void VyxDraw3DPolygon(Display *dpy,
                      Drawable d,
                      Vyx3DBorder border,
                      XPoint *points,
                      int npoints,
                      int facet_width,
                      VyxRelief relief);
void VyxFill3DPolygon(Display *dpy,
                      Drawable d,
                      Vyx3DBorder border,
                      XPoint *points,
                      int npoints,
                      int facet_width,
                      VyxRelief relief);

#endif
