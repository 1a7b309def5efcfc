// The window icon: decodes the compiled-in PNG and hands it to the window.

#include "app/WindowIcon.h"

#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Window.H>

#include <cstdio>

namespace {

// Only named in FLTK's error messages.
constexpr const char* ICON_NAME = "icon-48.png";

} // namespace

void Set_Window_Icon(Fl_Window& window) {
    // Not const: FLTK 1.3 declares Fl_Image::fail() without const.
    Fl_PNG_Image icon(ICON_NAME, WINDOW_ICON_PNG, static_cast<int>(WINDOW_ICON_PNG_SIZE));
    if (icon.fail() != 0) {
        std::fputs("bspline: the window icon does not decode; the window has none\n", stderr);
        return;
    }
    // The window keeps its own copy of the pixels.
    window.icon(&icon);
}
