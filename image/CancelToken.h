#pragma once

#include <atomic>

// A request to abandon a long computation, passed explicitly to whatever may be abandoned.
// The flag belongs to whoever may ask (the live preview's refresher, a test); the work looks
// at it between bands of rows and stops starting new ones once it is set. An empty token
// never asks, so work that must not be abandoned (a batch's, an encoder's) simply passes none.
//
// Threading: the token is a value; copies look at the same flag, which any thread may set.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(const std::atomic<bool>* flag) : flag(flag) {}

    bool Requested() const { return flag != nullptr && flag->load(std::memory_order_relaxed); }
    bool CanBeRequested() const { return flag != nullptr; }

private:
    const std::atomic<bool>* flag = nullptr;
};
