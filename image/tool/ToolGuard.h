#pragma once

#include "../TwDIB.h"

#include <exception>

// Running out of memory inside an operation (a thread that cannot start, a table that
// cannot grow) is the operation's failure: the target is left empty and the result false,
// so the caller reports it like any other failure of its step.
template <class Work> bool RunGuarded(TwDIB* target, Work&& work) {
    try {
        return work();
    } catch (const std::exception&) {
        if (target != nullptr) {
            target->Free();
        }
        return false;
    }
}
