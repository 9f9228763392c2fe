#include "lv_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "dpi_scale.h"
#include "subclass.h"
#include "window_text.h"
#include "window_dpi.h"

namespace lvGrid {

namespace {

constexpr UINT_PTR subclassId = 1;
// The property that leads from a wrapped list to its grid (the import
// libraries of some toolchains lack GetWindowSubclass).
constexpr wchar_t gridProperty[] = L"lvGrid.Grid";
constexpr std::size_t longestCellText = std::size_t{1} << 20;

Grid* current = nullptr;  // the most recently wrapped list's grid
Grid* sorting = nullptr;  // the grid whose LVM_SORTITEMS is running

// Runs a piece of bookkeeping inside a window procedure, where no exception
// may pass (they can only be allocation failures); whether it completed.
template <typename Work>
bool guarded(Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (...) {
        return false;
    }
}

HWND headerOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

bool isListView(HWND window) {
    wchar_t name[32] = {};
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) > 0 && _wcsicmp(name, WC_LISTVIEWW) == 0;
}

int compareCached(Comparator comparator, LPARAM a, LPARAM b) noexcept {
    const Grid* grid = sorting ? sorting : current;
    return grid ? grid->sorter().compare(comparator, a, b) : 0;
}

PFNLVCOMPARE callbackFor(Comparator comparator) {
    switch (comparator) {
    case Comparator::cmpStr: return cmpStr;
    case Comparator::cmpStrDesc: return cmpStrDesc;
    case Comparator::cmpNum: return cmpNum;
    case Comparator::cmpNumDesc: return cmpNumDesc;
    }
    return cmpStr;
}

// Restores a variable's value when it goes out of scope.
template <typename T>
class Restore {
public:
    Restore(T& variable, T value) : variable_(variable), saved_(std::exchange(variable, value)) {}
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
    ~Restore() { variable_ = saved_; }

private:
    T& variable_;
    T saved_;
};

}  // namespace

// The sort's view of the list: cell texts as UTF-8, so that text order is
// code point order, and item data as the row keys. An owner-data list is
// sorted in the grid's own rows.
class ListSortTarget final : public SortTarget {
public:
    explicit ListSortTarget(Grid& grid) : grid_(grid) {}

    int rowCount() const override { return grid_.rowCount(); }
    int columnCount() const override { return grid_.columnCount(); }
    std::string cellText(int row, int column) const override { return narrow(grid_.itemText(row, column)); }

    std::intptr_t rowKey(int row) const override {
        if (grid_.ownerData_) return grid_.rows_[static_cast<std::size_t>(row - 1)].key;
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row - 1;
        SendMessageW(grid_.list(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.lParam;
    }

    void setRowKey(int row, std::intptr_t key) override {
        if (grid_.ownerData_) {
            grid_.rows_[static_cast<std::size_t>(row - 1)].key = key;
            return;
        }
        LVITEMW item{};
        item.mask = LVIF_PARAM;
        item.iItem = row - 1;
        item.lParam = key;
        SendMessageW(grid_.list(), LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }

    void sortRows(Comparator comparator) override {
        const Restore<Grid*> outer(sorting, &grid_);
        const PFNLVCOMPARE compare = callbackFor(comparator);
        if (!grid_.ownerData_) {
            SendMessageW(grid_.list(), LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(compare));
            return;
        }
        grid_.commit();  // no LVM_SORTITEMS tells the list's subclass that the rows move
        std::stable_sort(grid_.rows_.begin(), grid_.rows_.end(), [&](const auto& a, const auto& b) {
            return compare(a.key, b.key, 0) < 0;
        });
        SendMessageW(grid_.list(), rowsChangedMessage(), 0, 0);
        InvalidateRect(grid_.list(), nullptr, FALSE);
    }

    int columnImage(int column) const override { return grid_.columnImage(column); }
    void setColumnImage(int column, int image) override { grid_.setColumnImage(column, image); }

private:
    Grid& grid_;
};

// The window procedures of the list's and the edit box's subclasses.
struct GridWindows {
    static LRESULT CALLBACK listProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
        Grid& grid = *reinterpret_cast<Grid*>(data);
        // An open edit box commits before the rows move, so that what is typed
        // afterwards cannot land in a row it no longer covers.
        if (message != LVM_DELETEALLITEMS && rowsMayMove(message, lParam)) {
            guarded([&] {
                grid.commit();
                grid.tip_.hide();
            });
        }
        switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR: {
            bool taken = false;
            guarded([&] { taken = grid.onCellKey(message, wParam); });
            if (taken) return 0;
            break;
        }
        case WM_MOUSEMOVE:
        case WM_MOUSEHOVER:
        case WM_MOUSELEAVE:
            guarded([&] { grid.onPointer(message, lParam); });
            break;
        case LVM_INSERTITEMA:
        case LVM_INSERTITEMW:
            return insertItem(grid, window, message, wParam, lParam);
        case LVM_DELETEITEM: {
            const LRESULT deleted = callNextSubclass(window, message, wParam, lParam);
            if (deleted && !grid.changingCount_) {
                guarded([&] { grid.colours_.rowRemoved(static_cast<int>(wParam) + 1); });
                if (grid.ownerData_ && wParam < grid.rows_.size()) {
                    grid.rows_.erase(grid.rows_.begin() + static_cast<std::ptrdiff_t>(wParam));
                }
            }
            return deleted;
        }
        case LVM_DELETEALLITEMS: {
            // The box's cell goes with the rows: what it holds is dropped.
            grid.closeEditBox();
            const LRESULT deleted = callNextSubclass(window, message, wParam, lParam);
            if (deleted && !grid.changingCount_) {
                grid.colours_.allRowsRemoved();
                grid.rows_.clear();
            }
            return deleted;
        }
        case LVM_SETITEMCOUNT: {
            const LRESULT set = callNextSubclass(window, message, wParam, lParam);
            if (set && grid.ownerData_ && !grid.changingCount_) {
                guarded([&] { grid.followCount(static_cast<int>(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0))); });
            }
            return set;
        }
        case WM_NCDESTROY:
            // The edit box, a child, is gone already.
            grid.detach();
            break;
        }
        return callNextSubclass(window, message, wParam, lParam);
    }

