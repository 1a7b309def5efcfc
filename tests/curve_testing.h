#ifndef TESTS_CURVE_TESTING_H
#define TESTS_CURVE_TESTING_H

// Small helpers shared by the curve model's tests: building curves from literal points,
// reading a curve's whole state back, and catching the model's thrown errors.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "curve/CubicBspline.h"

using Point = std::vector<float>;
using Points = std::vector<Point>;

// Everything a caller can observe of a curve.
struct CurveState {
    std::uint16_t dim;
    bool loop;
    Points points;

    // Bit for bit, so that NaN coordinates compare equal to themselves and -0 differs from 0.
    bool operator==(const CurveState& other) const {
        if (dim != other.dim || loop != other.loop || points.size() != other.points.size())
            return false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].size() != other.points[i].size() ||
                std::memcmp(points[i].data(), other.points[i].data(),
                            points[i].size() * sizeof(float)) != 0)
                return false;
        }
        return true;
    }
};

// Failure messages show this many points of a curve at most.
constexpr std::size_t POINTS_SHOWN = 8;

inline std::ostream& operator<<(std::ostream& os, const CurveState& state) {
    os << "dim " << state.dim << (state.loop ? " closed" : " open") << ", " << state.points.size()
       << " points [";
    for (std::size_t i = 0; i < state.points.size() && i < POINTS_SHOWN; ++i) {
        const Point& p = state.points[i];
        os << " (";
        for (std::size_t k = 0; k < p.size(); ++k)
            os << (k == 0 ? "" : ", ") << p[k];
        os << ")";
    }
    return os << (state.points.size() > POINTS_SHOWN ? " ... ]" : " ]");
}

inline Points Points_Of(const CubicBspline& curve) {
    Points points(curve.Num_Controls(), Point(curve.Dim()));
    for (std::uint16_t i = 0; i < curve.Num_Controls(); ++i)
        curve.C(i, points[i].data());
    return points;
}

inline CurveState State_Of(const CubicBspline& curve) {
    return {curve.Dim(), curve.Loop(), Points_Of(curve)};
}

// A curve of `dim` coordinates per point holding `points`, built by the constructor from parts.
inline CubicBspline Make_Curve(const Points& points, bool loop, std::uint16_t dim = 2) {
    std::vector<const float*> source;
    for (const Point& p : points)
        source.push_back(p.data());
    return CubicBspline(dim, static_cast<std::uint16_t>(points.size()), source.data(), loop);
}

// The message of the GenericException that `operation` throws; the test fails if it throws
// none. The caught object is deleted, as a catcher must.
template <class Operation> std::string Thrown_Message(Operation operation) {
    try {
        operation();
    } catch (GenericException* e) {
        const std::unique_ptr<GenericException> owned(e);
        return owned->message;
    }
    ADD_FAILURE() << "no GenericException thrown";
    return "";
}

// The starting curve of the editor and the closed square used throughout the tests.
inline const Points START_POINTS = {{200, 150}, {200, 450}, {600, 150}, {600, 450}};
inline const Points SQUARE_POINTS = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

#endif
