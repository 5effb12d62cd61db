#ifndef ZR_MAIN_ZAR_INFO_H
#define ZR_MAIN_ZAR_INFO_H

// What the information commands keep between uses, and the display switch that no menu option
// binds (the commands themselves are declared with the menus).

/// Back to the start of a run: "Evaluate Curve" offers 2 segments and "Point Information" has
/// shown no point. For a new run in one process.
void zar_info_reset(void);
/// The focus window's model shows its curves only, without a redraw: 1, or 0 without one.
int ZarOffVertices(void);

#endif