    // Every row insertion, by addItem or by anyone else, keeps the text
    // colours in step with the rows: the new row's entry goes in first, at the
    // place the list will give it, and is moved if the list chose another.
    static LRESULT insertItem(Grid& grid, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);  // iItem lies alike in LVITEMA
        if (!item) return callNextSubclass(window, message, wParam, lParam);
        const int rows = grid.rowCount();
        const int position = item->iItem >= 0 && item->iItem < rows ? item->iItem + 1 : rows + 1;
        const bool noted = guarded([&] { grid.colours_.rowInserted(position, rows); });

        const LRESULT index = callNextSubclass(window, message, wParam, lParam);
        if (noted && index < 0) grid.colours_.rowRemoved(position);
        if (noted && index >= 0 && index + 1 != position) {
            guarded([&] { grid.colours_.rowMoved(position, static_cast<int>(index) + 1); });
        }
        return index;
    }

    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
        Grid& grid = *reinterpret_cast<Grid*>(data);
        switch (message) {
        case WM_KILLFOCUS:
            guarded([&] { grid.commit(true); });
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) grid.enterDownInBox_ = true;
            break;
        case WM_KEYUP:
            // Only an Enter pressed in the box commits it: the release of the
            // Enter that opened it comes here too.
            if (wParam == VK_RETURN && std::exchange(grid.enterDownInBox_, false)) guarded([&] { grid.commit(); });
            break;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
            // The wheel goes to the focus, the box: it closes, and the list
            // scrolls. A single-line edit passes the wheel on to its parent on
            // some systems and drops it on others (Wine 8), so the box does it.
            guarded([&] { grid.commit(); });
            if (grid.list_) SendMessageW(grid.list_, message, wParam, lParam);
            return 0;
        case WM_NCDESTROY:
            removeSubclass(window, editProc, subclassId);
            grid.editlable_.window = nullptr;
            break;
        }
        return callNextSubclass(window, message, wParam, lParam);
    }
};

Grid::Grid(HWND list)
    : list_(list),
      ownerData_((GetWindowLongPtrW(list, GWL_STYLE) & LVS_OWNERDATA) != 0),
      // An owner-data list's texts stay with whoever held them before: its rows start empty.
      rows_(ownerData_ ? static_cast<std::size_t>(std::max<LRESULT>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0))
                       : 0),
      colours_(rowCount()),
      arrows_(createSortArrows()),
      dpi_(windowDpi(list)),
      tip_(list) {
    if (const HWND header = headerOf(list_); header && arrows_) {
        SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, reinterpret_cast<LPARAM>(arrows_.get()));
    }
}

