// lvGrid: an existing report-view list turned into a small grid, in place.
//
// - Rows are painted through custom draw with a text colour per row (it moves
//   with its row) and a background colour per row position (it stays).
// - A double-click on a cell opens an edit box over it; Enter, a click outside
//   the box or the loss of the focus writes the box's text into the cell.
//   Protected columns never open the box. The box only ever writes into the
//   cell it lies over: before the rows move under it (a scroll, a resize, a
//   sort, a row added or deleted) it writes and closes, and when the list is
//   emptied it closes without writing.
// - Declared columns sort all rows when their header is clicked, alternating
//   ascending and descending, with an arrow in the header.
//
// - An owner-data list (LVS_OWNERDATA) keeps no texts of its own: the grid
//   holds them and hands the list each one as it paints it (LVN_GETDISPINFO),
//   so that adding rows costs no message per cell. Its rows change through the
//   grid; LVM_DELETEITEM, LVM_DELETEALLITEMS and LVM_SETITEMCOUNT sent by
//   anyone else are followed too.
//
// - A current cell: the list's focused row and a column of the grid's, moved
//   by Left and Right and set by a click, drawn with a focus rectangle. F2,
//   Enter or a typed character edits it (the owner may open an editor of its
//   own, else the edit box opens; a typed character is its first text). The
//   box holds no mouse capture: it commits when it loses the focus, when the
//   rows move, and when its owner says so (a press elsewhere in the window).
// - The owner's hooks mark cells (drawn bold in the mark colour, per cell), give a
//   cell a tip shown while the pointer rests on it, and take the edit box's
//   text; typing in the list finds a row by the owner's search columns.
//
// Rows and columns count from 1 (row = item index + 1, column = sub-item
// index + 1). The list's parent must hand every WM_NOTIFY from the list to
// Grid::preNotify first and answer with its result when it gives one.
// Everything runs on the thread that owns the list.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cell_tip.h"
#include "row_colours.h"
#include "sort_arrows.h"
#include "sort_rules.h"
#include "fonts.h"

namespace lvGrid {

// What the grid asks its owner about cells. Each may be left empty.
struct CellHooks {
    // Whether a cell is drawn marked: bold, in the mark colour.
    std::function<bool(int row, int column)> marked;
    // The tip of a cell the pointer rests on; empty for none.
    std::function<std::wstring(int row, int column)> tip;
    // The current cell is to be edited by keyboard (F2, Enter, or the
    // character typed, else 0): true when the owner opened an editor of its
    // own; false lets the grid open its edit box there.
    std::function<bool(int row, int column, wchar_t typed)> activate;
    // The edit box's text for its cell, which the owner writes; without this
    // hook the grid writes it itself.
    std::function<void(int row, int column, const std::wstring& text)> edited;
};

// The text colour of a marked cell: on the list's white it stands out as well
// as any text does (a contrast of more than 5 to 1), and bold marks it in grey
// too.
inline constexpr COLORREF markedTextColour = RGB(176, 48, 0);

class Grid {
public:
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;
    // Gives the list back as it was before the wrap; the edit box goes.
    ~Grid();

    // The wrapped list; null once the list's window is destroyed, after which
    // the grid does nothing.
    HWND list() const { return list_; }
    // The edit box, a hidden child of the list between edits; null until the
    // first double-click on an editable cell.
    HWND editBox() const { return editlable_.window; }

    // Protects exactly these columns against the edit box; no column unprotects all.
    template <typename... Columns>
    void preventEtidCol(Columns... columns) {
        preventetidcols_ = std::vector<int>{columns...};
    }
    void preventEtidCol(std::vector<int> columns) { preventetidcols_ = std::move(columns); }

    // Stripes rows as they are added: the position of the last row gets
    // `colourA` when it is a multiple of `n`, `colourB` otherwise (the list's
    // own background without it). Without arguments, no more stripes.
    void nthChild(int n, COLORREF colourA, std::optional<COLORREF> colourB = std::nullopt);
    void nthChild();
    // Colours are stored only: a row shows them when the list next paints it.
    void setItemColor(int row, COLORREF colour);
    void setItemColorBk(int row, COLORREF colour);

