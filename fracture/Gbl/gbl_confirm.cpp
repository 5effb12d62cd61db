// The question of the whole-model commands, asked in the modal message.
#include "Gbl/gbl_sdv.h"

#include "Dgb/dgb_Message.h"

int
gbl_confirmed(const char *question)
{
  // The question waits for its answer: the command goes on only once "Ok" was pressed.
  const char *const lines[] = {question, nullptr};
  const char *const buttons[] = {"Ok", "Cancel", nullptr};
  return DgbBlockingMessage(lines, buttons) == 0 ? 1 : 0;
}
