/*
 * Spreads jobs over a pool of the given size and queues each result to the receiver's thread. With
 * several threads a short job can overtake a longer one posted before it, so results arrive as
 * jobs finish.
 */
#include "support/threads/worker_threads.h"

#include <QCoreApplication>

#include <exception>
#include <utility>

namespace gs {

namespace {

WorkerThreads::Apply runCatching(const WorkerThreads::Job& job) {
  try {
    return job();
  } catch (...) {
    return [failure = std::current_exception()] { std::rethrow_exception(failure); };
  }
}

}  // namespace

// The pool's queue hands the jobs out in the order they were posted.
WorkerThreads::WorkerThreads(int threads) { pool_.setMaxThreadCount(threads); }

WorkerThreads::~WorkerThreads() { pool_.waitForDone(); }

void WorkerThreads::post(Job job) {
  ++pending_;
  QObject* receiver = &receiver_;
  pool_.start([this, receiver, job = std::move(job)] {
    QMetaObject::invokeMethod(
        receiver,
        [this, apply = runCatching(job)] {
          // Counted down before apply runs, so a rethrown exception cannot leave waitForDone
          // waiting for this job.
          --pending_;
          apply();
        },
        Qt::QueuedConnection);
  });
}

void WorkerThreads::waitForDone() {
  while (pending_ > 0) {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(&receiver_, QEvent::MetaCall);
  }
}

}  // namespace gs