    // Adds a row with the texts of columns 1, 2, ... at `position` (0, or a
    // position past the end, appends) and returns its row number, 0 if the
    // list refused it. The row gets black text.
    int addItem(const std::vector<std::wstring>& texts, int position = 0);
    // Deletes a row (0: the last one); false when there is no such row.
    bool delItem(int row = 0);
    // Deletes every row; an open edit box closes without writing.
    void delAllItems();

    // Around many row changes, such as a load: the list shows them once, at
    // the end, instead of after each. Updates nest; the outermost end counts.
    void beginUpdate();
    void endUpdate();

    // Declares sortable columns with entries "column:type", type "num" or
    // "str"; columns not named keep their declaration, malformed entries are
    // ignored.
    void setSort(const std::vector<std::string>& entries);
    // Sorts the rows by `column` now, as by a click on its header. A type other
    // than "num" or "str" sorts nothing but still flips the arrow.
    void sort(int column, std::string_view type);

    // The grid's share of a notification from the list: an answer for the
    // custom-draw stages it paints, nothing for every other notification (it
    // still sorts on a column click and opens the edit box on a double-click).
    // Notifications from other windows are left alone.
    std::optional<LRESULT> preNotify(const NMHDR& header) noexcept;

    // The label rectangle of a cell in the list's client coordinates; nothing
    // for a cell that is not there.
    std::optional<RECT> labelRect(int row, int column) const;

    // Gives the list the keyboard focus with `row` selected alone and as its
    // focused item, without scrolling it into view; for a row that is not
    // there the selection stays as it is.
    void focusRow(int row);

    void setCellHooks(CellHooks hooks) { hooks_ = std::move(hooks); }
    // The columns the current cell moves between (Left and Right stop there);
    // none: the grid has no current cell.
    void setCurrentColumns(int first, int last);
    // The current cell: the list's focused row, 0 for none, and the column.
    std::pair<int, int> currentCell() const;
    // Makes a cell current: the row focused and selected, shown, the column kept.
    void setCurrentCell(int row, int column);
    // The columns whose texts typing in the list searches, the first before
    // the next: a row whose text in the first begins with what was typed is
    // found before one that matches in the next.
    void setSearchColumns(std::vector<int> columns) { searchColumns_ = std::move(columns); }
    // Writes an open edit box into its cell and closes it.
    void commitEdit() { commit(); }
    // The tip shown by the pointer; for tests.
    const CellTip& tip() const { return tip_; }

    std::wstring itemText(int row, int column) const;
    void setItemText(int row, int column, std::wstring_view text);
    int rowCount() const;

    int columnCount() const;
    // The image a column's header shows, -1 for none.
    int columnImage(int column) const;
    // Shows image `image` to the right of the header's caption; -1 removes it.
    // Either way the column ends up left-aligned.
    void setColumnImage(int column, int image = -1);

    // The DPI the list is shown at, the list's own at first; the edit box's
    // font follows it.
    int dpi() const { return dpi_; }
    void setDpi(int dpi);

    const RowColours& colours() const { return colours_; }
    const ColumnSorter& sorter() const { return sorter_; }

private:
    friend std::unique_ptr<Grid> ctrl(HWND list);
    friend struct GridWindows;
    friend class ListSortTarget;

    explicit Grid(HWND list);

    std::optional<LRESULT> customDraw(NMLVCUSTOMDRAW& draw) const;
    void answerDisplayInfo(NMLVDISPINFOW& info) const;
    // The index of the owner-data row a list's search finds, -1 for none.
    LRESULT findRow(const LVFINDINFOW& find, int start) const;
    // The stored text of a cell of an owner-data list; null for none.
    const std::wstring* storedText(int row, int column) const;
    // Gives an owner-data list the grid's row count and repaints it.
    void showStoredRows();
    // Stops the list's painting, and gives it back with one repaint.
    void holdRedraw();
    void releaseRedraw();
    // The rows of an owner-data list were changed by a message from elsewhere.
    void followCount(int rows);
    // `typed`: the box starts with this character instead of the cell's text.
    void openEditBox(int row, int column, wchar_t typed = 0);
    // A key for the current cell; true when the grid took it.
    bool onCellKey(UINT message, WPARAM key);
    void moveCurrentColumn(int step);
    void invalidateRow(int row) const;
    // The pointer moved, rested or left: the tip follows.
    void onPointer(UINT message, LPARAM lParam);
    std::optional<LRESULT> drawCell(NMLVCUSTOMDRAW& draw) const;
    void drawCurrentCell(const NMLVCUSTOMDRAW& draw) const;
    HFONT markFont() const;
    void createEditBox();
    FontHandle createEditFont() const;
    bool editBoxOpen() const;
    // Writes the box's text into its cell, if the box still lies over it, and
    // closes the box. `focusLeaving`: the box is losing the keyboard focus to
    // another window, which keeps it.
    void commit(bool focusLeaving = false);
    // Closes the box without writing; a box with the keyboard focus hands it
    // to the list first, with the box's row selected.
    void closeEditBox(bool focusLeaving = false);
    // The list's window is going: the grid lets go of it.
    void detach();