Grid::~Grid() {
    if (list_) {
        closeEditBox();  // without writing: the grid is going, not the edit
        if (editlable_.window) DestroyWindow(editlable_.window);
        // The header must not keep the arrows this grid owns.
        if (const HWND header = headerOf(list_)) {
            if (SendMessageW(header, HDM_GETIMAGELIST, 0, 0) == reinterpret_cast<LRESULT>(arrows_.get())) {
                SendMessageW(header, HDM_SETIMAGELIST, HDSIL_NORMAL, 0);
            }
        }
        detach();
    }
    if (current == this) current = nullptr;
    if (sorting == this) sorting = nullptr;
}

void Grid::detach() {
    removeSubclass(list_, GridWindows::listProc, subclassId);
    RemovePropW(list_, gridProperty);
    list_ = nullptr;
    rows_.clear();
    editlable_.window = nullptr;  // a child of the list: destroyed with it
    if (current == this) current = nullptr;
    if (sorting == this) sorting = nullptr;
}

void Grid::nthChild(int n, COLORREF colourA, std::optional<COLORREF> colourB) {
    colours_.setStripes(StripeRule{n, colourA, colourB});
}

void Grid::nthChild() { colours_.setStripes(std::nullopt); }

void Grid::setItemColor(int row, COLORREF colour) { colours_.setText(row, colour); }

void Grid::setItemColorBk(int row, COLORREF colour) { colours_.setBackground(row, colour); }

int Grid::addItem(const std::vector<std::wstring>& texts, int position) {
    if (!list_) return 0;
    const int rows = rowCount();
    if (ownerData_) {
        commit();  // the rows below move
        const int index = position >= 1 && position <= rows ? position - 1 : rows;
        const auto at = rows_.insert(rows_.begin() + index, StoredRow{texts, 0});
        try {
            colours_.rowInserted(index + 1, rows);
        } catch (...) {
            rows_.erase(at);
            throw;
        }
        if (updateDepth_ == 0) {
            showStoredRows();
        } else if (index < rows) {
            SendMessageW(list_, rowsChangedMessage(), 0, 0);
        }
        return index + 1;
    }
    std::wstring first = texts.empty() ? std::wstring() : texts.front();
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = position >= 1 && position <= rows ? position - 1 : rows;
    item.pszText = first.data();
    const auto index = static_cast<int>(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (index < 0) return 0;
    for (std::size_t i = 1; i < texts.size(); ++i) setItemText(index + 1, static_cast<int>(i) + 1, texts[i]);
    return index + 1;
}

bool Grid::delItem(int row) {
    const int rows = rowCount();
    if (row == 0) row = rows;
    if (row < 1 || row > rows) return false;
    if (ownerData_) {
        commit();
        rows_.erase(rows_.begin() + (row - 1));
        colours_.rowRemoved(row);
        if (updateDepth_ == 0) {
            // The list moves its selection up with the rows below.
            const Restore<bool> own(changingCount_, true);
            SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row - 1), 0);
        } else {
            SendMessageW(list_, rowsChangedMessage(), 0, 0);
        }
        return true;
    }
    return SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row - 1), 0) != FALSE;
}

void Grid::delAllItems() {
    if (!list_) return;
    if (ownerData_ && updateDepth_ > 0) {
        closeEditBox();
        rows_.clear();
        colours_.allRowsRemoved();
        emptiedInUpdate_ = true;  // the list forgets its selection and scroll position at the end
        SendMessageW(list_, rowsChangedMessage(), 0, 0);
        return;
    }
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
}

void Grid::beginUpdate() {
    // Without the hold, the list recomputes and repaints its scroll bars for
    // every row added, which under Wine costs several milliseconds a row. An
    // owner-data list learns its new row count once, at the end, instead.
    if (updateDepth_++ == 0 && list_ && !ownerData_) holdRedraw();
}

void Grid::endUpdate() {
    if (updateDepth_ == 0 || --updateDepth_ > 0 || !list_) return;
    if (ownerData_) {
        showStoredRows();
    } else {
        releaseRedraw();
    }
}

void Grid::holdRedraw() { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }

