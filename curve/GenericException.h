#ifndef CURVE_GENERIC_EXCEPTION_H
#define CURVE_GENERIC_EXCEPTION_H

// The error object of the curve model. It is always thrown as a pointer to a newly
// allocated object:
//
//     try { curve.C(i, out); }
//     catch (GenericException* e) { std::puts(e->message); delete e; }
//
// The catcher owns the object and reads its text from `message`.
class GenericException {
  public:
    // Keeps its own copy of `text`; the caller's string is not kept.
    explicit GenericException(const char* text);
    GenericException(const GenericException& other);
    GenericException& operator=(const GenericException& other);
    ~GenericException();

    // The object's own NUL-terminated copy of the message text.
    char* message;
};

#endif
