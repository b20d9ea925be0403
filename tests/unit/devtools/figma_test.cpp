/*
 * Checks the design overlay from pasted link to picture on screen, against a fake Figma API. A
 * link yields a file key and a node id; the service asks the images API for the frame's address,
 * downloads it and posts update events. The fixture adds one known frame, points the service at
 * the fake and counts those events. The tests cover the successful path, the error texts,
 * overlapping downloads, and the widget that lays the frame over a page.
 */
#include "devtools_fixture.h"
#include "fake_figma_api.h"
#include "recorders.h"
#include "support/events/tools_event_bus.h"
#include "support/figma/event_figma_update.h"
#include "support/figma/tools_figma.h"
#include "support/figma/widget_tools_figma.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::DevToolsTest;
using test::FakeFigmaApi;

// The file key is the path segment after "design", and node-id 12-34 is sent to the API as 12:34.
const QString kLink =
    QStringLiteral("https://www.figma.com/design/FiLeKey42/Guest-screen?node-id=12-34&t=x");

class Figma : public DevToolsTest {
 protected:
  void SetUp() override {
    DevToolsTest::SetUp();
    logs = test::recordLogs();
    api.addFrame("FiLeKey42", "12:34", QSize(430, 900), QColor(0, 120, 255));
    // The base URL gets a trailing slash here, yet the download test expects the path
    // "/v1/images/FiLeKey42" without a doubled one.
    locate<ToolsFigma>()->init(FakeFigmaApi::kToken, api.baseUrl() + '/');
    updates = ScopedSubscription(locate<ToolsEventBus>()->subscribe<EventFigmaUpdate>(
        [this](const EventFigmaUpdate&) { ++posted; }));
  }
  void TearDown() override {
    // The callback captures this fixture, so the subscription ends first, before the window's
    // contents are deleted.
    updates.reset();
    DevToolsTest::TearDown();
  }

  FakeFigmaApi api;
  std::shared_ptr<test::RecordingLogOutput> logs;
  ScopedSubscription updates;
  int posted = 0;
};

TEST_F(Figma, DownloadsTheFrameWithTheTokenAndStoresTheLink) {
  auto figma = locate<ToolsFigma>();
  const auto image = test::runTask(figma->setFigmaUrl(kLink));
  ASSERT_TRUE(image);
  EXPECT_EQ(QImage::fromData(*image).size(), QSize(430, 900));
  const auto listed = api.service.requests("GET", "/v1/images/*");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].path, "/v1/images/FiLeKey42");
  // The node id has its colon form, and the link's extra t parameter is not passed on.
  EXPECT_EQ(listed[0].query, "ids=12:34&format=png");
  EXPECT_EQ(listed[0].header("X-Figma-Token"), FakeFigmaApi::kToken);
  EXPECT_EQ(api.service.requests("GET", "/frames/*/*")[0].header("X-Figma-Token"), "")
      << "the token goes to the images API only";
  EXPECT_EQ(figma->getFigmaUrl(), kLink);
  // The link is also written to storage, not just held in memory.
  EXPECT_EQ(locate<ToolsStorage>()->getString(ToolsFigma::figmaUrlKey), kLink);
  EXPECT_FALSE(figma->isLoading());
  EXPECT_EQ(posted, 2) << "loading, then loaded";
  // The request is logged, but the token must not appear in a log line.
  EXPECT_TRUE(logs->linesContaining(FakeFigmaApi::kToken).isEmpty());

  EXPECT_FALSE(figma->isFigmaEnabled());
  figma->setFigmaEnabled(true);
  EXPECT_TRUE(locate<ToolsStorage>()->getBool(ToolsFigma::figmaEnabledKey));
}

TEST_F(Figma, FailuresEndAsTheShownError) {
  // This frame is listed by the images API, but its download answers 410, so the failure comes in
  // the second request.
  api.addFrame("Gone", "1:1", QSize(10, 10), Qt::black);
  api.service.route("GET", "/frames/Gone/*", [](const test::RecordedRequest&) {
    return test::FakeResponse::text("frame removed", 410);
  });
  struct Case {
    QString link;
    QString token;
    QString error;
  } cases[] = {
      {"https://www.figma.com/FiLeKey42?node-id=12-34", FakeFigmaApi::kToken,
       "Error: not extracted"},
      {"https://www.figma.com/design/FiLeKey42/x", FakeFigmaApi::kToken, "Error: not extracted"},
      {kLink, "", "figmaToken is Empty. Please call ToolsFigma.init with figmaToken."},
      {kLink, "figd_wrong", "Error: UNKNOWN"},
      {"https://www.figma.com/design/Other/x?node-id=1-2", FakeFigmaApi::kToken,
       "Error: imageUrl == null"},
      {"https://www.figma.com/design/Gone/x?node-id=1-1", FakeFigmaApi::kToken,
       "Error: frame removed"},
  };
  auto figma = locate<ToolsFigma>();
  // The cases fail at successive stages: the link has no design segment or no node id, the token
  // is empty, the API rejects the token, the node has no image, the download fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link.toStdString() + " " + c.error.toStdString());
    // Calling init() again changes the token for the next case on the same service object.
    figma->init(c.token, api.baseUrl());
    EXPECT_FALSE(test::runTask(figma->setFigmaUrl(c.link)));
    EXPECT_EQ(figma->error(), c.error);
    EXPECT_FALSE(figma->isLoading());
  }
  // Of the six cases just the rejected token gives this error, and it is logged once.
  EXPECT_EQ(logs->linesContaining("Error: UNKNOWN").size(), 1);
}

