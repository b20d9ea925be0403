#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace gs {

// Runs jobs one at a time on a thread of its own, in the order they were posted, and runs what
// each job hands back on the posting thread's event loop, in the same order: long work leaves
// the UI thread and its results still arrive as the inputs did.
class SerialWorker {
 public:
  // Runs on the posting thread with the job's result.
  using Apply = std::function<void()>;
  // Runs on the worker thread; it touches only what it captured.
  using Job = std::function<Apply()>;

  SerialWorker();
  // Waits for the job running; results not yet delivered are dropped.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // A job that throws has its exception rethrown on the posting thread, in its turn, where the
  // application's event handler reports it.
  void post(Job job);
  // Blocks until every job posted has run and what it handed back has run, including jobs that
  // those posted. For tests and tools that need the results now.
  void waitForDone();

 private:
  QObject receiver_;  // results are queued to it, on the thread that owns the worker
  int pending_ = 0;
  QThreadPool pool_;  // declared last: destroyed first, waiting for its thread
};

}  // namespace gs
