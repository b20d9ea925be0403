#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>

namespace gs {

// Runs jobs on threads of its own and runs what each job hands back on the posting thread's
// event loop: long work leaves the UI thread. With one thread, the jobs run and their results
// arrive in the order they were posted.
class WorkerThreads {
 public:
  // Runs on the posting thread with the job's result.
  using Apply = std::function<void()>;
  // Runs on a worker thread; it touches only what it captured.
  using Job = std::function<Apply()>;

  explicit WorkerThreads(int threads);
  // Waits for the jobs running; results not yet delivered are dropped.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // A job that throws has its exception rethrown on the posting thread, in its turn, where the
  // application's event handler reports it.
  void post(Job job);
  // Blocks until every job posted has run and what it handed back has run, including jobs that
  // those posted. For tests and tools that need the results now.
  void waitForDone();

 private:
  QObject receiver_;  // results are queued to it, on the thread that owns the workers
  int pending_ = 0;
  QThreadPool pool_;  // declared last: destroyed first, waiting for its threads
};

}  // namespace gs
