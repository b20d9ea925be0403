/*
 * Checks the navigator's stack of pages over a host widget. push() gives a task that stays pending
 * while its page is open and finishes with the result when the page goes; pushes and pops also
 * leave crash report breadcrumbs. A TaskProbe takes each task so that the test can look at its
 * state.
 */
#include "recorders.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace gs {
namespace {

TEST(ToolsNavigator, PushShowsPagesOverTheHostAndPopReturnsTheResult) {
  QWidget host;
  host.resize(800, 600);
  host.show();
  ToolsNavigator navigator;
  navigator.setHost(&host);

  auto* dialog = new QLabel("dialog");
  test::TaskProbe<QVariant> first(navigator.push(&host, dialog));
  test::TaskProbe<QVariant> second(navigator.push(&host, new QLabel("alert")));
  EXPECT_EQ(dialog->objectName(), "QLabel") << "pages are named after their type";
  EXPECT_EQ(dialog->geometry(), host.rect());
  host.resize(1024, 768);
  EXPECT_EQ(dialog->geometry(), host.rect()) << "pages follow the host's size";

  // Only the topmost page goes, so 7 reaches the second task while the first stays pending.
  navigator.pop(&host, 7);
  ASSERT_TRUE(second.done());
  EXPECT_EQ(second.result(), 7);
  EXPECT_FALSE(first.done());
  navigator.clearBackStack(&host);
  ASSERT_TRUE(first.done());
  // A page closed without a result finishes its task with an invalid QVariant.
  EXPECT_FALSE(first.result().isValid());
  EXPECT_FALSE(navigator.canPop());
  navigator.pop(&host, 1);  // the home page stays: nothing happens
}

TEST(ToolsNavigator, RouteChangesAreCrashReportBreadcrumbs) {
  auto crashes = test::recordCrashes();
  QWidget host;
  ToolsNavigator navigator;
  navigator.setHost(&host);
  // The name passed here goes into the breadcrumb; a push without one is recorded under the page's
  // type, as QLabel below.
  test::TaskProbe<QVariant> dialog(navigator.pushDialog(&host, new QLabel, "DialogConnect"));
  test::TaskProbe<QVariant> alert(navigator.push(&host, new QLabel("alert")));
  navigator.pop(&host);
  auto* closing = new QLabel;
  test::TaskProbe<QVariant> status(navigator.push(&host, closing, "DialogStatus"));
  // The page is deleted without a call to pop(), and must still be recorded as popped.
  delete closing;  // a page that goes by itself
  EXPECT_EQ(crashes->breadcrumbs,
            QStringList({"navigation: push DialogConnect", "navigation: push QLabel",
                         "navigation: pop QLabel", "navigation: push DialogStatus",
                         "navigation: pop DialogStatus"}));
}

TEST(ToolsNavigator, PushWithoutHostFails) {
  ToolsNavigator navigator;
  // The failure has to arrive through the task, already finished here, and not as an exception
  // from push().
  test::TaskProbe<QVariant> push(navigator.push(nullptr, new QLabel));
  ASSERT_TRUE(push.done());
  EXPECT_TRUE(push.failed());
}

}  // namespace
}  // namespace gs
