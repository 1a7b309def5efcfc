#ifndef CURVE_CUBIC_BSPLINE_H
#define CURVE_CUBIC_BSPLINE_H

/// @file
/// The curve model: CubicBspline, a uniform cubic B-spline of any number of coordinates per
/// point, open or closed.

#include <cstdint>

#include "curve/GenericException.h"

/// A uniform cubic B-spline: control points of `dim` coordinates each, open or closed.
///
/// Every point crosses the interface as a caller-owned array of `dim` floats; the class copies
/// values in and out and never keeps the caller's pointer. Errors are thrown as a pointer to a
/// new GenericException, which the catcher owns. A failed operation changes nothing.
///
/// Parameters: the segment of the curve for t in [i, i + 1) is shaped by control points i to
/// i + 3. An open curve of n points is defined for 0 <= t < n - 3; a closed one for every
/// t >= 0, with period n.
///
/// @include api-example.cpp
class CubicBspline {
  public:
    /// The counts are unsigned 16-bit: no curve ever holds more control points than this.
    static constexpr std::uint16_t MAX_CONTROLS = 65535;

    /// An empty curve: no control points yet.
    /// @param dim  the number of coordinates of every control point
    /// @param loop true for a closed (periodic) curve, false for an open one
    CubicBspline(std::uint16_t dim, bool loop);
    /// Deep copy of `count` caller-owned point arrays of `dim` floats; the caller keeps them.
    /// @param dim    the number of coordinates of every control point
    /// @param count  the number of control points
    /// @param source `count` pointers, each to an array of `dim` floats
    /// @param loop   true for a closed curve, false for an open one
    CubicBspline(std::uint16_t dim, std::uint16_t count, const float* const* source, bool loop);
    /// Deep copy: the new curve shares no storage with `other`.
    /// @param other the curve to copy
    CubicBspline(const CubicBspline& other);
    /// Deep copy of `other`'s dim, points and loop; assigning a curve to itself changes nothing.
    /// @param other the curve to copy
    /// @return this curve
    CubicBspline& operator=(const CubicBspline& other);
    /// Releases every control point.
    ~CubicBspline();

    /// @return the number of control points
    std::uint16_t Num_Controls() const { return num_controls; }
    /// @return the number of coordinates of every control point
    std::uint16_t Dim() const { return dim; }
    /// @return true for a closed curve, false for an open one
    bool Loop() const { return loop; }
    /// Counts the changes made to this curve: every operation that changes its points, their
    /// number, `dim` or `loop` adds one, and one that fails or throws adds none. A new curve,
    /// a copy too, starts at 0. A viewer that keeps something computed from the curve (the
    /// editor widget's drawing copy) compares it with the count it saw, and so notices a change
    /// made by anyone.
    /// @return the number of changes so far
    std::uint64_t Revision() const { return revision; }

    /// Copies control point `i` into `out`.
    /// @param i   the index of the control point, below Num_Controls()
    /// @param out an array of Dim() floats, written
    /// @throw GenericException* "CubicBspline::C - Index out of range"
    void C(std::uint16_t i, float* out) const;
    /// Overwrites control point `posn` with `p`. The point comes first, the position second.
    /// @param p    an array of Dim() floats, read
    /// @param posn the index of the control point, below Num_Controls()
    /// @throw GenericException* "CubicBspline::Set_Control - Posn out of range"
    void Set_Control(const float* p, std::uint16_t posn);
    /// Adds a copy of `p` as the new last control point.
    /// @param p an array of Dim() floats, read
    /// @throw GenericException* "CubicBspline::Append_Control - Too many control points" when
    ///        the curve already holds MAX_CONTROLS points
    void Append_Control(const float* p);
    /// Removes control point `posn`; the points after it move down one place.
    /// @param posn the index of the control point, below Num_Controls()
    /// @throw GenericException* "CubicBspline::Delete_Control - Posn out of range"
    void Delete_Control(std::uint16_t posn);

