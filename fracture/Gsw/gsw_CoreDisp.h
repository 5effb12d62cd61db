#ifndef GSW_COREDISP_H
#define GSW_COREDISP_H

// The views of the five model levels in the modelling window: per level one segment of
// vertex markers, one of edges and one of faces, and three flags that say which of them the
// level's view shows. Presenting a level hides every core segment and shows that level's.
// In batch mode nothing is drawn or switched; the flags are still read and set.

#include "Gsw/gsw_tdg.h"
#include "Red/red_defs.h"

/// The entity kind of a core segment.
enum gswTopType : int { gswVERTEX = 0, gswEDGE = 1, gswFACE = 2 };
typedef int gswHchyModelIndex;
typedef int gswSegIndex;

/// Bookkeeping of one segment of the display layer.
struct gswSegData {
  int initialized; ///< the segment exists
  int on;          ///< switched on
  TdgSegment handle;
};

/// Creates the fifteen core segments empty and off, then the feature and default segments.
void gsw_Init(void);
/// Empties and hides every core segment, resets the default segment and the feature views,
/// then sets every level's flags from the resources. The presented level is kept.
void gsw_Reset(void);
/// The level presented last (GEO at start).
Hchy_level gsw_QueryCoreViewModel(void);
/// The level's flags (an out-of-range level answers GEO's).
void gsw_QueryCoreView(Hchy_level hchy_level, int *v_on, int *e_on, int *f_on);
/// Sets the flags; a kind switched from 0 to on is rebuilt at once, nothing is shown or hidden.
void gsw_AlterCoreView(Hchy_level hchy_level, int v_on, int e_on, int f_on);
/// Rebuilds the segments of the level's shown kinds; nothing with an empty model.
void gsw_BuildCoreView(Hchy_level hchy_level);
/// Shows the level's view; nothing when force is 0 and the level is presented already, or
/// when the model is empty.
void gsw_PresentCoreView(Hchy_level hchy_level, int force);
/// Draws the level's vertices, edges or faces into the segment open in given_ctx (faces go to
/// the modelling window's context); the other side of cracks and all but the first member of
/// each branch-mate ring are left out.
void gsw_GenerateCoreView(TdgCtxPtr given_ctx, Hchy_level hchy_level, gswTopType top_entity);

#endif
