/*
 * Checks what the image cache stores, refuses, revalidates and evicts, using loopback servers and
 * a virtual clock in place of real waiting. The fixture builds the application's services, so
 * refusals can be read both from the log and from the health summary. Tests use the cache from the
 * registry with its default limits, or a small one in its own folder when the limits themselves
 * are under test. Ages are produced by advancing the clock between requests, so the order of those
 * steps is part of each test.
 */
#include "app/di/setup_di.h"
#include "app/services/service_connection_health.h"
#include "fake_http_service.h"
#include "recorders.h"
#include "support/image_cache/base_cache_manager.h"
#include "support/registry/registry.h"
#include "test_env.h"
#include "virtual_time.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace gs::test {
namespace {

using namespace std::chrono_literals;

// Images of one colour are enough where only the bytes must differ between two versions.
QByteArray pngOf(QColor color) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Noise does not compress: the file is about four bytes a pixel.
QByteArray noisePng(quint32 seed) {
  QImage image(64, 64, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A linear congruential step; the unsigned product wraps at 32 bits by definition, so a seed
      // gives the same picture in each run. The pixel takes the upper 24 bits, because the low
      // bits of such a generator repeat in short cycles and would compress.
      seed = seed * 1664525u + 1013904223u;
      image.setPixel(x, y, seed >> 8);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Without an etag the header is left out altogether, so the client gets nothing to revalidate
// with.
FakeResponse image(const QByteArray& bytes, const QByteArray& etag = {}) {
  FakeResponse response;
  response.body = bytes;
  response.contentType = "image/png";
  if (!etag.isEmpty()) response.headers = {{"ETag", etag}};
  return response;
}

// Answers every request with the given head and then, when `endless`, a body that never ends.
// FakeHttpService sends whole bodies only.
class RawHttpServer : public QTcpServer {
 public:
  RawHttpServer(QByteArray head, bool endless) : head_(std::move(head)), endless_(endless) {
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = nextPendingConnection()) serve(socket);
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/big.png").arg(serverPort()); }

 private:
  void serve(QTcpSocket* socket) {
    // The request is read and thrown away: whatever the client asks for, it gets the same head.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      socket->readAll();
      socket->write(head_);
      if (endless_) feed(socket);
    });
    // Keeps the endless body going: each time bytes leave for the client, more are queued.
    connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
      if (endless_) feed(socket);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  }
  // Tops up only below 1 MiB of unsent data and by 256 KiB at a time, so less than 1.25 MiB is
  // queued even when the client stops reading.
  static void feed(QTcpSocket* socket) {
    if (socket->bytesToWrite() < 1024 * 1024) socket->write(QByteArray(256 * 1024, 'x'));
  }

  QByteArray head_;
  bool endless_;
};

class ImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The virtual clock is installed before the services are built, so they run on it from the
    // start.
    time = &VirtualTime::install();
    auto setup = setupDI();
    runTask(std::move(setup));
    logs = recordLogs();
  }

  // A cache of its own with small limits, in its own folder.
  std::shared_ptr<BaseCacheManager> smallCache(ImageCacheLimits limits) {
    // The folder is separate from that of the registry's cache, so the small limits do not evict
    // its files.
    return std::make_shared<BaseCacheManager>(testAppDataDir() + "/small", limits);
  }
  static CachedImageFile get(BaseCacheManager& cache, const QString& url) {
    return runTask(cache.getImageFile(url));
  }
  QString url(const QString& path) const { return server.baseUrl() + path; }
  // Cuts the counters out of the summary line: from "отказыВходныхДанных[image_too_large:2]" it
  // takes "image_too_large:2". The result is empty when the label is absent.
  QString rejections() const {
    const QString summary = locate<ServiceConnectionHealth>()->summaryLine();
    return summary.section("отказыВходныхДанных[", 1).section(']', 0, 0);
  }

  VirtualTime* time = nullptr;
  FakeHttpService server;
  std::shared_ptr<RecordingLogOutput> logs;
};

