/*
 * Runs image loading against a fake HTTP server: the file cache, the dish image service, and the
 * widgets that show network images and promotions. The fixture fills the registry, initialises
 * storage and prepares four addresses: a picture with coloured corners, one with transparent
 * corners, a 500 answer and a 200 answer that is plain text. Tests fetch these and read the
 * outcome from the server's request counts, the recorded log lines and the event bus. The design
 * setting `background_dish` decides whether a corner colour is taken from a loaded dish image.
 */
#include "app/di/setup_di.h"
#include "app/models/app_context.h"
#include "app/services/event_app_context_changed.h"
#include "app/services/service_app_context.h"
#include "app/services/service_dish_images.h"
#include "core/models/build_config.h"
#include "core/services/service_drovik_build_config.h"
#include "fake_http_service.h"
#include "design_env.h"
#include "recorders.h"
#include "support/registry/registry.h"
#include "support/storage/tools_storage.h"
#include "test_env.h"
#include "views/promo/widget_promo.h"
#include "views/promo/widget_promo_bar.h"
#include "views/promo/widget_promo_stub.h"
#include "views/widgets/image_cache/widget_network_image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace gs::test {
namespace {

// A 4 x 3 image whose bottom corners differ from the rest.
QByteArray cornerImage(QColor bottomLeft, QColor bottomRight) {
  // The format needs an alpha channel, because one of the fixture's pictures has fully transparent
  // corners.
  QImage image(4, 3, QImage::Format_ARGB32);
  image.fill(Qt::white);
  // Rows count from 0, so y = 2 is the bottom row of three, and x = 0 and x = 3 are its two ends.
  // PNG is lossless, so the tests can compare the colours exactly.
  image.setPixelColor(0, 2, bottomLeft);
  image.setPixelColor(3, 2, bottomRight);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

FakeResponse png(const QByteArray& bytes) {
  FakeResponse response;
  response.body = bytes;
  response.contentType = "image/png";
  return response;
}

class Images : public ::testing::Test {
 protected:
  // The order matters: `locate` needs the registrations made by `setupDI`, and storage is
  // initialised before a test touches the cache.
  void SetUp() override {
    auto setup = setupDI();
    runTask(std::move(setup));
    auto storage = locate<ToolsStorage>()->init();
    runTask(std::move(storage));
    logs = recordLogs();
    server.respond("GET", "/img/dish.png", png(cornerImage(Qt::red, Qt::blue)));
    server.respond("GET", "/img/clear.png", png(cornerImage(Qt::transparent, Qt::transparent)));
    server.respond("GET", "/img/fail.png", FakeResponse::text("no", 500));
    server.respond("GET", "/img/text.png", FakeResponse::text("not an image", 200));
  }

  QString url(const char* path) const { return server.baseUrl() + path; }


  // Loads through the dish image service and waits for the end; a failed load comes out of
  // `runTask` as an exception.
  CachedImageFile fetch(const QString& address) {
    auto task = locate<ServiceDishImages>()->getImageFile(address);
    return runTask(std::move(task));
  }

  FakeHttpService server;
  std::shared_ptr<RecordingLogOutput> logs;
};

TEST_F(Images, DownloadsOnceIntoAFileNamedByTheUrlHash) {
  auto cache = locate<BaseCacheManager>();
  // The query belongs to the cached address but not to the path that the fake server counts by,
  // which is why the count below uses the bare path.
  auto first = cache->getImageFile(url("/img/dish.png?card=secret"));
  const CachedImageFile file = runTask(std::move(first));
  EXPECT_FALSE(file.fromCache);
  EXPECT_EQ(QFileInfo(file.path).fileName().size(), 64);
  EXPECT_FALSE(file.path.contains("dish")) << "no part of the URL in the path";
  auto second = cache->getImageFile(url("/img/dish.png?card=secret"));
  EXPECT_TRUE(runTask(std::move(second)).fromCache);
  EXPECT_EQ(server.count("GET", "/img/dish.png"), 1);

  // A 500 answer must leave no entry behind, or a later lookup would take the error body for a
  // picture.
  auto failing = cache->getImageFile(url("/img/fail.png"));
  EXPECT_THROW(runTask(std::move(failing)), AppError);
  EXPECT_FALSE(cache->getFileFromCache(url("/img/fail.png")).has_value());
}

TEST_F(Images, DishImagesAskForTheSevenTypesAndLogEachLoad) {
  fetch(url("/img/dish.png"));
  fetch(url("/img/dish.png"));
  // Two fetches make one request, yet both are logged below: the first with `Кеш[false]`, the
  // second with `Кеш[true]`.
  const auto requests = server.requests("GET", "/img/dish.png");
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].header("Accept"),
            "image/png,image/bmp,image/jpg,image/tiff,image/gif,image/jpeg,image/webp");
  const QStringList loads = logs->linesContaining("Конец загрузки изображения. Время[");
  ASSERT_EQ(loads.size(), 2);
  EXPECT_TRUE(loads[0].contains("Кеш[false] Очередь[1] url[" + url("/img/dish.png") + "]"));
  EXPECT_TRUE(loads[1].contains("Кеш[true]"));
  EXPECT_EQ(locate<ServiceDishImages>()->inFlight(), 0);
}

