#ifndef DGB_TEST_DGB_XHELP_H
#define DGB_TEST_DGB_XHELP_H

// What the tests of the dialogs with sheets do as a user: find the dialog shown on top, press
// its buttons, fill sheet rows, acknowledge a message and keep screenshots.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

namespace dgbx {

/// The dialog of the frame shown last under toplevel (a sheet or table shows above the dialog
/// that opened it); fails the test when none is shown.
Widget top_dialog();
/// Item i of the top dialog.
Widget item(int i);
/// The spreadsheet of a sheet dialog (its item 1).
Widget sheet();
void press(const char *button);
/// Sets the texts of a sheet row from column 1 on.
void fill_row(int row, std::vector<const char *> texts);
/// The text of a sheet cell or column label ("" for none).
std::string cell(int row, int col);
std::string label(int col);
/// Presses the one button of the acknowledge box shown; its lines go to *text when given.
void acknowledge(std::vector<std::string> *text = nullptr);
/// A screenshot of the top dialog's frame among the test artefacts.
void shoot(const char *name);

} // namespace dgbx

#endif
