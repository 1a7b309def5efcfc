#ifndef CURVE_GENERIC_EXCEPTION_H
#define CURVE_GENERIC_EXCEPTION_H

/// @file
/// GenericException, the error object of the curve model.

/// The error object of the curve model. It is always thrown as a pointer to a newly
/// allocated object:
///
///     try { curve.C(i, out); }
///     catch (GenericException* e) { std::puts(e->message); delete e; }
///
/// The catcher owns the object and reads its text from `message`.
class GenericException {
  public:
    /// Keeps its own copy of `text`; the caller's string is not kept.
    /// @param text the message, a NUL-terminated string
    explicit GenericException(const char* text);
    /// Deep copy: the new object has its own copy of `other`'s message.
    /// @param other the error to copy
    GenericException(const GenericException& other);
    /// Replaces the message by a copy of `other`'s.
    /// @param other the error to copy
    /// @return this object
    GenericException& operator=(const GenericException& other);
    /// Releases the message.
    ~GenericException();

    /// The object's own NUL-terminated copy of the message text.
    char* message;
};

#endif
