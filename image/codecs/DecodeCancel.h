#pragma once

#include "../CancelToken.h"

// The CancelToken of the load under way on this thread, for a decoder that can stop part
// way through a file (HEIF between a grid's tiles). The decoders' common signature carries
// no token; the loader sets it here for the length of one decode.
//
// Threading: per thread; a scope on one thread is not seen on another.
namespace DecodeCancel {

class Scope {
public:
    explicit Scope(CancelToken token);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    CancelToken previous;
};

// The token of the innermost scope on this thread; an empty token outside any.
CancelToken Current();

} // namespace DecodeCancel