    struct Cell {
        int row = 0;
        int column = 0;
    };
    struct EditBox {
        HWND window = nullptr;
        Cell listViewNotifyMessage;  // the cell being edited
        RECT placed{};               // where the box was put over it, in the list's client coordinates
    };

    struct StoredRow {
        std::vector<std::wstring> cells;
        std::intptr_t key = 0;  // the item data a sort gives the row
    };

    HWND list_;
    bool ownerData_;
    std::vector<StoredRow> rows_;  // an owner-data list's rows; unused otherwise
    std::vector<int> preventetidcols_;
    std::map<int, std::string> setsorttab_;  // column -> sort type
    RowColours colours_;
    ColumnSorter sorter_;
    ImageList arrows_;
    int dpi_;
    FontHandle editFont_;
    EditBox editlable_;
    bool committing_ = false;
    int updateDepth_ = 0;           // updates open, nested
    bool emptiedInUpdate_ = false;  // every row of an owner-data list went in the open update
    bool changingCount_ = false;    // the grid itself is changing an owner-data list's rows

    CellHooks hooks_;
    int firstCurrentColumn_ = 0, lastCurrentColumn_ = 0;  // 0: no current cell
    int currentColumn_ = 0;
    std::vector<int> searchColumns_{1};
    CellTip tip_;
    POINT tipCell_{0, 0};          // (column, row) the tip is for; 0 for none
    bool trackingPointer_ = false;  // a hover or a leave of the list is awaited
    // The bold face of the list's font, made when first needed and again
    // when the list's font changes.
    mutable FontHandle markFont_;
    mutable HFONT markFontOf_ = nullptr;
    bool enterDownInBox_ = false;  // the box saw the Enter now released
};

// Wraps a report-view list, binds the module functions below to it and
// returns the grid, its one owner: the list works as a grid while both live.
// Destroying the grid gives the list back; a grid whose list was destroyed
// first does nothing more. Throws std::runtime_error when the window is not a
// list view, is wrapped already, or cannot be wrapped.
std::unique_ptr<Grid> ctrl(HWND list);
// The grid of a wrapped list; null for any other window.
Grid* from(HWND list);

// Whether the rows of a list may lie elsewhere, or be gone, once the list has
// handled this message: scrolling by any means (scroll bars, the wheel, keys,
// requests), a change of size, sorting, rows or columns added or removed, a
// column's width, and rowsChangedMessage. Things laid over a cell (the edit box, the main window's
// editors) close around them.
bool rowsMayMove(UINT message, LPARAM lParam);

// What the grid sends an owner-data list when its rows moved or went without
// a list message that says so (such a list holds no rows to change); the list
// itself ignores it.
UINT rowsChangedMessage();

// Header operations on the most recently wrapped list (0, -1 and nothing once
// it is gone).
int getColumnCount();
int getColImage(int column);
void setColImage(int column, int image = -1);

// List-view comparison callbacks over the cell texts cached by the last sort,
// looked up by item data (the sort parameter is ignored). They compare with
// the cache of the grid being sorted, else of the most recently wrapped list.
int CALLBACK cmpStr(LPARAM a, LPARAM b, LPARAM);
int CALLBACK cmpStrDesc(LPARAM a, LPARAM b, LPARAM);
int CALLBACK cmpNum(LPARAM a, LPARAM b, LPARAM);
int CALLBACK cmpNumDesc(LPARAM a, LPARAM b, LPARAM);

}  // namespace lvGrid
