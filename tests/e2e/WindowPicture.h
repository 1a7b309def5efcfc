// A picture of the whole window that the partial-redraw property test draws in: where two
// pictures differ, and saving one to look at.

#ifndef TESTS_E2E_WINDOW_PICTURE_H
#define TESTS_E2E_WINDOW_PICTURE_H

#include <string>
#include <vector>

// The RGB pixels of a whole window, row by row.
struct Picture {
    static constexpr int CHANNELS = 3;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Where two pictures of one size differ: the first differing pixel, got and expected, how
// many differ and the box around them; empty when they are equal.
std::string Difference(const Picture& got, const Picture& expected);

// Writes a picture as a binary PPM file.
void Save_Picture(const Picture& picture, const std::string& path);

#endif
