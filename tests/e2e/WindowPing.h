// Waiting for the editor's drawing: a ping (_NET_WM_PING) sent to its window after the input,
// answered by the editor only once it has drawn all that the events before the ping changed
// (app/PingAnswer.cpp). Events from one client reach the X server in order and fake input is
// delivered before the server reads the next request, so when the answer arrives, the server
// has drawn whatever the input, an exposure or anything sent before the ping asked for.
#ifndef TESTS_E2E_WINDOW_PING_H
#define TESTS_E2E_WINDOW_PING_H

#include <X11/Xlib.h>

#include <sys/types.h>

#include <string>

// Pings `window` and waits for the answer. `program`, when above 0, is the process that owns the
// window: if it ends first, the wait stops at once. Empty on success, else what happened: the
// program ended (with what /proc still tells), the window is gone, or no answer came within
// `seconds`, which only guards against a program that hangs.
std::string Ping(Display* display, Window window, pid_t program, double seconds);

#endif
