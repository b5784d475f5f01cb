// glyph_probe.exe: draws the two characters of the File menu's title, "文件", with the system's
// menu font and message font and with the face that the program's dialogs ask for ("宋体"),
// into a bitmap each, beside a private-use character that no font has. Exits with 0 when every drawing shows
// ink and the two characters differ from each other and from the missing glyph: Chinese text renders instead
// of empty boxes. Prints what it saw.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 48;

struct Drawing {
    std::vector<unsigned> pixels;
    int ink = 0;  // pixels that are not the white ground
};

// Owns a GDI object and deletes it at the end.
struct GdiObject {
    HGDIOBJ handle;
    ~GdiObject() {
        if (handle != nullptr) DeleteObject(handle);
    }
};

Drawing Draw(const LOGFONTW& font, const wchar_t* text) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    GdiObject bitmap{CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)};
    LOGFONTW large = font;
    large.lfHeight = -24;  // large enough that two glyphs cannot share a pattern by chance
    GdiObject handle{CreateFontIndirectW(&large)};
    Drawing drawing;
    if (bitmap.handle == nullptr || handle.handle == nullptr || bits == nullptr) {
        DeleteDC(dc);
        return drawing;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap.handle);
    HGDIOBJ oldFont = SelectObject(dc, handle.handle);
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 4, 4, text, static_cast<int>(wcslen(text)));
    GdiFlush();
    const auto* pixels = static_cast<const unsigned*>(bits);
    drawing.pixels.assign(pixels, pixels + kSide * kSide);
    for (unsigned pixel : drawing.pixels)
        if ((pixel & 0xFFFFFF) != 0xFFFFFF) ++drawing.ink;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    return drawing;
}

std::string Narrow(const wchar_t* text) {
    char buffer[LF_FACESIZE * 4] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer - 1, nullptr, nullptr);
    return buffer;
}

bool Renders(const char* which, const LOGFONTW& font) {
    const Drawing first = Draw(font, L"\u6587");
    const Drawing second = Draw(font, L"\u4EF6");
    const Drawing missing = Draw(font, L"\uE000");
    const bool ok = first.ink > 0 && second.ink > 0 && first.pixels != second.pixels &&
                    first.pixels != missing.pixels && second.pixels != missing.pixels;
    std::printf(
        "%s font \"%s\": ink %d and %d, %s from each other, %s from a missing glyph: %s\n", which,
        Narrow(font.lfFaceName).c_str(), first.ink, second.ink,
        first.pixels != second.pixels ? "different" : "the same",
        first.pixels != missing.pixels && second.pixels != missing.pixels ? "different" : "not different",
        ok ? "renders" : "does not render");
    return ok;
}

}  // namespace

int main() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        std::printf("the system's fonts cannot be asked\n");
        return 2;
    }
    const bool menu = Renders("menu", metrics.lfMenuFont);
    const bool message = Renders("message", metrics.lfMessageFont);
    LOGFONTW dialogs = metrics.lfMessageFont;
    wcscpy(dialogs.lfFaceName, L"\u5B8B\u4F53");
    const bool dialog = Renders("dialog", dialogs);
    std::fflush(stdout);
    return menu && message && dialog ? 0 : 1;
}
