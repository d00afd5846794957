/*
 * Runs a callable on the thread owning a given object, blocking until it finishes.
 */
#include "UiThread.h"

#include <QMetaObject>
#include <QThread>

void RunOnUiThread(QObject* context, const std::function<void()>& work) {
    // A null context or same-thread call runs directly, since a blocking queued call to one's own
    // thread deadlocks.
    if (context == nullptr || QThread::currentThread() == context->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
}
