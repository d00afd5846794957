#pragma once

#include <QObject>
#include <functional>

// Runs `work` on the thread of `context` (the user-interface thread for every widget) and
// returns when it is done. Called on that thread itself, it simply runs `work`. This is
// how the worker reaches windows: it waits, as the work steps expect, while the
// user-interface thread carries the call out in whatever event loop it is in.
//
// Never call it from the worker while holding imageLock: the user-interface thread may be
// waiting for that lock to paint.
void RunOnUiThread(QObject* context, const std::function<void()>& work);