// As documented: redraw turned back on, then the list repainted whole, its
// frame too for scroll bars that came or went.
void Grid::releaseRedraw() {
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void Grid::showStoredRows() {
    const Restore<bool> own(changingCount_, true);
    const bool emptied = std::exchange(emptiedInUpdate_, false);
    if (emptied) {
        // Emptied and filled again: the selection and the focus went with the
        // old rows. Telling the list so rather than emptying it spares it the
        // scroll bar work of a count going to 0 and back.
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        SendMessageW(list_, LVM_SETSELECTIONMARK, 0, -1);
    }
    if (static_cast<std::size_t>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) != rows_.size()) {
        // A new count makes the list recompute its scroll bars, which under
        // Wine costs milliseconds while its redraw is on.
        holdRedraw();
        SendMessageW(list_, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
        releaseRedraw();
    }
    if (emptied && SendMessageW(list_, LVM_GETTOPINDEX, 0, 0) > 0) SendMessageW(list_, LVM_ENSUREVISIBLE, 0, FALSE);
    if (emptied && !rows_.empty()) {
        // New rows start with the current cell on the first, unselected, so
        // the keys have a place to start from and nothing looks chosen.
        LVITEMW state{};
        state.stateMask = state.state = LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    }
    InvalidateRect(list_, nullptr, FALSE);
}

void Grid::followCount(int rows) {
    while (rowCount() > rows) {
        rows_.pop_back();
        colours_.rowRemoved(rowCount() + 1);
    }
    while (rowCount() < rows) {
        const int before = rowCount();
        rows_.emplace_back();
        colours_.rowInserted(before + 1, before);
    }
}

void Grid::setSort(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (auto parsed = parseSortEntry(entry)) setsorttab_[parsed->first] = std::move(parsed->second);
    }
}

void Grid::sort(int column, std::string_view type) {
    ListSortTarget target(*this);
    const std::vector<int> order = sorter_.sort(column, type, target);
    if (!order.empty()) colours_.rowsReordered(order);
}

std::optional<LRESULT> Grid::preNotify(const NMHDR& header) noexcept {
    if (header.hwndFrom != list_) return std::nullopt;
    try {
        switch (header.code) {
        case NM_CUSTOMDRAW:
            // The sender's record is writable: custom draw is answered through it.
            return customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
        case LVN_GETDISPINFOW:
            if (!ownerData_) break;
            answerDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return 0;
        case LVN_ODFINDITEMW:
            // Typing in the list seeks a row by its first text, as in a list
            // that holds its texts; an unanswered search would find row 1.
            if (!ownerData_) break;
            return findRow(reinterpret_cast<const NMLVFINDITEMW&>(header).lvfi,
                           reinterpret_cast<const NMLVFINDITEMW&>(header).iStart);
        case LVN_COLUMNCLICK: {
            const int column = reinterpret_cast<const NMLISTVIEW&>(header).iSubItem + 1;
            if (const auto type = setsorttab_.find(column); type != setsorttab_.end()) sort(column, type->second);
            break;
        }
        case NM_CLICK: {
            // The clicked cell becomes the current one.
            const auto& hit = reinterpret_cast<const NMITEMACTIVATE&>(header);
            const int column = hit.iSubItem + 1;
            if (hit.iItem >= 0 && column >= firstCurrentColumn_ && column <= lastCurrentColumn_ &&
                column != currentColumn_) {
                currentColumn_ = column;
                invalidateRow(hit.iItem + 1);
            }
            break;
        }
        case LVN_ITEMCHANGED: {
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            const UINT shown = LVIS_SELECTED | LVIS_FOCUSED;
            if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & shown)) {
                if (change.iItem < 0) {
                    InvalidateRect(list_, nullptr, TRUE);
                } else {
                    invalidateRow(change.iItem + 1);
                }
            }
            break;
        }
        case NM_DBLCLK: {
            const auto& hit = reinterpret_cast<const NMITEMACTIVATE&>(header);
            openEditBox(hit.iItem + 1, hit.iSubItem + 1);
            break;
        }
        }
    } catch (...) {
        // Only allocation failures get here; the list goes on as it was.
    }
    return std::nullopt;
}

std::optional<LRESULT> Grid::customDraw(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
        if (const auto text = colours_.text(row)) draw.clrText = *text;
        if (const auto background = colours_.background(row)) draw.clrTextBk = *background;
        if (!hooks_.marked && firstCurrentColumn_ == 0) return CDRF_DODEFAULT;
        // The current cell gets the focus rectangle, not the whole row.
        if (firstCurrentColumn_ != 0) draw.nmcd.uItemState &= ~static_cast<UINT>(CDIS_FOCUS);
        return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    }
    case CDDS_SUBITEM | CDDS_ITEMPREPAINT:
        return drawCell(draw);
    case CDDS_ITEMPOSTPAINT:
        drawCurrentCell(draw);
        return CDRF_DODEFAULT;
    }
    return std::nullopt;
}

