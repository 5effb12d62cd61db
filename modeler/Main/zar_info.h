#ifndef ZR_MAIN_ZAR_INFO_H
#define ZR_MAIN_ZAR_INFO_H

// What the information commands keep between uses, and the display switch that no menu option
// binds (the commands themselves are declared with the menus).

/// The segment count "Evaluate Curve" offers next: the last one accepted, 2 at start.
extern int zar_evaluate_segments;
/// The focus window's model shows its curves only, without a redraw: 1, or 0 without one.
int ZarOffVertices(void);

#endif
