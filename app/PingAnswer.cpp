// Answering pings: a ping is a WM_PROTOCOLS client message naming _NET_WM_PING; the answer is
// the same message sent to the root window. The toolkit handles the events that reach it in
// order and draws after each batch of them, before it waits for more; the answer is sent after
// that drawing, so the X server, which handles one client's requests in order, has drawn all
// that the events before the ping changed by the time anyone receives the answer.

#include "app/PingAnswer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <vector>

namespace {

Atom wm_protocols = None;
Atom net_wm_ping = None;
// Pings taken since the last drawing, answered in the order they came.
std::vector<XClientMessageEvent> waiting;

// The toolkit passes on the client messages it does not know, such as pings.
int Take_Ping(int) {
    if (fl_xevent == nullptr || fl_xevent->type != ClientMessage)
        return 0;
    const XClientMessageEvent& message = fl_xevent->xclient;
    if (message.message_type != wm_protocols || static_cast<Atom>(message.data.l[0]) != net_wm_ping)
        return 0;
    waiting.push_back(message);
    return 1;
}

// Called each time the toolkit is about to wait for events.
void Answer_Waiting(void*) {
    if (waiting.empty())
        return;
    // What the events before the pings changed is drawn first.
    Fl::flush();
    const Window root = RootWindow(fl_display, fl_screen);
    for (XClientMessageEvent answer : waiting) {
        answer.window = root;
        XEvent event{};
        event.xclient = answer;
        XSendEvent(fl_display, root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                   &event);
    }
    waiting.clear();
    XFlush(fl_display);
}

} // namespace

void Answer_Pings(Fl_Window& window) {
    wm_protocols = XInternAtom(fl_display, "WM_PROTOCOLS", False);
    net_wm_ping = XInternAtom(fl_display, "_NET_WM_PING", False);
    // The toolkit announced WM_DELETE_WINDOW alone; the list is set whole.
    Atom protocols[] = {XInternAtom(fl_display, "WM_DELETE_WINDOW", False), net_wm_ping};
    XSetWMProtocols(fl_display, fl_xid(&window), protocols, 2);
    Fl::add_handler(Take_Ping);
    Fl::add_check(Answer_Waiting);
}