// Every cell selects its font: one cell's font would otherwise stay for the
// next ones of the row.
std::optional<LRESULT> Grid::drawCell(NMLVCUSTOMDRAW& draw) const {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
    const int column = draw.iSubItem + 1;
    const bool marked = hooks_.marked && hooks_.marked(row, column);
    if (marked) {
        draw.clrText = markedTextColour;
    } else {
        const auto text = colours_.text(row);
        draw.clrText = text ? *text : GetSysColor(COLOR_WINDOWTEXT);
    }
    const HFONT font = marked ? markFont() : reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
    if (font) SelectObject(draw.nmcd.hdc, font);
    return CDRF_NEWFONT;
}

void Grid::drawCurrentCell(const NMLVCUSTOMDRAW& draw) const {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
    if (currentColumn_ == 0 || GetFocus() != list_) return;
    if (SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) != row - 1) return;
    RECT cell{};
    cell.top = currentColumn_ - 1;
    cell.left = LVIR_BOUNDS;
    if (!SendMessageW(list_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&cell))) return;
    // A frame two pixels wide in the text colour, as spreadsheets mark their
    // current cell: a dotted focus rectangle drawn over the selected row's
    // highlight is hard to see.
    const HBRUSH frame = GetSysColorBrush(COLOR_WINDOWTEXT);
    const int width = std::max(1, scaleToDpi(2, dpi_));
    for (int i = 0; i < width; ++i) {
        FrameRect(draw.nmcd.hdc, &cell, frame);
        InflateRect(&cell, -1, -1);
    }
}

HFONT Grid::markFont() const {
    const auto listFont = reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0));
    if (markFont_ && markFontOf_ == listFont) return markFont_.get();
    LOGFONTW face{};
    if (!listFont || !GetObjectW(listFont, sizeof face, &face)) face = systemMessageFont(dpi_);
    face.lfWeight = FW_BOLD;
    markFont_.reset(CreateFontIndirectW(&face));
    markFontOf_ = listFont;
    return markFont_.get();
}

void Grid::setCurrentColumns(int first, int last) {
    firstCurrentColumn_ = first;
    lastCurrentColumn_ = last;
    currentColumn_ = first;
    // The current cell's frame stands for the list's own focus rectangle
    // around the whole row, which is not drawn then.
    SendMessageW(list_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
}

std::pair<int, int> Grid::currentCell() const {
    const auto focused = static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    const int row = focused >= 0 && focused < rowCount() ? focused + 1 : 0;
    return {row, currentColumn_};
}

void Grid::setCurrentCell(int row, int column) {
    if (column >= firstCurrentColumn_ && column <= lastCurrentColumn_) currentColumn_ = column;
    if (row < 1 || row > rowCount()) return;
    focusRow(row);
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row - 1), FALSE);
    invalidateRow(row);
}

// The whole width of the row, margins too: the list itself repaints only its
// items' boxes, and a selection drawn across the row leaves its colour in the
// margin of the hidden first column otherwise.
void Grid::invalidateRow(int row) const {
    if (row < 1) return;
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&rect))) return;
    RECT client{};
    GetClientRect(list_, &client);
    rect.left = client.left;
    rect.right = client.right;
    InvalidateRect(list_, &rect, TRUE);
}

void Grid::moveCurrentColumn(int step) {
    const int column = std::clamp(currentColumn_ + step, firstCurrentColumn_, lastCurrentColumn_);
    if (column == currentColumn_) return;
    currentColumn_ = column;
    invalidateRow(currentCell().first);
}

