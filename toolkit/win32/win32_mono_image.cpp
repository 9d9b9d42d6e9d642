// An image control paints its modules itself: white ground, black modules,
// each module a whole number of pixels, so a camera sees clean edges.
#include "toolkit/win32/win32_control.h"

namespace zelvin::tk {

void Win32Control::SetImage(const MonoImage& image) {
    if (kind_ != ControlKind::MonoImage) return;
    image_ = image;
    EnsureSubclassed();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT Win32Control::PaintImageMessage(UINT message, WPARAM wParam) {
    if (message == WM_ERASEBKGND) return 1;  // the paint covers every pixel
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (dc == nullptr) return 0;
    RECT client{};
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const MonoImagePlacement place = PlaceMonoImage(image_, client.right, client.bottom);
    if (place.scale > 0) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        for (int y = 0; y < image_.height; ++y) {
            // Runs of dark modules in a row as one rectangle each.
            int x = 0;
            while (x < image_.width) {
                if (!image_.IsDark(x, y)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < image_.width && image_.IsDark(x, y)) ++x;
                const RECT run{place.left + start * place.scale, place.top + y * place.scale,
                               place.left + x * place.scale, place.top + (y + 1) * place.scale};
                FillRect(dc, &run, black);
            }
        }
    }
    EndPaint(hwnd_, &paint);
    (void)wParam;
    return 0;
}

}  // namespace zelvin::tk
