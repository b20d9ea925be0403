#include "fake_image_source.h"
#include "guest_test_support.h"
#include "paint_watch.h"

#include "support/image_cache/image_decoder.h"
#include "views/widgets/image_cache/widget_network_image.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QWidget>

namespace gs::test {
namespace {

const QString kPhoto = QStringLiteral("https://img.invalid/photo.png");

// A 1200 x 800 photo of noise: any resampling on the way to the screen changes its pixels.
QImage noisyPhoto() {
  QImage image(1200, 800, QImage::Format_RGB32);
  QRandomGenerator random(18);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | random.bounded(0x1000000u);
  }
  return image;
}

class NetworkImage : public GuestViewTest {
 protected:
  void SetUp() override {
    GuestViewTest::SetUp();
    source = std::make_shared<FakeImageSource>();
    source->files[kPhoto] = pngBytes(noisyPhoto());
  }
  // Runs the loads the views have queued and waits for their decodes to come back.
  static void loadPictures() {
    QCoreApplication::sendPostedEvents();
    imageDecoder()->waitForDone();
    QCoreApplication::sendPostedEvents();
  }
  std::shared_ptr<FakeImageSource> source;
};

// PNG is scaled after decoding; JPEG decodes at a fraction of its size first. What the box crops
// is not kept, but for a pixel around for the rounding of the picture's place.
TEST_F(NetworkImage, KeepsWhatItShowsAtTheSizeItIsDrawnNotTheFileSize) {
  const QString jpeg = QStringLiteral("https://img.invalid/photo.jpg");
  QByteArray jpegBytes;
  QBuffer buffer(&jpegBytes);
  buffer.open(QIODevice::WriteOnly);
  noisyPhoto().save(&buffer, "JPG");
  source->files[jpeg] = jpegBytes;
  struct Case {
    QString url;
    ImageFit fit;
    QSize box;
    QSize kept;  // drawn at 450 x 300, 600 x 400, 300 x 200 and 301 x 201
  };
  for (const Case& c : {Case{kPhoto, ImageFit::cover, {300, 300}, {302, 300}},
                        Case{kPhoto, ImageFit::cover, {600, 100}, {600, 102}},
                        Case{kPhoto, ImageFit::fitWidth, {300, 300}, {300, 200}},
                        Case{jpeg, ImageFit::cover, {300, 300}, {302, 300}},
                        Case{jpeg, ImageFit::fitWidth, {301, 100}, {301, 103}}}) {
    WidgetNetworkImage view(c.url, c.fit, {}, source);
    view.resize(c.box);
    loadPictures();
    ASSERT_EQ(view.state(), WidgetNetworkImage::State::shown);
    EXPECT_EQ(view.picture().size(), c.kept)
        << c.url.toStdString() << " in " << c.box.width() << "x" << c.box.height();
  }
}

TEST_F(NetworkImage, DrawsThePicturePixelForPixelWithTheSameCrop) {
  const struct {
    QSize box;
    Qt::Alignment alignment;
    QSize drawn;
    QRect shown;  // of the picture drawn whole
  } cases[] = {
      // Covering 300 x 300, the 450 x 300 picture loses 75 pixels on either side.
      {{300, 300}, Qt::AlignCenter, {450, 300}, {75, 0, 300, 300}},
      {{600, 100}, Qt::AlignCenter, {600, 400}, {0, 150, 600, 100}},
      {{600, 100}, Qt::AlignBottom, {600, 400}, {0, 300, 600, 100}},
  };
  for (const auto& c : cases) {
    WidgetNetworkImage view(kPhoto, ImageFit::cover, {}, source);
    view.setAlignment(c.alignment);
    show(view, c.box);
    loadPictures();
    const QImage drawn = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = decodeImageFile(source->files[kPhoto], {c.drawn, {}});
    EXPECT_EQ(drawn, whole.copy(c.shown).convertToFormat(QImage::Format_RGB32))
        << c.box.width() << "x" << c.box.height() << " aligned " << int(c.alignment);
  }
}

// A picture that hides its whole box spares the view beneath from drawing there; one that lets
// any of it show through does not.
TEST_F(NetworkImage, OnlyAPictureHidingItsWholeBoxSparesTheViewBeneath) {
  const QString clear = QStringLiteral("https://img.invalid/clear.png");
  QImage glass(1200, 800, QImage::Format_ARGB32);
  glass.fill(QColor(0, 0, 0, 40));
  source->files[clear] = pngBytes(glass);
  const struct {
    const char* name;
    QString url;
    ImageFit fit;
    double radius;
    bool beneathDrawn;
  } cases[] = {
      {"opaque and covering", kPhoto, ImageFit::cover, 0, false},
      {"translucent", clear, ImageFit::cover, 0, true},
      {"rounded corners", kPhoto, ImageFit::cover, 12, true},
      {"shorter than the box", kPhoto, ImageFit::fitWidth, 0, true},
  };
  for (const auto& c : cases) {
    QWidget beneath;
    auto* view = new WidgetNetworkImage(c.url, c.fit, {}, source, &beneath);
    view->setCornerRadius(c.radius);
    view->resize(300, 300);
    show(beneath, {300, 300});
    loadPictures();
    PaintWatch paints;
    paints.watch(&beneath);
    beneath.repaint();
    EXPECT_EQ(!paints.painted.isEmpty(), c.beneathDrawn) << c.name;
  }
}

TEST_F(NetworkImage, TheSameSizeComesFromMemoryAndANewSizeDecodesAgain) {
  WidgetNetworkImage first(kPhoto, ImageFit::cover, {}, source);
  show(first, {300, 300});
  loadPictures();
  ASSERT_EQ(source->requests, 1);

  WidgetNetworkImage second(kPhoto, ImageFit::cover, {}, source);
  second.resize(300, 300);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(second.state(), WidgetNetworkImage::State::shown) << "no decode to wait for";
  EXPECT_EQ(source->requests, 1) << "nor a file to read";

  first.resize(150, 150);  // a smaller window or display scale
  loadPictures();
  EXPECT_EQ(first.picture().size(), QSize(153, 150)) << "225 x 150, cut to the box";
  EXPECT_EQ(source->requests, 2);
}

TEST_F(NetworkImage, AViewGoneBeforeItsDecodeEndsIsLeftAlone) {
  auto* view = new WidgetNetworkImage(kPhoto, ImageFit::cover, {}, source);
  view->resize(300, 300);
  QCoreApplication::sendPostedEvents();  // the file is read and its decode started
  delete view;
  loadPictures();  // the picture comes back to no view
  EXPECT_TRUE(registeredCacheManager()->decodedImages().holds(kPhoto)) << "kept for the next view";
}

TEST_F(NetworkImage, AFileThatDoesNotDecodeEndsInTheFailurePath) {
  // A PNG whose header reads but whose pixel data is cut off.
  const QByteArray photo = source->files[kPhoto];
  source->files["https://img.invalid/cut.png"] = photo.left(photo.size() / 2);
  source->files["https://img.invalid/text.png"] = "not an image";
  for (const char* url : {"https://img.invalid/cut.png", "https://img.invalid/text.png"}) {
    QStringList errors;
    WidgetNetworkImage::Hooks hooks;
    hooks.errorListener = [&errors](const QString& error) { errors << error; };
    hooks.errorWidget = [](const QString&) {
      auto* stub = new QWidget;
      stub->setObjectName("stub");
      return stub;
    };
    WidgetNetworkImage view(url, ImageFit::cover, hooks, source);
    view.resize(300, 300);
    loadPictures();
    EXPECT_EQ(view.state(), WidgetNetworkImage::State::failed) << url;
    EXPECT_EQ(errors.size(), 1) << url;
    EXPECT_NE(view.findChild<QWidget*>("stub"), nullptr) << url;
  }
}

}  // namespace
}  // namespace gs::test
