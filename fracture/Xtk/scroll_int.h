#ifndef XTK_SCROLL_INT_H
#define XTK_SCROLL_INT_H

// Arithmetic and file reading of the scrolling widgets, kept apart from the widgets so that it
// can be checked without a display. Positions of cells are 1-based, list entries 0-based.
#include <string>
#include <vector>

/// Slider extent in pixels along a scrollbar of the given length, arrow length and facet width
/// for a slider of size percent at position percent.
void xtk_scrollbar_slider(
    int length, int arrow, int facet, int size, int position, int *first, int *last);
/// Region of a press at coordinate c along the bar: 1 first arrow, 2 track before the slider,
/// 3 slider, 4 track after it, 5 second arrow.
int xtk_scrollbar_region(int c, int length, int arrow, int facet, int first, int last);
/// Position step of a drag by d pixels with free pixels of track left beside the slider:
/// d x 100 / free rounded half away from zero; 0 when free is not positive.
int xtk_scrollbar_step(int d, int free);

/// One page back from pos with n cells shown (a page is n - 1 cells); nothing at 1.
int xtk_page_back(int pos, int n);
/// One page on from pos with n of total cells shown; the last first cell is total - n + 1.
int xtk_page_on(int pos, int n, int total);
/// Slider size in percent for shown of total cells (100 when all are shown).
int xtk_slider_size(int shown, int total);
/// Slider position in percent for a first shown cell (1-based); 0 when all are shown.
int xtk_slider_position(int first, int shown, int total);
/// The first cell of a view of n cells that starts at first and must show the block of width
/// cells at pos: the block's start when it lies before, shifted so that its end is the last
/// shown cell when it sticks out after.
int xtk_show_block(int first, int n, int pos, int width);

/// Target of a cell move in a grid of rows x cols from (row, col); direction 1 up, 2 down,
/// 3 left, 4 right. *append becomes 1 when the move needs a new last row (infinite rows only);
/// the target row is then rows + 1.
void xtk_sheet_move(int rows,
                    int cols,
                    int row,
                    int col,
                    int direction,
                    int infinite,
                    int *target_row,
                    int *target_col,
                    int *append);
/// First shown cell that brings target into a view of shown cells starting at start.
int xtk_scroll_into_view(int target, int start, int shown);

/// Extensions of a file box list: tokens between commas, leading "." and "*." stripped, not
/// trimmed; at most 39. NULL gives none.
std::vector<std::string> xtk_parse_extensions(const char *extensions);
/// Entries of the directory dir (except "." and ".."), sorted by strcmp; with extensions
/// (non-NULL) only entries whose text after the last "." equals one, once per match, and the
/// single entry "default" when none matched. 0 when the directory cannot be opened (the list is
/// then empty), else 1.
int xtk_list_directory(const char *dir, const char *extensions, std::vector<std::string> *names);

/// Reads a colour database of lines "red green blue name": comment lines starting with "!"
/// and lines without three numbers are skipped, as is a line whose colour equals the colour of
/// the entry kept before it; the name loses surrounding white space and starts upper case.
/// 0 when the file cannot be opened (nothing is stored), else 1.
int xtk_read_color_db(const char *path, std::vector<std::string> *names, std::vector<int> *rgb);

#endif
