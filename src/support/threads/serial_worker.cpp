/*
 * Passes jobs to a single pool thread and their results back to the receiver's thread through
 * queued calls. The worker thread never touches pending_, so post and waitForDone belong on the
 * receiver's thread.
 */
#include "support/threads/serial_worker.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace gs {

namespace {

SerialWorker::Apply runCatching(const SerialWorker::Job& job) {
  try {
    return job();
  } catch (...) {
    return [failure = std::current_exception()] { std::rethrow_exception(failure); };
  }
}

}  // namespace

// One thread, so the pool's queue runs the jobs in the order they were posted.
SerialWorker::SerialWorker() { pool_.setMaxThreadCount(1); }

SerialWorker::~SerialWorker() { pool_.waitForDone(); }

void SerialWorker::post(Job job) {
  ++pending_;
  QObject* receiver = &receiver_;
  pool_.start([this, receiver, job = std::move(job)] {
    // runCatching(job) runs here, on the worker, while the capture is built; only its result
    // crosses threads.
    QMetaObject::invokeMethod(
        receiver,
        [this, apply = runCatching(job)] {
          --pending_;
          apply();
        },
        Qt::QueuedConnection);
  });
}

void SerialWorker::waitForDone() {
  // A delivered result may post new jobs, hence the loop.
  while (pending_ > 0) {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
  }
}

}  // namespace gs