TEST_F(Images, CornerColoursByDesignMode) {
  auto images = locate<ServiceDishImages>();
  std::vector<QString> announced;
  ScopedSubscription subscription(locate<ToolsEventBus>()->subscribe<EventDishImageLoaded>(
      [&](const EventDishImageLoaded& event) { announced.push_back(event.url); }));
  const QString dish = url("/img/dish.png");

  useDesignConfig({{"background_dish", "color_right"}});
  // A colour is known only after a load made while a colour mode is in force; asking for it does
  // not start one.
  EXPECT_EQ(images->getColor(dish), std::nullopt) << "not extracted yet";
  fetch(dish);
  EXPECT_EQ(images->getColor(dish), QColor(Qt::blue));
  EXPECT_EQ(announced, std::vector<QString>{dish});

  useDesignConfig({{"background_dish", "color_left"}});
  EXPECT_EQ(images->getColor(dish), std::nullopt) << "switching the mode clears the colours";
  // The second fetch is served from the file cache, and the colour is still extracted again, now
  // from the left corner. The request count therefore stays at 1.
  fetch(dish);
  EXPECT_EQ(images->getColor(dish), QColor(Qt::red));
  EXPECT_EQ(server.count("GET", "/img/dish.png"), 1) << "the file cache is kept";

  fetch(url("/img/clear.png"));
  EXPECT_EQ(images->getColor(url("/img/clear.png"))->alpha(), 0);

  // A literal colour is written with alpha first: FF is opaque, then 00, FF, 00 give pure green.
  // It applies to any address, so the one asked for here was never loaded.
  useDesignConfig({{"background_dish", "#FF00FF00"}});
  EXPECT_EQ(images->getColor(url("/img/never.png")), QColor(0, 255, 0));
  useDesignConfig({{"background_dish", "default"}});
  // With `default` there is no colour, even for a dish whose picture has been loaded.
  EXPECT_EQ(images->getColor(dish), std::nullopt);
}

TEST_F(Images, NotAnImageFailsOnlyWhenColoursAreTaken) {
  // No design mode is set yet, so the bytes are stored without being decoded and the text body
  // passes.
  EXPECT_NO_THROW(fetch(url("/img/text.png")));
  useDesignConfig({{"background_dish", "color_left"}});
  // Taking a corner colour needs a decoded picture, so the same address now fails. The in-flight
  // count must return to 0 after this failure too, as it does after a success.
  auto fetchAgain = locate<ServiceDishImages>()->getImageFile(url("/img/text.png"));
  EXPECT_THROW(runTask(std::move(fetchAgain)), AppError);
  EXPECT_FALSE(
      logs->linesContaining("Ошибка при загрузке изображения: " + url("/img/text.png")).isEmpty());
  EXPECT_EQ(locate<ServiceDishImages>()->inFlight(), 0);
}

TEST_F(Images, NetworkImageShowsOrReportsTheFailure) {
  struct Case {
    const char* path;
    WidgetNetworkImage::State state;
  };
  // The third case answers 200 with a body that is no picture: it must end in `failed` just like
  // the 500 answer.
  for (const Case& c : {Case{"/img/dish.png", WidgetNetworkImage::State::shown},
                        Case{"/img/fail.png", WidgetNetworkImage::State::failed},
                        Case{"/img/text.png", WidgetNetworkImage::State::failed}}) {
    int listened = 0;
    WidgetNetworkImage::Hooks hooks;
    // Counts the calls, so that a failure reported twice is caught as well as one not reported.
    hooks.errorListener = [&](const QString&) { ++listened; };
    WidgetNetworkImage image(url(c.path), ImageFit::cover, hooks);
    ASSERT_TRUE(runUntil([&] { return image.state() != WidgetNetworkImage::State::loading; }));
    EXPECT_EQ(image.state(), c.state) << c.path;
    EXPECT_EQ(listened, c.state == WidgetNetworkImage::State::failed ? 1 : 0);
  }
}

TEST_F(Images, AFailingBannerShowsTheStubAndLeavesTheBarForGood) {
  const Json context{
      {"orderOpened", true},
      {"order",
       {{"loyalty",
         {{"promotions",
           Json::array({{{"name", "Хорошая"}, {"imageUrl", url("/img/dish.png").toStdString()}},
                        {{"name", "Сломанная"},
                         {"imageUrl", url("/img/fail.png").toStdString()}}})}}}}}};
  auto service = locate<ServiceAppContext>();
  service->setContext(AppContext::fromJson(context));
  int changes = 0;
  // Subscribing after the first `setContext` keeps that change out of the count, which then starts
  // with the banner's failure.
  ScopedSubscription subscription(locate<ToolsEventBus>()->subscribe<EventAppContextChanged>(
      [&](const EventAppContextChanged&) { ++changes; }));

  // Index 1 is the promotion whose picture answers 500; its failure takes it off the service's
  // list and raises the change event awaited below.
  WidgetPromo broken(service->getPromotions().at(1), false);
  broken.resize(344, 344);
  ASSERT_TRUE(runUntil([&] { return changes > 0; }));
  EXPECT_FALSE(logs->linesContaining("Failed show " + url("/img/fail.png")).isEmpty());
  auto* image = dynamic_cast<WidgetNetworkImage*>(broken.banner());
  ASSERT_NE(image, nullptr);
  EXPECT_NE(image->findChild<WidgetPromoStub*>(), nullptr) << "the stub in place of the banner";

  WidgetPromoBar bar(service->getPromotions(), {});
  EXPECT_EQ(bar.allItems().size(), 1) << "the next rebuild has one page";
  // The same JSON still holds both promotions. One remains after it is set again, so the failed
  // banner is remembered across contexts and not merely removed from the current one.
  service->setContext(AppContext::fromJson(context));
  ASSERT_EQ(service->getPromotions().size(), 1) << "also in later contexts";
  EXPECT_EQ(service->getPromotions().front().name(), "Хорошая");
  EXPECT_EQ(changes, 2) << "one change for the failure, one for the new context";
}

}  // namespace
}  // namespace gs::test
