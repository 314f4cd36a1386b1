// What a list box scrolled to its end does when its window grows and shrinks
// again, how much the client area of a window grows when its menu is taken
// off, and whether the system takes damaged metafiles and run-length bitmaps.
#include "probe.h"

// Returns the index of the first visible item.
static int top(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }

int main()
{
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
    // LBS_NOINTEGRALHEIGHT keeps each height as given (43, 62, 24) instead of rounding it to whole
    // items.
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10,
                                150, 43, frame, nullptr, nullptr, nullptr);
    for (int i = 0; i < 9; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    // Selecting the last of nine items scrolls it into view, so the list starts scrolled to its
    // end.
    SendMessageA(list, LB_SETCURSEL, 8, 0);
    out("list 43 high, item 8 selected: top %d", top(list));
    SetWindowPos(list, nullptr, 0, 0, 150, 62, SWP_NOMOVE | SWP_NOZORDER);
    out("grown to 62: top %d", top(list));
    SetWindowPos(list, nullptr, 0, 0, 150, 43, SWP_NOMOVE | SWP_NOZORDER);
    out("back to 43: top %d", top(list));
    // The last item is selected again so it is in view before the shrink.
    SendMessageA(list, LB_SETCURSEL, 8, 0);
    SetWindowPos(list, nullptr, 0, 0, 150, 24, SWP_NOMOVE | SWP_NOZORDER);
    out("shrunk to 24: top %d", top(list));
    SetWindowPos(list, nullptr, 0, 0, 150, 43, SWP_NOMOVE | SWP_NOZORDER);
    out("back to 43: top %d", top(list));

    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "&File");
    SetMenu(frame, bar);
    // plain and withMenu start empty, so AdjustWindowRectEx leaves only the frame around a zero
    // client area. Their heights then differ by the menu band.
    RECT before{}, after{}, plain{0, 0, 0, 0}, withMenu{0, 0, 0, 0}, w{};
    GetClientRect(frame, &before);
    GetWindowRect(frame, &w);
    // The styles are read from the frame itself, so the adjusted rects match this window.
    const DWORD style = GetWindowLongA(frame, GWL_STYLE), ex = GetWindowLongA(frame, GWL_EXSTYLE);
    AdjustWindowRectEx(&plain, style, FALSE, ex);
    AdjustWindowRectEx(&withMenu, style, TRUE, ex);
    SetMenu(frame, nullptr);
    GetClientRect(frame, &after);
    out("menu taken off: client %ld -> %ld high; frame with menu %ld, without %ld (window %ld high)", before.bottom,
        after.bottom, withMenu.bottom - withMenu.top, plain.bottom - plain.top, w.bottom - w.top);
    out("SM_CYMENU %d", GetSystemMetrics(SM_CYMENU));

    // An enhanced metafile whose records after the header are noise, and one cut in half.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 50, 50);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The first call, with size 0, returns the size needed. The second fills the buffer.
    std::vector<BYTE> bits(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), bits.data());
    DeleteEnhMetaFile(emf);
    std::vector<BYTE> noise = bits;
    // The header's nSize marks where the records begin. Only the bytes after it are overwritten,
    // so the header stays valid.
    const DWORD headerSize = reinterpret_cast<const ENHMETAHEADER*>(bits.data())->nSize;
    for (size_t i = headerSize; i < noise.size(); ++i) noise[i] = 0xFF;
    // A non-null handle means the system accepted the damaged bits.
    HENHMETAFILE taken = SetEnhMetaFileBits(static_cast<UINT>(noise.size()), noise.data());
    out("EMF with noise records: %s", taken ? "taken" : "refused");
    if (taken) DeleteEnhMetaFile(taken);

    HDC wdc = CreateMetaFileA(nullptr);
    Rectangle(wdc, 0, 0, 50, 50);
    HMETAFILE wmf = CloseMetaFile(wdc);
    std::vector<BYTE> wbits(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, static_cast<UINT>(wbits.size()), wbits.data());
    DeleteMetaFile(wmf);
    // wcut holds the first half of the bytes. wnoise keeps the first 18 bytes and has the rest
    // overwritten.
    std::vector<BYTE> wnoise = wbits, wcut(wbits.begin(), wbits.begin() + wbits.size() / 2);
    for (size_t i = 18; i < wnoise.size(); ++i) wnoise[i] = 0xFF;
    HENHMETAFILE w1 = SetWinMetaFileBits(static_cast<UINT>(wnoise.size()), wnoise.data(), nullptr, nullptr);
    HENHMETAFILE w2 = SetWinMetaFileBits(static_cast<UINT>(wcut.size()), wcut.data(), nullptr, nullptr);
    out("WMF with noise records: %s; cut in half: %s", w1 ? "taken" : "refused", w2 ? "taken" : "refused");

    // An 8-bit run-length bitmap whose absolute run asks for 255 pixels and has 10 bytes.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[4];
    } info{};
    // The header gives a 2x2, 8-bit BI_RLE8 bitmap with 12 bytes of run data and 4 colours used;
    // 12 matches the size of `runs`.
    info.h = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 8, BI_RLE8, 12, 0, 0, 4, 0};
    const BYTE runs[] = {0, 0xFF, 1, 2, 3, 0, 0, 0, 0, 0xFF, 0, 0};
    // A 2x2 bitmap compatible with the screen, selected into a memory DC, serves as the target.
    HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 2, 2);
    SelectObject(memory, target);
    // SetDIBitsToDevice returns the number of scan lines it set, or 0 when it fails.
    const int lines = SetDIBitsToDevice(memory, 0, 0, 2, 2, 0, 0, 0, 2, runs, reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS);
    out("RLE8 with a run past its data: SetDIBitsToDevice answers %d", lines);
    return 0;
}