TEST_F(ImageCache, ADownloadPastTheFileLimitIsCutOffRefusedAndCounted) {
  const qint64 limit = ImageCacheLimits{}.maxFileBytes;
  struct Case {
    const char* name;
    QByteArray head;
    bool endless;
  };
  // The first case can be refused only by its announced length, one byte over the limit, as no
  // body follows. The second announces nothing, so the bytes have to be counted while they arrive.
  const Case cases[] = {
      {"announced larger, body never sent",
       "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
           QByteArray::number(limit + 1) + "\r\n\r\n",
       false},
      {"no length, a body that never ends",
       "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n", true},
  };
  auto cache = locate<BaseCacheManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawHttpServer raw(c.head, c.endless);
    // Waiting for the whole body would end in the 30 s time-out, not in this error.
    EXPECT_THROW(runTask(cache->getImageFile(raw.url()), 20s), ImageTooLargeError);
    EXPECT_FALSE(cache->getFileFromCache(raw.url()).has_value());
  }
  EXPECT_EQ(logs->linesContaining(
                    QStringLiteral("Изображение больше %1 байт, загрузка прервана: ").arg(limit))
                .size(),
            2);
  // Both refusals count under one reason, whichever way the size was found out.
  EXPECT_EQ(rejections(), "image_too_large:2");
}

TEST_F(ImageCache, AnImageOfExactlyTheLimitIsKeptAndOneByteMoreIsNot) {
  const QByteArray bytes = pngOf(Qt::red);
  server.respond("GET", "/img/exact.png", image(bytes));
  struct Case {
    qint64 limit;
    bool kept;
  };
  for (const Case& c : {Case{bytes.size(), true}, Case{bytes.size() - 1, false}}) {
    SCOPED_TRACE(c.limit);
    // The folder outlives the cache object. Without this, the file kept by the first case would
    // still be there for the second, which expects none.
    QDir(testAppDataDir() + "/small").removeRecursively();
    auto cache = smallCache({.maxFileBytes = c.limit});
    if (c.kept) {
      EXPECT_EQ(get(*cache, url("/img/exact.png")).bytes, bytes);
    } else {
      EXPECT_THROW(get(*cache, url("/img/exact.png")), ImageTooLargeError);
    }
    EXPECT_EQ(cache->getFileFromCache(url("/img/exact.png")).has_value(), c.kept);
  }
}