    /// The point of the curve at `t`.
    /// @param t   the parameter: 0 <= t < n - 3 on an open curve of n points, t >= 0 on a
    ///            closed one, which repeats with period n
    /// @param out an array of Dim() floats, written; left as it was when `t` is rejected
    /// @throw GenericException* "CubicBspline::EvaluatePoint - Parameter value out of range"
    ///        for a parameter that names no segment: NaN, negative, 2^31 or more, past the end
    ///        of an open curve, or any parameter on a closed curve with no points
    void EvaluatePoint(float t, float* out) const;
    /// The first derivative of the curve with respect to `t`, at `t`.
    /// @param t   the parameter, accepted as by EvaluatePoint()
    /// @param out an array of Dim() floats, written; left as it was when `t` is rejected
    /// @throw GenericException* "CubicBspline::EvaluatePoint - Parameter value out of range",
    ///        the same text as EvaluatePoint() gives
    void EvaluateDerivative(float t, float* out) const;

    /// One subdivision step into `target` (which may be this curve): the same curve, described
    /// by 2n control points (closed) or 2n - 3 (open). `target` receives this curve's `dim`
    /// and `loop`. Throws, leaving both curves as they were, when the new count would not fit.
    /// An open curve of fewer than 2 points gives a curve of none.
    /// @param target the curve that receives the result; its old points are released
    /// @throw GenericException* "CubicBspline::Refine - Too many control points" when the new
    ///        count would pass MAX_CONTROLS
    void Refine(CubicBspline* target) const;
    /// True when every control point that has two neighbours lies within `tol` of the line
    /// through them (a negative `tol` acts as its magnitude). A point whose distance comes out
    /// NaN passes: that happens with NaN coordinates among the three points, with infinite
    /// ones, which make the foot of the perpendicular NaN, and with a NaN `tol`.
    /// @param tol the largest distance allowed, in the units of the coordinates
    /// @return true when the control polygon is that flat everywhere
    bool Within_Tolerance(float tol) const;
    /// Refines once, then again and again until the result is within `tol`, or until one more
    /// step would exceed MAX_CONTROLS or add no points (an open triple); only the last
    /// refinement is stored in `target`.
    /// A point whose distance is NaN passes (see Within_Tolerance()), so NaN and infinite
    /// coordinates never keep it refining: the other points decide. A NaN `tol` is met after
    /// the first step.
    /// @param target the curve that receives the result (may be this curve)
    /// @param tol    the tolerance of Within_Tolerance()
    /// @throw GenericException* "CubicBspline::Refine - Too many control points" when even the
    ///        first step would pass MAX_CONTROLS
    void Refine_Tolerance(CubicBspline* target, float tol) const;

    /// The number of control points that one Refine step makes of this curve (0 for an open
    /// curve of fewer than 2 points). May exceed MAX_CONTROLS: Refine then refuses.
    /// @return 2n for a closed curve of n points, 2n - 3 (at least 0) for an open one
    std::int32_t Refined_Count() const { return Refined_Count(num_controls, loop); }
    /// The number of control points that one Refine step makes of any curve of `count` points.
    /// @param count the number of control points before the step
    /// @param loop  true for a closed curve, false for an open one
    /// @return 2 * count when closed, 2 * count - 3 (at least 0) when open
    static std::int32_t Refined_Count(std::int32_t count, bool loop);

  private:
    void Copy_Controls(const float* const* source);
    void Delete_Controls();
    void Evaluate(float t, float* out, bool derivative) const;
    // Gives `target` this curve's dim and loop and `count` points, which `write` fills through
    // the point arrays it is handed.
    template <class Write>
    void Store_Points(CubicBspline* target, std::int32_t count, const Write& write) const;

    std::uint16_t dim;
    std::uint16_t num_controls;
    float** controls;
    bool loop;
    std::uint64_t revision = 0;
};

#endif