bool Grid::onCellKey(UINT message, WPARAM key) {
    if (firstCurrentColumn_ == 0 || !list_) return false;
    const auto [row, column] = currentCell();
    const bool modifier = (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
    if (message == WM_KEYDOWN) {
        tip_.hide();
        if (modifier) return false;
        switch (key) {
        case VK_LEFT: moveCurrentColumn(-1); return true;
        case VK_RIGHT: moveCurrentColumn(+1); return true;
        case VK_F2:
        case VK_RETURN:
            if (row == 0) return false;
            if (!hooks_.activate || !hooks_.activate(row, column, 0)) openEditBox(row, column);
            return true;
        default: return false;
        }
    }
    // WM_CHAR: a printable character types into the current cell where it
    // may be edited; elsewhere (the action and its name) the list seeks a row.
    const auto typed = static_cast<wchar_t>(key);
    if (row == 0 || typed < 0x20 || typed == 0x7F) return false;
    const bool protectedColumn =
        std::find(preventetidcols_.begin(), preventetidcols_.end(), column) != preventetidcols_.end();
    if (protectedColumn) return false;
    if (!hooks_.activate || !hooks_.activate(row, column, typed)) openEditBox(row, column, typed);
    return true;
}

void Grid::onPointer(UINT message, LPARAM lParam) {
    if (!hooks_.tip) return;
    if (message == WM_MOUSELEAVE) {
        trackingPointer_ = false;
        tip_.hide();
        tipCell_ = {0, 0};
        return;
    }
    LVHITTESTINFO hit{};
    hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const POINT cell = hit.iItem >= 0 ? POINT{hit.iSubItem + 1, hit.iItem + 1} : POINT{0, 0};
    if (message == WM_MOUSEMOVE) {
        if (cell.x != tipCell_.x || cell.y != tipCell_.y) {
            tip_.hide();
            tipCell_ = cell;
            trackingPointer_ = false;  // a hover is due again, in the new cell
        }
        if (!trackingPointer_) {
            TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, list_, HOVER_DEFAULT};
            trackingPointer_ = TrackMouseEvent(&track) != FALSE;
        }
        return;
    }
    // WM_MOUSEHOVER: the pointer rests; the next move asks for a hover again.
    trackingPointer_ = false;
    if (cell.y == 0 || tip_.shown()) return;
    const std::wstring text = hooks_.tip(cell.y, cell.x);
    if (text.empty()) return;
    RECT bounds{};
    bounds.top = cell.x - 1;
    bounds.left = LVIR_BOUNDS;
    if (!SendMessageW(list_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(cell.y - 1), reinterpret_cast<LPARAM>(&bounds))) {
        return;
    }
    POINT below{bounds.left, bounds.bottom + 2};
    ClientToScreen(list_, &below);
    tip_.show(text, below);
}

void Grid::answerDisplayInfo(NMLVDISPINFOW& info) const {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    const std::wstring* text = storedText(item.iItem + 1, item.iSubItem + 1);
    const std::size_t length = text ? std::min(text->size(), static_cast<std::size_t>(item.cchTextMax) - 1) : 0;
    if (length > 0) std::wmemcpy(item.pszText, text->data(), length);
    item.pszText[length] = L'\0';
}

LRESULT Grid::findRow(const LVFINDINFOW& find, int start) const {
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz) return -1;
    const std::size_t wanted = std::wcslen(find.psz);
    const auto matches = [&](const std::wstring& text) {
        if (find.flags & LVFI_PARTIAL) return text.size() >= wanted && _wcsnicmp(text.c_str(), find.psz, wanted) == 0;
        return _wcsicmp(text.c_str(), find.psz) == 0;
    };
    const int rows = rowCount();
    const int first = start >= 0 && start < rows ? start : 0;
    for (const int column : searchColumns_) {
        for (int step = 0; step < rows; ++step) {
            const int index = first + step;
            if (index >= rows && !(find.flags & LVFI_WRAP)) break;
            const std::wstring* text = storedText(index % rows + 1, column);
            if (matches(text ? *text : std::wstring())) return index % rows;
        }
    }
    return -1;
}

const std::wstring* Grid::storedText(int row, int column) const {
    if (row < 1 || column < 1 || static_cast<std::size_t>(row) > rows_.size()) return nullptr;
    const std::vector<std::wstring>& cells = rows_[static_cast<std::size_t>(row - 1)].cells;
    return static_cast<std::size_t>(column) <= cells.size() ? &cells[static_cast<std::size_t>(column - 1)] : nullptr;
}

void Grid::openEditBox(int row, int column, wchar_t typed) {
    if (std::find(preventetidcols_.begin(), preventetidcols_.end(), column) != preventetidcols_.end()) return;
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount()) return;
    commit();  // an edit still open keeps its text
    if (!editlable_.window) createEditBox();
    const HWND box = editlable_.window;
    if (!box) return;

    const std::optional<RECT> label = labelRect(row, column);
    if (!label) return;
    const RECT& cell = *label;

    editlable_.listViewNotifyMessage = {row, column};
    editlable_.placed = cell;
    enterDownInBox_ = false;
    tip_.hide();
    const std::wstring text = typed ? std::wstring(1, typed) : itemText(row, column);
    SetWindowTextW(box, text.c_str());
    SetWindowPos(box, HWND_TOP, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, SWP_NOACTIVATE);
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    // The cell's text is selected, to be typed over; after a typed character
    // the caret follows it.
    if (typed) {
        SendMessageW(box, EM_SETSEL, 1, 1);
    } else {
        SendMessageW(box, EM_SETSEL, 0, -1);
    }
}

