// Counts the blits this program makes while it is in scope: BitBlt,
// StretchBlt, StretchDIBits, SetDIBitsToDevice and MaskBlt, each a call to
// the system, whoever in the program makes it. The program calls them through
// its import table; the counter puts its own entries there and the system's
// back afterwards. One counter at a time.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

namespace pellix::test {

// Only one counter may live at a time: the static hooks find it through current_, which each
// constructor overwrites and each destructor clears.
class BlitCounter {
public:
    BlitCounter() {
        // Set before any slot is written, since a patched blit may be called from then on.
        current_ = this;
        // Each name is looked up on its own; one not in the table leaves its forwarding pointer
        // null and is just not counted, which Complete() reports.
        Patch("BitBlt", reinterpret_cast<void*>(&CountBitBlt), reinterpret_cast<void**>(&bitBlt_));
        Patch("StretchBlt", reinterpret_cast<void*>(&CountStretchBlt), reinterpret_cast<void**>(&stretchBlt_));
        Patch("StretchDIBits", reinterpret_cast<void*>(&CountStretchDIBits),
              reinterpret_cast<void**>(&stretchDIBits_));
        Patch("SetDIBitsToDevice", reinterpret_cast<void*>(&CountSetDIBitsToDevice),
              reinterpret_cast<void**>(&setDIBitsToDevice_));
        Patch("MaskBlt", reinterpret_cast<void*>(&CountMaskBlt), reinterpret_cast<void**>(&maskBlt_));
    }
    ~BlitCounter() {
        // Every saved system address goes back into its slot; current_ is cleared only afterwards,
        // so a blit made meanwhile still finds the counter.
        for (const Entry& e : patched_) Write(e.slot, e.original);
        current_ = nullptr;
    }
    BlitCounter(const BlitCounter&) = delete;
    BlitCounter& operator=(const BlitCounter&) = delete;

    // Blits so far.
    int Count() const { return count_; }
    // Whether every one of the five could be counted.
    bool Complete() const { return patched_.size() == 5; }

private:
    // One replaced import slot and the system address it held before, which the destructor writes
    // back.
    struct Entry {
        void** slot;
        void* original;
    };

    static void Write(void** slot, void* value) {
        DWORD old = 0;
        // Import slots lie in pages that may be read-only, so the page is made writable for one
        // pointer and its old protection restored after.
        VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
        *slot = value;
        VirtualProtect(slot, sizeof(void*), old, &old);
    }

    // The import table entry of gdi32's `name` in the program, set to
    // `replacement`; the system's routine goes to `original`.
    void Patch(const char* name, void* replacement, void** original) {
        // The table searched is that of the module that started the process; other modules call
        // through their own import tables, which stay as they are.
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        // e_lfanew is the offset from the image base to the NT headers, which hold the import
        // directory's location.
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // A module with no import directory has nothing to patch.
        if (dir.VirtualAddress == 0) return;
        // The descriptor array ends with one whose Name is zero.
        for (auto* imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name != 0;
             ++imp) {
            // Case-insensitive, since the name in the table may be spelled in any case.
            if (_stricmp(reinterpret_cast<const char*>(base + imp->Name), "gdi32.dll") != 0) continue;
            // Two parallel arrays: the first names each import, the second holds the address the
            // loader bound to it, at the same index.
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                // An import by ordinal carries no name, so it can never match.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) != 0) continue;
                auto** slot = reinterpret_cast<void**>(&slots->u1.Function);
                *original = *slot;
                // Saved before the write, so the destructor can restore it.
                patched_.push_back({slot, *slot});
                Write(slot, replacement);
                return;
            }
        }
    }

    // Static with the system's signature and calling convention, since an import slot holds a
    // plain function address; the count rises before forwarding, so a failing blit counts too.
    static BOOL WINAPI CountBitBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, DWORD rop) {
        ++current_->count_;
        return current_->bitBlt_(d, x, y, w, h, s, sx, sy, rop);
    }
    static BOOL WINAPI CountStretchBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, int sw, int sh,
                                       DWORD rop) {
        ++current_->count_;
        return current_->stretchBlt_(d, x, y, w, h, s, sx, sy, sw, sh, rop);
    }
    static int WINAPI CountStretchDIBits(HDC d, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                         const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
        ++current_->count_;
        return current_->stretchDIBits_(d, x, y, w, h, sx, sy, sw, sh, bits, info, usage, rop);
    }
    static int WINAPI CountSetDIBitsToDevice(HDC d, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start,
                                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
        ++current_->count_;
        return current_->setDIBitsToDevice_(d, x, y, w, h, sx, sy, start, lines, bits, info, usage);
    }
    static BOOL WINAPI CountMaskBlt(HDC d, int x, int y, int w, int h, HDC s, int sx, int sy, HBITMAP mask, int mx,
                                    int my, DWORD rop) {
        ++current_->count_;
        return current_->maskBlt_(d, x, y, w, h, s, sx, sy, mask, mx, my, rop);
    }

    static inline BlitCounter* current_ = nullptr;
    int count_ = 0;
    std::vector<Entry> patched_;
    decltype(&::BitBlt) bitBlt_ = nullptr;
    decltype(&::StretchBlt) stretchBlt_ = nullptr;
    decltype(&::StretchDIBits) stretchDIBits_ = nullptr;
    decltype(&::SetDIBitsToDevice) setDIBitsToDevice_ = nullptr;
    decltype(&::MaskBlt) maskBlt_ = nullptr;
};

}  // namespace pellix::test
