/*
 * Scopes nest like a per-thread stack: each saves the outer token and restores it when destroyed.
 */
#include "DecodeCancel.h"

namespace DecodeCancel {

namespace {
thread_local CancelToken current;
} // namespace

Scope::Scope(CancelToken token) : previous(current) {
    current = token;
}

Scope::~Scope() {
    current = previous;
}

CancelToken Current() {
    return current;
}

} // namespace DecodeCancel