void Grid::setDpi(int dpi) {
    if (dpi == dpi_) return;
    dpi_ = dpi;
    if (!editlable_.window) return;  // the box gets its font when it is made
    FontHandle font = createEditFont();
    if (!font) return;  // the box keeps the font it has
    SendMessageW(editlable_.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    editFont_ = std::move(font);  // the old one goes once the box shows the new one
}

FontHandle Grid::createEditFont() const {
    LOGFONTW face{};
    face.lfHeight = scaleToDpi(11, dpi_);  // cell height, at 96 dpi
    face.lfWeight = FW_NORMAL;
    face.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(face.lfFaceName, systemMessageFont(dpi_).lfFaceName, LF_FACESIZE - 1);
    return FontHandle(CreateFontIndirectW(&face));
}

void Grid::createEditBox() {
    editFont_ = createEditFont();

    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(list_, GWLP_HINSTANCE));
    const HWND box = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, list_,
                                     nullptr, instance, nullptr);
    if (!box) return;
    if (!setSubclass(box, GridWindows::editProc, subclassId, reinterpret_cast<DWORD_PTR>(this))) {
        DestroyWindow(box);
        return;
    }
    if (editFont_) SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), FALSE);
    editlable_.window = box;
}

bool Grid::editBoxOpen() const {
    const HWND box = editlable_.window;
    return box && (GetWindowLongPtrW(box, GWL_STYLE) & WS_VISIBLE);
}

// Writes the box's text into the cell it was opened on and closes it. Only an
// open box commits; hiding it moves the focus away, which must not commit again.
// A box that no longer lies over its cell (the rows moved in a way the list
// did not announce) writes nothing: its text was typed for another row.
void Grid::commit(bool focusLeaving) {
    if (committing_ || !editBoxOpen()) return;
    const Restore<bool> committing(committing_, true);

    const Cell cell = editlable_.listViewNotifyMessage;
    const std::optional<RECT> now = labelRect(cell.row, cell.column);
    // The box is hidden before its text is written: the owner's writing may
    // record the edit, and must find no box open any more.
    const std::wstring text = windowText(editlable_.window);
    closeEditBox(focusLeaving);
    if (!now || !EqualRect(&*now, &editlable_.placed)) return;
    if (hooks_.edited) {
        hooks_.edited(cell.row, cell.column, text);
    } else {
        setItemText(cell.row, cell.column, text);
    }
}

// The focus is moved before the box hides, never left to the window system:
// Wine 8 leaves it in a hidden window, where every key would go on into the
// box. The loss of the focus that this causes must not commit (the box may
// be closing without writing), hence `committing_` meanwhile.
void Grid::closeEditBox(bool focusLeaving) {
    if (!editBoxOpen()) return;
    const HWND box = editlable_.window;
    if (!focusLeaving) {
        const HWND focus = GetFocus();
        if (focus && (focus == box || IsChild(box, focus))) {
            const Restore<bool> closing(committing_, true);
            focusRow(editlable_.listViewNotifyMessage.row);
        }
    }
    ShowWindow(box, SW_HIDE);
}

void Grid::focusRow(int row) {
    if (!list_) return;
    if (row >= 1 && row <= rowCount()) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&state));
        SendMessageW(list_, LVM_SETSELECTIONMARK, 0, row - 1);
    }
    SetFocus(list_);
}

std::optional<RECT> Grid::labelRect(int row, int column) const {
    RECT rect{};
    rect.top = column - 1;
    rect.left = LVIR_LABEL;
    if (!SendMessageW(list_, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&rect))) {
        return std::nullopt;
    }
    return rect;
}

std::wstring Grid::itemText(int row, int column) const {
    if (row < 1 || column < 1) return {};
    if (ownerData_) {
        const std::wstring* text = storedText(row, column);
        return text ? *text : std::wstring();
    }
    std::wstring text(64, L'\0');
    for (;;) {
        LVITEMW item{};
        item.iSubItem = column - 1;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const auto length = static_cast<std::size_t>(std::max<LRESULT>(
            SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item)), 0));
        // A text that fills the buffer may have been cut short.
        if (length + 1 < text.size() || text.size() >= longestCellText) {
            text.resize(std::min(length, text.size()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}

void Grid::setItemText(int row, int column, std::wstring_view text) {
    if (row < 1 || column < 1) return;
    if (ownerData_) {
        if (static_cast<std::size_t>(row) > rows_.size()) return;
        std::vector<std::wstring>& cells = rows_[static_cast<std::size_t>(row - 1)].cells;
        if (cells.size() < static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column));
        cells[static_cast<std::size_t>(column - 1)] = text;
        if (updateDepth_ == 0) SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(row - 1), row - 1);
        return;
    }
    std::wstring copy(text);
    LVITEMW item{};
    item.iSubItem = column - 1;
    item.pszText = copy.data();
    SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row - 1), reinterpret_cast<LPARAM>(&item));
}

