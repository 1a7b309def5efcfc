// The window icon: the program's 48x48 PNG icon, compiled into it, and the call that gives it
// to a window.
#ifndef APP_WINDOW_ICON_H
#define APP_WINDOW_ICON_H

#include <cstddef>

class Fl_Window;

// The bytes of packaging/icon-48.png, defined in a source file that CMake writes into the build
// tree (app/CMakeLists.txt).
extern const unsigned char WINDOW_ICON_PNG[];
extern const std::size_t WINDOW_ICON_PNG_SIZE;

// Gives `window` the program's icon, which takes effect only before the window is shown. An
// icon that does not decode is reported on stderr and left out: the window opens without it.
void Set_Window_Icon(Fl_Window& window);

#endif
