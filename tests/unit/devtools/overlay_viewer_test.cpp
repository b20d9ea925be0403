/*
 * Drives the debug overlay and the payload viewer as real widgets on the fixture's window and
 * checks what they draw, open and write. The overlay comes from the debug service, which is handed
 * a callback for the payload; the viewer is reached by tapping the overlay or by pushing its
 * screen directly. Apart from the test of the switched-off mode, overlay tests call
 * enableDebugMode() before attach(), because attach() gives null without it. Long presses are
 * timed on the fixture's clock, so the tests advance it instead of waiting.
 */
#include "core/services/service_drovik_debug.h"
#include "devtools_fixture.h"
#include "support/debug/debug_data_view.h"
#include "support/debug/debug_overlay.h"
#include "support/debug/screen_debug_data.h"
#include "support/registry/registry.h"
#include "support/tools/tools_navigator.h"
#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::DevToolsTest;

// Tests index into this payload by position: context is the third of four top-level keys, so
// getItems()[2] and headings[2] mean context, and items is the second child of order. Moving a key
// means changing those indexes.
DebugPayload homePayload() {
  return DebugPayload::fromObject("ScreenHome", Json::parse(R"({
    "terminalId": "0b6f-terminal",
    "config": {"session_timeout_minutes": 180, "settings_pin": "********"},
    "context": {"order": {"number": "7", "items": [{"name": "Борщ"}, {"name": "Чай"}]},
                "client": null},
    "startPayloadData": null})"));
}

class DebugOverlayTest : public DevToolsTest {
 protected:
  DebugOverlay* attach() {
    return locate<ServiceDrovikDebug>()->overlay(host, [] { return homePayload(); });
  }
};

TEST_F(DebugOverlayTest, NoIconWhileDebugModeIsOff) {
  EXPECT_EQ(attach(), nullptr);
  EXPECT_EQ(host->findChild<DebugOverlay*>(), nullptr);
}

TEST_F(DebugOverlayTest, IconInTheCornerByStyle) {
  enableDebugMode();
  DebugOverlay* overlay = attach();
  ASSERT_NE(overlay, nullptr);
  // A 40 by 40 icon with a margin of 4 in a 1024 by 768 host has its top left corner at (980,
  // 724).
  EXPECT_EQ(overlay->geometry(), QRect(1024 - 4 - 40, 768 - 4 - 40, 40, 40));
  EXPECT_EQ(overlay->look().icon, QColor(Qt::black)) << "the shipped design is basic";
  const QImage picture = window.grab().toImage();
  const QColor centre = picture.pixelColor(overlay->geometry().center() + QPoint(0, 4));
  EXPECT_LT(centre.lightness(), 140) << "the bug, black at 0.6 opacity";
  // Halfway along the 40-pixel top edge and 2 pixels down, a point that still lies inside a round
  // background. The two bounds ask for a tint that is visible but pale.
  const QColor rim = picture.pixelColor(overlay->geometry().topLeft() + QPoint(20, 2));
  EXPECT_LT(rim.lightness(), 0xf0) << "the faint round background";
  EXPECT_GT(rim.lightness(), 0xd0);
  saveScreen("debug-overlay-icon");
  host->resize(800, 600);
  // QRect::bottomRight() is the last pixel inside the rectangle, so a margin of 4 gives 800 - 4 -
  // 1 = 795, and 595 for the height.
  EXPECT_EQ(overlay->geometry().bottomRight(), QPoint(800 - 5, 600 - 5));
}

TEST_F(DebugOverlayTest, TapShowsThePayloadLongPressOpensTheDeveloperScreenDragHides) {
  enableDebugMode();
  int opened = 0;
  locate<ServiceDrovikDebug>()->setDeveloperScreenOpener([&] { ++opened; });
  DebugOverlay* overlay = attach();

  test::pressAndRelease(overlay);
  auto* viewer = dynamic_cast<ScreenDebugData*>(topPage());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->findChild<QLabel*>("owner")->text(), "ScreenHome");
  EXPECT_EQ(opened, 0);

  test::press(overlay);
  // Brackets the 500 ms threshold: nothing may open at 499 ms, and one more millisecond must open
  // the screen while the press is still held.
  time->advance(499ms);
  EXPECT_EQ(opened, 0);
  time->advance(1ms);
  EXPECT_EQ(opened, 1);
  test::release(overlay);
  // A tap would push a second viewer, so comparing with the first pointer catches it.
  EXPECT_EQ(topPage(), viewer) << "the release after a long press is no tap";

  // The 25-pixel move hides the icon and must also cancel the long press already under way;
  // otherwise the second that follows would raise opened to 2.
  test::press(overlay, {5, 5});
  test::moveTo(overlay, {5, 30});
  EXPECT_TRUE(overlay->isHidden());
  time->advance(1s);
  EXPECT_EQ(opened, 1);
}

class DebugViewer : public DevToolsTest {};

TEST_F(DebugViewer, SearchMarksThePathAndShareWritesTheFilteredText) {
  auto* viewer = new ScreenDebugData(homePayload());
  test::TaskProbe<QVariant> shown(locate<ToolsNavigator>()->push(host, viewer));
  DebugDataView* view = viewer->view();
  const auto& context = view->payload().getItems()[2];
  const auto* order = dynamic_cast<const DebugValueList*>(context.values[0].get());
  ASSERT_NE(order, nullptr);
  // Only order is expanded. Its child items stays closed, so the match lies inside a collapsed
  // list and the test can see that the titles on the way to it are still marked.
  view->toggle(order);
  // Typed in lower case while the payload has a capital letter, so the search has to ignore case.
  viewer->searchField()->setText("борщ");
  QCoreApplication::processEvents();

  const auto headings = view->findChildren<QLabel*>("heading");
  ASSERT_EQ(headings.size(), 4);
  EXPECT_TRUE(headings[2]->styleSheet().contains("#ff8a80")) << "context holds the match";
  EXPECT_FALSE(headings[0]->styleSheet().contains("#ff8a80"));
  QStringList titles;
  for (QLabel* title : view->findChildren<QLabel*>("listTitle")) {
    if (title->styleSheet().contains("#ffeb3b")) titles << title->text();
  }
  EXPECT_EQ(titles, (QStringList{"▾ order  { 2 }", "▸ items  [ 2 ]"}));
  EXPECT_TRUE(view->isExpanded(order)) << "the expanded set stays while searching";

  viewer->share();
  QFile shared(QDir(test::testDocumentsDir()).filePath("debug.txt"));
  ASSERT_TRUE(shared.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(shared.readAll()), view->payload().toFilteredText("борщ"));
  EXPECT_TRUE(QString(view->payload().toFilteredText("борщ")).contains("name: Борщ"));
  ASSERT_EQ(opened.urls.size(), 1);
  // Sharing opens the folder that holds debug.txt, not the file itself.
  EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(test::testDocumentsDir()));

  const auto* items = dynamic_cast<const DebugValueList*>(order->children[1].get());
  ASSERT_NE(items, nullptr);
  // The matching value gets a label of its own only when each list above it is open, so items and
  // then its first entry are expanded. The pointers refer to payload nodes, not to widgets, and
  // are used across several toggles.
  view->toggle(items);
  view->toggle(dynamic_cast<const DebugValueList*>(items->children[0].get()));
  QStringList marked;
  for (QLabel* value : view->findChildren<QLabel*>("value")) {
    if (value->text().contains("background-color:#d32f2f")) marked << value->text();
  }
  EXPECT_EQ(marked.size(), 1) << "the match is drawn on red";
  saveScreen("debug-payload-viewer-search");
}

}  // namespace
}  // namespace gs
