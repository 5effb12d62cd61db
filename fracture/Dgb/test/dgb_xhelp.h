#ifndef DGB_TEST_DGB_XHELP_H
#define DGB_TEST_DGB_XHELP_H

// What the tests of the dialogs with sheets do beyond driving the shown dialog (dgb_drive.h):
// fill and read sheet cells and acknowledge a message.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace dgbx {

/// The spreadsheet of a sheet dialog (its item 1).
Widget sheet();
/// Sets the texts of a sheet row from column 1 on.
void fill_row(int row, std::vector<const char *> texts);
/// The text of a sheet cell or column label ("" for none).
std::string cell(int row, int col);
std::string label(int col);
/// Presses the one button of the acknowledge box shown; its lines go to *text when given.
void acknowledge(std::vector<std::string> *text = nullptr);

} // namespace dgbx

#endif