TEST_F(Figma, OnlyTheLastLinkTypedCounts) {
  api.addFrame("Second", "5:6", QSize(430, 500), Qt::red);
  // Queues a delayed answer for the first link's image list, so the second link can finish before
  // it. The lambda is called on the spot, only to set the delay on the response.
  api.service.enqueue("GET", "/v1/images/FiLeKey42", [&] {
    test::FakeResponse slow = test::FakeResponse::json(
        {{"images", {{"12:34", (api.baseUrl() + "/frames/FiLeKey42/12-34").toStdString()}}}});
    slow.delay = 300ms;
    return slow;
  }());
  auto figma = locate<ToolsFigma>();
  // Started but not awaited, so it is still pending when the second link is set.
  test::TaskProbe<std::optional<QByteArray>> first(figma->setFigmaUrl(kLink));
  const auto second =
      test::runTask(figma->setFigmaUrl("https://www.figma.com/design/Second/x?node-id=5-6"));
  // Waits for the late answer to arrive; checking earlier would not show whether it overwrites the
  // newer picture.
  ASSERT_TRUE(test::runUntil([&] { return first.done(); }));
  ASSERT_TRUE(figma->image());
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, *figma->image());
  // The heights tell the frames apart: 500 belongs to the second link, 900 to the first.
  EXPECT_EQ(QImage::fromData(*figma->image()).size(), QSize(430, 500));
  EXPECT_EQ(figma->figmaUrl(), "https://www.figma.com/design/Second/x?node-id=5-6");
}

TEST_F(Figma, OverlayShrinksThePageUnderTheFrameAndStepsTheOffset) {
  auto* page = new QWidget;
  page->setAutoFillBackground(true);
  page->setPalette(QPalette(QColor(240, 240, 240)));
  // The window is the parent, so TearDown deletes the overlay along with the other children.
  auto* overlay = new WidgetToolsFigma(page, &window);
  overlay->setGeometry(0, 0, 1024, 768);
  overlay->show();
  EXPECT_EQ(page->geometry(), QRect(0, 0, 1024, 768)) << "off: the page as it is";
  EXPECT_FALSE(overlay->panel()->isVisible());

  locate<ToolsFigma>()->setFigmaEnabled(true);
  test::runTask(locate<ToolsFigma>()->setFigmaUrl(kLink));
  EXPECT_EQ(page->width(), WidgetToolsFigma::kPageWidth);
  // The narrowed page is centred: (1024 - 390) / 2 = 317 pixels on the left.
  EXPECT_EQ(page->x(), (1024 - 390) / 2);
  EXPECT_TRUE(overlay->panel()->isVisible());
  const QImage screen = overlay->grab().toImage();
  const QColor over = screen.pixelColor(512, 100);
  // With grey 240 under the frame, red is 0.3 * 240 = 72 and blue about 0.7 * 255 + 72 = 250, a
  // gap far above 60. The bare page would give a gap of 0.
  EXPECT_GT(over.blue(), over.red() + 60) << "the blue frame at 0.7 over the page";
  saveScreen("figma-overlay");

  // A press released without time passing moves the offset by a single step of 0.1.
  overlay->pressStep(1);
  overlay->releaseStep();
  EXPECT_DOUBLE_EQ(overlay->topOffset(), 0.1);
  overlay->pressStep(1);
  // Time is virtual, so holding the button for a second runs the repeat timer without a real wait.
  time->advance(1000ms);
  overlay->releaseStep();
  // 500 / 15 is an integer division giving 33, so the expected offset is 0.1 + 6.6 = 6.7. The
  // tolerance of 0.21 allows one 0.2 step more or less.
  EXPECT_NEAR(overlay->topOffset(), 0.1 + 0.2 * (500 / 15), 0.21);
  overlay->setTopOffset(-5000);
  // Offsets below the minimum are clamped to it, not refused.
  EXPECT_EQ(overlay->topOffset(), WidgetToolsFigma::kMinOffset);

  overlay->setPanelExpanded(false);
  EXPECT_FALSE(overlay->panel()->isVisible());
  // Collapsing the panel leaves a button to bring it back, found here by its object name.
  EXPECT_TRUE(overlay->findChild<QWidget*>("expandPanel")->isVisible());
}

}  // namespace
}  // namespace gs
