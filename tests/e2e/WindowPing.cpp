// Pinging the editor's window and waiting for the answer, with the reason when none comes.

#include "WindowPing.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

// A ping to a window that is gone makes the X server answer with an error, which must not end
// the caller.
bool window_gone = false;
int Note_Error(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow)
        window_gone = true;
    return 0;
}

// The state letter of a process from /proc/PID/stat, e.g. 'S'; 0 when it is gone.
char Process_State(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return 0;
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

bool Is_Answer(const XEvent& event, Atom protocols, Atom ping, long serial, Window window) {
    return event.type == ClientMessage && event.xclient.message_type == protocols &&
           static_cast<Atom>(event.xclient.data.l[0]) == ping &&
           event.xclient.data.l[1] == serial &&
           static_cast<Window>(event.xclient.data.l[2]) == window;
}

} // namespace

std::string Ping(Display* display, Window window, pid_t program, double seconds) {
    static long serial = 0;
    ++serial;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, to those who listen for its children's changes.
    XWindowAttributes root_attributes;
    XGetWindowAttributes(display, root, &root_attributes);
    if ((root_attributes.your_event_mask & SubstructureNotifyMask) == 0)
        XSelectInput(display, root, root_attributes.your_event_mask | SubstructureNotifyMask);

    XSync(display, False);
    window_gone = false;
    int (*const previous)(Display*, XErrorEvent*) = XSetErrorHandler(Note_Error);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = serial; // stands for the time stamp: it names this ping
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (window_gone)
        return "the window is gone";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (Is_Answer(event, protocols, ping, serial, window))
                return "";
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                return "the window is gone";
        }
        if (program > 0) {
            const char state = Process_State(program);
            if (state == 0 || state == 'Z' || state == 'X')
                return "the program has ended";
        }
        if (std::chrono::steady_clock::now() > deadline) {
            char text[96];
            std::snprintf(text, sizeof text, "no answer to the ping within %g s", seconds);
            return text;
        }
        // Wakes for the answer; the timeout only brings the checks above round again.
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, 100);
    }
}
