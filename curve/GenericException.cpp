/*
 * Gives each error object sole ownership of its message: the constructor, the copy constructor and
 * assignment each store a fresh heap copy of the text, and the destructor frees it.
 */
#include "curve/GenericException.h"

#include <cstring>

namespace {

char* Copy_Text(const char* text) {
    const std::size_t length = std::strlen(text);
    // The extra byte holds the terminating NUL, which the memcpy below copies along with the text.
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

} // namespace

GenericException::GenericException(const char* text) : message(Copy_Text(text)) {}

GenericException::GenericException(const GenericException& other)
    : message(Copy_Text(other.message)) {}

GenericException& GenericException::operator=(const GenericException& other) {
    if (this != &other) {
        // Copy first, so an allocation failure leaves this object as it was.
        char* copy = Copy_Text(other.message);
        delete[] message;
        message = copy;
    }
    return *this;
}

GenericException::~GenericException() { delete[] message; }