TEST_F(ImageCache, OnlyImagesAreKept) {
  // The .png path and status 200 look like a good image, so the content has to give it away.
  server.respond("GET", "/img/text.png", FakeResponse::text("<html>maintenance</html>", 200));
  auto cache = locate<BaseCacheManager>();
  // The caller still gets the bytes; only storing them is refused.
  EXPECT_EQ(get(*cache, url("/img/text.png")).bytes, "<html>maintenance</html>");
  get(*cache, url("/img/text.png"));
  EXPECT_EQ(server.count("GET", "/img/text.png"), 2) << "asked again, never cached";
  EXPECT_EQ(
      logs->linesContaining("Ответ не изображение, в кеш не сохранен: " + url("/img/text.png"))
          .size(),
      2);
  EXPECT_EQ(rejections(), "image_not_image:2");

  // A file that an older version kept, or that the disk damaged, is dropped when read.
  server.respond("GET", "/img/dish.png", image(pngOf(Qt::blue)));
  get(*cache, url("/img/dish.png"));
  const QString path = cache->filePathFor(url("/img/dish.png"));
  // Overwrites the stored file behind the cache's back, leaving its name as the cache expects it.
  QFile damaged(path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not an image any more");
  damaged.close();
  EXPECT_FALSE(cache->getFileFromCache(url("/img/dish.png")).has_value());
  // The read that found the damage also removed the file, so the next request can store a good
  // copy.
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ImageCache, AStaleFileIsCheckedWithTheServerAndServedWhenItCannotBe) {
  const QByteArray first = pngOf(Qt::red);
  const QByteArray second = pngOf(Qt::green);
  QByteArray current = first;
  QByteArray etag = "\"v1\"";
  // The lambda holds current and etag by reference, so assigning them later changes what the
  // server offers. A request that names the current etag gets 304 without a body.
  server.route("GET", "/img/dish.png", [&](const RecordedRequest& request) {
    FakeResponse answer = image(current, etag);
    if (request.header("If-None-Match") == etag) {
      answer.status = 304;
      answer.body.clear();
    }
    return answer;
  });
  auto cache = locate<BaseCacheManager>();
  const ImageCacheLimits limits;
  get(*cache, url("/img/dish.png"));

  // One minute short of stale; the next step of two minutes puts the file one minute past it.
  time->advance(limits.staleAfter - 1min);
  EXPECT_TRUE(get(*cache, url("/img/dish.png")).fromCache) << "fresh: no request";
  EXPECT_EQ(server.count("GET", "/img/dish.png"), 1);

  time->advance(2min);
  const CachedImageFile confirmed = get(*cache, url("/img/dish.png"));
  EXPECT_TRUE(confirmed.fromCache);
  EXPECT_EQ(confirmed.bytes, first);
  EXPECT_EQ(server.requests("GET", "/img/dish.png").back().header("If-None-Match"), "\"v1\"");
  // The 304 restarted the file's age. Otherwise this call would ask the server again and the count
  // would be 3, not 2.
  EXPECT_TRUE(get(*cache, url("/img/dish.png")).fromCache) << "confirmed: fresh again";
  EXPECT_EQ(server.count("GET", "/img/dish.png"), 2);

  time->advance(limits.staleAfter + 1min);
  // The client still sends "v1", which no longer matches, so the server answers with the full new
  // image.
  current = second;
  etag = "\"v2\"";
  const CachedImageFile changed = get(*cache, url("/img/dish.png"));
  EXPECT_FALSE(changed.fromCache);
  EXPECT_EQ(changed.bytes, second);

  time->advance(limits.staleAfter + 1min);
  // The file is stale again, so the cache has to try the server, fails and falls back to what it
  // stored.
  server.stop();
  const CachedImageFile offline = get(*cache, url("/img/dish.png"));
  EXPECT_EQ(offline.bytes, second) << "the stored version while the server is away";
  EXPECT_EQ(logs->linesContaining("Изображение не проверено, показан сохраненный файл: " +
                                  url("/img/dish.png"))
                .size(),
            1);
}

TEST_F(ImageCache, FilesAreEvictedByAgeAndThenOldestFirstBySize) {
  quint32 seed = 1;
  // Seeds 1 to 4 give four different files of nearly the same size.
  for (const char* path : {"/a.png", "/b.png", "/c.png", "/d.png"})
    server.respond("GET", path, image(noisePng(seed++)));
  // Measured on the image of /a.png. The spare 200 bytes for each of three files cover the small
  // .meta files and size differences, far less than a fourth image needs.
  const qint64 entry = noisePng(1).size();
  // Room for three images with their checked times, not four.
  auto cache = smallCache({.maxTotalBytes = 3 * entry + 3 * 200, .maxAge = 48h});
  const auto kept = [&](const char* path) { return QFile::exists(cache->filePathFor(url(path))); };

  get(*cache, url("/a.png"));
  // At 49 h the first file is past the 48 h limit, and storing /b.png is what triggers the
  // clean-up.
  time->advance(49h);
  get(*cache, url("/b.png"));
  EXPECT_FALSE(kept("/a.png")) << "past the age limit";
  EXPECT_FALSE(QFile::exists(cache->filePathFor(url("/a.png")) + ".meta"));

  // From here /b.png dates from hour 49, /c.png from 50, the new /a.png from 51 and /d.png from
  // 52.
  time->advance(1h);
  get(*cache, url("/c.png"));
  time->advance(1h);
  get(*cache, url("/a.png"));
  EXPECT_TRUE(kept("/b.png") && kept("/c.png") && kept("/a.png"));
  time->advance(1h);
  get(*cache, url("/d.png"));
  // At hour 52 this file is only 3 h old, so it is the total size, not the age limit, that removes
  // it.
  EXPECT_FALSE(kept("/b.png")) << "the least recently checked goes first";
  EXPECT_TRUE(kept("/c.png") && kept("/a.png") && kept("/d.png"));
}

}  // namespace
}  // namespace gs::test
