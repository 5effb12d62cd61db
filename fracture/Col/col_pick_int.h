#ifndef COL_PICK_INT_H
#define COL_PICK_INT_H

// What the picking collectors share: messages, the prompt, the levels of the program state,
// the surface pick with face choice, echo segments and the cube marker.

#include <cstddef>
#include <cstdio>

#include "Col/col_pick.h"
#include "Gbl/gbl_map.h"
#include "Uik/uik_global.h"

namespace colp {

/// The head every private record of a picking collector starts with.
struct Head {
  ColContinFunc contin_func;
  ColClosure *client_contin;
  Collector self;
};

void say(MsgCode code, const char *text);
/// The command's prompt (when given) and then the collector's, as information.
void prompt(const char *prompt_string, void **prompt_data, const char *dyn_prompt);
void off_prompt(const char *prompt_string, void **prompt_data);
void off_echo(Argument argument, void **echo_data);

/// A prototype of a picking collector with the shared prompt and echo removal.
constexpr ColObj
proto(const char *prompt_string,
      ColEcho echo,
      ColSetupFunc setup,
      ColDisarm disarm,
      ColDestroy destroy,
      const char *print_name,
      const char *help_text,
      ColContinFunc contin = nullptr)
{
  return ColObj{{Collectable}, prompt,  off_prompt, prompt_string, nullptr,  echo,
                off_echo,      nullptr, setup,      contin,        nullptr,  0,
                disarm,        destroy, nullptr,    print_name,    help_text};
}

/// The display level and the surface level of the program state.
Hchy_level level();
Hchy_level surf_level();

/// The pick vector as the picking functions take it.
Pick_pnt to_pick(const TdgPickVector *pick);

/// The faces under the pick line; with several the chooser decides (Cancel fails): 1 with the
/// chosen point, else 0.
int choose_face(Hchy_level lv, Pick_pnt *pick, Map_pnt *out);

/// Gives up the pick and hands the result to the interpreter. The private record may be gone
/// when this returns.
void deliver(Head *h, Argument result);

/// Opens the segment for drawing (a new one when *seg is null, else emptied in place): 1, or 0
/// without a modelling window or when another segment is open.
int open_seg(TdgSegment *seg);
/// Closes and shows the segment that open_seg opened.
void show_seg(TdgSegment seg);
/// Hides and frees the segment; *seg becomes null.
void free_seg(TdgSegment *seg);
/// Hides the segment and keeps it.
void hide_seg(TdgSegment seg);

/// The cube marker (half size scale * 0.5 * marker ratio * characteristic size) at each point,
/// red unless another colour is given.
void cube_markers(int n, const GeoPoint *pts, TdgColor color = {1, 0, 0}, float scale = 1);
/// Point markers at the points.
void point_markers(int n, const float *xyz, size_t stride);

/// The echo of an argument drawn by draw into a new segment, stored in *echo_data.
template <class Fn>
void
echo_with(void **echo_data, Fn draw)
{
  TdgSegment seg = nullptr;
  if (!open_seg(&seg))
    return;
  draw();
  show_seg(seg);
  *echo_data = seg;
}

/// Grows a utl_malloc'ed array by 20 entries when count reached alloc.
void *grow(void *array, unsigned count, unsigned *alloc, size_t size);

/// Asks for a points file in the file box and opens it for reading; null when the box was
/// cancelled or the file cannot be opened (said as a caution).
FILE *open_points_file();

} // namespace colp

#endif
