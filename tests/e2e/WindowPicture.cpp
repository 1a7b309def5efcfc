// Comparing and saving pictures of a window.

#include "WindowPicture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

// Walks got's rows and columns and reads expected at the same byte offsets, so both pictures are
// taken to share got's width and height.
std::string Difference(const Picture& got, const Picture& expected) {
    // Equal byte vectors return an empty string at once, so the loop below runs only when some
    // pixel differs and `first` is always set.
    if (got.rgb == expected.rgb)
        return {};
    const int width = got.width;
    int count = 0;
    int first = -1;
    // The box starts inverted, so the first differing pixel sets all four edges.
    int left = width, top = got.height, right = -1, bottom = -1;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < width; ++x) {
            // Byte offset of pixel (x, y): x = 2, y = 1 at width 4 gives (1 * 4 + 2) * 3 = 18.
            const std::size_t at = (static_cast<std::size_t>(y) * width + x) * Picture::CHANNELS;
            if (std::equal(&got.rgb[at], &got.rgb[at] + Picture::CHANNELS, &expected.rgb[at]))
                continue;
            if (count++ == 0)
                first = y * width + x;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    const auto rgb = [](const Picture& picture, std::size_t at) {
        std::ostringstream text;
        // int{} prints each channel byte as a number rather than a character.
        text << "RGB(" << int{picture.rgb[at]} << ", " << int{picture.rgb[at + 1]} << ", "
             << int{picture.rgb[at + 2]} << ")";
        return text.str();
    };
    const std::size_t at = static_cast<std::size_t>(first) * Picture::CHANNELS;
    std::ostringstream text;
    // first % width and first / width recover x and y: index 6 at width 4 gives (2, 1).
    text << "first differing pixel at (" << first % width << ", " << first / width
         << ") of the window: got " << rgb(got, at) << ", expected " << rgb(expected, at) << "; "
         << count << " pixels differ, within (" << left << ", " << top << ")-(" << right << ", "
         << bottom << ")";
    return text.str();
}

void Save_Picture(const Picture& picture, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    // The P6 header is width, height and the maximum value 255, followed by the raw RGB bytes row
    // by row.
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()),
              static_cast<std::streamsize>(picture.rgb.size()));
}
