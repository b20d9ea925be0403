#include "recorders.h"
#include "support/errors.h"
#include "support/threads/worker_threads.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace gs {
namespace {

// The first job holds the thread until everything is posted: a worker that ran jobs side by side
// would hand the later ones back first. A failing job's error comes back in its turn, to the
// application's handler, and the jobs after it still apply.
TEST(WorkerThreads, OneThreadRunsJobsOffThePostingThreadAndHandsThemBackInPostingOrder) {
  auto crashes = test::recordCrashes();
  WorkerThreads worker(1);
  const QThread* posting = QThread::currentThread();
  std::promise<void> allPosted;
  std::shared_future<void> posted = allPosted.get_future().share();
  std::atomic<int> wrongThread = 0;
  std::vector<int> applied;
  for (int job = 0; job < 5; ++job) {
    worker.post([job, posting, posted, &wrongThread, &applied]() -> WorkerThreads::Apply {
      if (QThread::currentThread() == posting) ++wrongThread;
      if (job == 0) posted.wait();
      if (job == 2) throw FormatError(QStringLiteral("job 2 failed"));
      return [job, posting, &wrongThread, &applied] {
        if (QThread::currentThread() != posting) ++wrongThread;
        applied.push_back(job);
      };
    });
  }
  allPosted.set_value();
  worker.waitForDone();
  EXPECT_EQ(wrongThread, 0);
  EXPECT_EQ(applied, (std::vector<int>{0, 1, 3, 4}));
  ASSERT_EQ(crashes->exceptions.size(), 1u);
}

}  // namespace
}  // namespace gs
