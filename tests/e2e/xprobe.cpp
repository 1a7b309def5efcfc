// A small X client for the end-to-end tests: checks pixels of a window, saves its picture and
// asks it to close the way a window manager's close button does.
//
//   xprobe expect WINDOW SECONDS SAVE.ppm CHECK...
//       Waits until the editor has drawn all that the input sent before asked for (a ping,
//       WindowPing.h; SECONDS only bound a program that hangs), captures the window once,
//       saves the capture as a PPM picture, prints every CHECK that failed with what was seen,
//       and exits 0 only when all held. A CHECK is one of
//         X,Y=red  X,Y=black  X,Y=white       the pixel at window position (X, Y) is pure
//         X0,Y0,X1,Y1=shade                   the box holds a pixel of red blended with white
//         X0,Y0,X1,Y1=noshade                 the box holds no such pixel
//       Shades are what anti-aliased red text leaves; lines and circles are pure red.
//   xprobe sync WINDOW SECONDS
//       Waits, as expect does, until the editor has drawn all that was sent before.
//   xprobe close WINDOW
//       Sends the window a WM_DELETE_WINDOW request in a WM_PROTOCOLS client message.
//
// WINDOW is an X window id in decimal or 0x hex, as xdotool prints it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "WindowPing.h"

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int FULL = 255;

struct Rgb {
    int r, g, b;
};

enum class Kind { Red, Black, White, Shade, NoShade };

struct Check {
    std::string text;
    Kind kind;
    int x0, y0, x1, y1; // a point has x1 == x0 and y1 == y0
};

// A capture of the whole window, as 8-bit RGB.
class Picture {
  public:
    Picture(int width, int height) : w(width), h(height), pixels(std::size_t(width) * height) {}
    int Width() const { return w; }
    int Height() const { return h; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgb& At(int x, int y) { return pixels[std::size_t(y) * w + x]; }
    const Rgb& At(int x, int y) const { return pixels[std::size_t(y) * w + x]; }

    bool Save_Ppm(const char* path) const {
        const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), std::fclose);
        if (!file)
            return false;
        std::fprintf(file.get(), "P6\n%d %d\n%d\n", w, h, FULL);
        for (const Rgb& p : pixels) {
            const unsigned char bytes[] = {static_cast<unsigned char>(p.r),
                                           static_cast<unsigned char>(p.g),
                                           static_cast<unsigned char>(p.b)};
            std::fwrite(bytes, 1, sizeof bytes, file.get());
        }
        return true;
    }

  private:
    int w, h;
    std::vector<Rgb> pixels;
};

// The 8-bit value of one colour channel of a pixel, from the visual's mask.
int Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * FULL / max);
}

bool Capture(Display* display, Window window, Picture* out) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* const image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    *out = Picture(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            out->At(x, y) = {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                             Channel(pixel, image->blue_mask)};
        }
    XDestroyImage(image);
    return true;
}

bool Is(const Rgb& p, int r, int g, int b) { return p.r == r && p.g == g && p.b == b; }

// Red laid over white with partial coverage: full red, equal green and blue, neither 0 nor
// full.
bool Is_Shade(const Rgb& p) { return p.r == FULL && p.g == p.b && p.g > 0 && p.g < FULL; }

bool Parse_Check(const char* arg, Check* check) {
    const char* const equals = std::strchr(arg, '=');
    if (equals == nullptr)
        return false;
    const std::string kind(equals + 1);
    check->text = arg;
    const int fields =
        std::sscanf(arg, "%d,%d,%d,%d", &check->x0, &check->y0, &check->x1, &check->y1);
    if (kind == "red" || kind == "black" || kind == "white") {
        if (fields < 2)
            return false;
        check->kind = kind == "red" ? Kind::Red : kind == "black" ? Kind::Black : Kind::White;
        check->x1 = check->x0;
        check->y1 = check->y0;
        return true;
    }
    if ((kind == "shade" || kind == "noshade") && fields == 4) {
        check->kind = kind == "shade" ? Kind::Shade : Kind::NoShade;
        return check->x0 <= check->x1 && check->y0 <= check->y1;
    }
    return false;
}

// Empty when the check holds, else what was seen.
std::string Verdict(const Picture& picture, const Check& check) {
    if (!picture.Inside(check.x0, check.y0) || !picture.Inside(check.x1, check.y1))
        return "outside the window";
    char seen[64];
    const Rgb& p = picture.At(check.x0, check.y0);
    std::snprintf(seen, sizeof seen, "saw (%d,%d,%d)", p.r, p.g, p.b);
    switch (check.kind) {
    case Kind::Red:
        return Is(p, FULL, 0, 0) ? "" : seen;
    case Kind::Black:
        return Is(p, 0, 0, 0) ? "" : seen;
    case Kind::White:
        return Is(p, FULL, FULL, FULL) ? "" : seen;
    case Kind::Shade:
    case Kind::NoShade:
        for (int y = check.y0; y <= check.y1; ++y)
            for (int x = check.x0; x <= check.x1; ++x)
                if (Is_Shade(picture.At(x, y))) {
                    if (check.kind == Kind::Shade)
                        return "";
                    std::snprintf(seen, sizeof seen, "shade at (%d,%d)", x, y);
                    return seen;
                }
        return check.kind == Kind::Shade ? "no shade in the box" : "";
    }
    return "unknown check";
}

// Waits for the drawing; false, with the reason on stderr, when it does not come.
bool Sync(Display* display, Window window, double seconds) {
    const std::string why = Ping(display, window, 0, seconds);
    if (!why.empty())
        std::fprintf(stderr, "xprobe: %s\n", why.c_str());
    return why.empty();
}

int Expect(Display* display, Window window, double seconds, const char* save_path,
           const std::vector<Check>& checks) {
    if (!Sync(display, window, seconds))
        return 1;
    Picture picture(0, 0);
    if (!Capture(display, window, &picture)) {
        std::fprintf(stderr, "xprobe: cannot capture window 0x%lx\n", window);
        return 1;
    }
    std::vector<std::string> failures;
    for (const Check& check : checks) {
        const std::string verdict = Verdict(picture, check);
        if (!verdict.empty())
            failures.push_back(check.text + ": " + verdict);
    }
    if (!picture.Save_Ppm(save_path))
        std::fprintf(stderr, "xprobe: cannot write %s\n", save_path);
    for (const std::string& failure : failures)
        std::fprintf(stderr, "FAILED %s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return 1;
    XSync(display, False);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: xprobe expect WINDOW SECONDS SAVE.ppm CHECK...\n"
                         "       xprobe sync WINDOW SECONDS\n"
                         "       xprobe close WINDOW\n");
    return USAGE_ERROR;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string command = argv[1];
    char* end = nullptr;
    const Window window = std::strtoul(argv[2], &end, 0);
    if (*end != '\0' || window == 0)
        return Usage();

    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 1;
    }
    if (command == "close" && argc == 3)
        return Close(display.get(), window);
    if (!((command == "expect" && argc >= 6) || (command == "sync" && argc == 4)))
        return Usage();

    const double seconds = std::strtod(argv[3], &end);
    if (*end != '\0' || !(seconds >= 0))
        return Usage();
    if (command == "sync")
        return Sync(display.get(), window, seconds) ? 0 : 1;
    std::vector<Check> checks;
    for (int i = 5; i < argc; ++i) {
        Check check;
        if (!Parse_Check(argv[i], &check)) {
            std::fprintf(stderr, "xprobe: bad check \"%s\"\n", argv[i]);
            return USAGE_ERROR;
        }
        checks.push_back(check);
    }
    return Expect(display.get(), window, seconds, argv[4], checks);
}