int Grid::rowCount() const {
    if (ownerData_) return static_cast<int>(rows_.size());
    return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
}

int Grid::columnCount() const {
    const HWND header = headerOf(list_);
    return header ? std::max(static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)), 0) : 0;
}

int Grid::columnImage(int column) const {
    if (column < 1) return -1;
    LVCOLUMNW format{};
    format.mask = LVCF_FMT | LVCF_IMAGE;
    if (!SendMessageW(list_, LVM_GETCOLUMNW, static_cast<WPARAM>(column - 1), reinterpret_cast<LPARAM>(&format))) {
        return -1;
    }
    return (format.fmt & LVCFMT_IMAGE) ? format.iImage : -1;
}

void Grid::setColumnImage(int column, int image) {
    if (column < 1) return;
    LVCOLUMNW format{};
    format.mask = LVCF_FMT;
    format.fmt = LVCFMT_LEFT;
    if (image != -1) {
        format.mask |= LVCF_IMAGE;
        format.fmt |= LVCFMT_IMAGE | LVCFMT_BITMAP_ON_RIGHT;
        format.iImage = image;
    }
    SendMessageW(list_, LVM_SETCOLUMNW, static_cast<WPARAM>(column - 1), reinterpret_cast<LPARAM>(&format));
}

std::unique_ptr<Grid> ctrl(HWND list) {
    if (!isListView(list)) throw std::runtime_error("lvGrid::ctrl: the window is not a list view");
    if (from(list)) throw std::runtime_error("lvGrid::ctrl: the list view is wrapped already");
    std::unique_ptr<Grid> grid(new Grid(list));
    // On a failure the grid's destructor takes back what is in place already.
    if (!SetPropW(list, gridProperty, grid.get())) throw std::runtime_error("lvGrid::ctrl: cannot mark the list view");
    if (!setSubclass(list, GridWindows::listProc, subclassId, reinterpret_cast<DWORD_PTR>(grid.get()))) {
        throw std::runtime_error("lvGrid::ctrl: the list view cannot be subclassed");
    }
    current = grid.get();
    return grid;
}

Grid* from(HWND list) {
    return list ? static_cast<Grid*>(GetPropW(list, gridProperty)) : nullptr;
}

bool rowsMayMove(UINT message, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:  // arrows and pages, and letters that seek a row
    case WM_CHAR:
    case WM_SETFONT:  // the rows' height
    case LVM_SCROLL:
    case LVM_ENSUREVISIBLE:
    case LVM_SORTITEMS:
    case LVM_SORTITEMSEX:
    case LVM_INSERTITEMA:
    case LVM_INSERTITEMW:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMCOUNT:
    case LVM_SETCOLUMNWIDTH:
    case LVM_INSERTCOLUMNA:
    case LVM_INSERTCOLUMNW:
    case LVM_DELETECOLUMN:
        return true;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
        return position && !(position->flags & SWP_NOSIZE);
    }
    default:
        return message >= 0xC000 && message == rowsChangedMessage();
    }
}

UINT rowsChangedMessage() {
    static const UINT message = RegisterWindowMessageW(L"lvGrid.RowsChanged");
    return message;
}

int getColumnCount() { return current ? current->columnCount() : 0; }

int getColImage(int column) { return current ? current->columnImage(column) : -1; }

void setColImage(int column, int image) {
    if (current) current->setColumnImage(column, image);
}

int CALLBACK cmpStr(LPARAM a, LPARAM b, LPARAM) { return compareCached(Comparator::cmpStr, a, b); }
int CALLBACK cmpStrDesc(LPARAM a, LPARAM b, LPARAM) { return compareCached(Comparator::cmpStrDesc, a, b); }
int CALLBACK cmpNum(LPARAM a, LPARAM b, LPARAM) { return compareCached(Comparator::cmpNum, a, b); }
int CALLBACK cmpNumDesc(LPARAM a, LPARAM b, LPARAM) { return compareCached(Comparator::cmpNumDesc, a, b); }

}  // namespace lvGrid
