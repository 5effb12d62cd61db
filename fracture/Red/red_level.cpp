// Switching the current model by level and the stack of saved levels.

#include "Err/err_pckg.h"
#include "Red/red_defs.h"
#include "Red/red_int.h"
#include "Utl/utl_mm.h"

namespace {

// Switches the current model by level and keeps a stack of levels, so that a caller can push,
// switch and pop back. What is saved is the level, not the model pointer, so a pop searches the
// models again through red_setmodel. The stack is shared by all callers and its storage only
// grows.
struct ModelStack {
  M_sub_type *model_stack;
  int stack_ptr;
  int stack_size;
};
ModelStack stk = {};

} // namespace

void
red_setmodel(M_sub_type type)
{
  if (!red_st.head.model) {
    err_assert_error(ERR_WARNING, "NOT_INITIALIZED", nullptr, ERR_NO_PARAM);
    return;
  }
  if (red_st.curr_model && red_model_level(red_st.curr_model) == type)
    return;
  Model *first = reinterpret_cast<Model *>(red_g_b(FIRST, MODEL));
  Model *m = first;
  do {
    if (red_model_level(m) == type) {
      red_st.curr_model = m;
      red_set_qlevel(static_cast<unsigned>(type));
      return;
    }
    m = reinterpret_cast<Model *>(red_g_b(NEXT, MODEL));
  } while (m && m != first);
  err_assert_error(ERR_WARNING, "NO_SM_MODEL", nullptr, ERR_NO_PARAM);
}

int
red_has_level(M_sub_type type)
{
  if (!red_st.head.model)
    return 0;
  Model *first = reinterpret_cast<Model *>(red_g_b(FIRST, MODEL));
  Model *m = first;
  // The pool count bounds the walk on top of the null and wrap-around tests, so it ends even if
  // NEXT does not come back to first.
  for (int left = red_pool_count(MODEL); m && left > 0; left--) {
    if (red_model_level(m) == type)
      return 1;
    m = reinterpret_cast<Model *>(red_g_b(NEXT, MODEL));
    if (m == first)
      break;
  }
  return 0;
}

void
redPushModel(void)
{
  if (stk.stack_size == 0) {
    stk.model_stack = static_cast<M_sub_type *>(utl_malloc(4 * sizeof(M_sub_type)));
    stk.stack_size = 4;
  } else if (stk.stack_ptr == stk.stack_size) {
    stk.stack_size *= 2;
    stk.model_stack = static_cast<M_sub_type *>(
        utl_realloc(stk.model_stack, static_cast<size_t>(stk.stack_size) * sizeof(M_sub_type)));
  }
  stk.model_stack[stk.stack_ptr++] = red_model_level(red_st.curr_model);
}

void
redPopModel(void)
{
  if (stk.stack_ptr == 0)
    return;
  // Selects the first model found at the saved level. If none has it, red_setmodel warns and the
  // current model stays, with the entry already popped.
  red_setmodel(stk.model_stack[--stk.stack_ptr]);
}

int
red_model_stack_capacity(void)
{
  return stk.stack_size;
}

int
red_model_stack_depth(void)
{
  return stk.stack_ptr;
}
