/*
 * Renders the home screen for one set of options and reads back what it shows, as a picture or as
 * texts in reading order. The constructor starts an image server if a folder is given, shows the
 * context on the stage and settles it; if a dialog is asked for, it opens that over the settled
 * screen and settles again. After that, image() and visibleTexts() only read the finished screen.
 */
#include "home_renderer.h"

#include "views/home/screen_home.h"
#include "views/widgets/text/painted_text.h"

#include <QLabel>
#include <QTextDocumentFragment>

#include <algorithm>

namespace gs::render {

namespace {

struct PlacedText {
  QRect box;
  QString text;
  int line = 0;
};

std::unique_ptr<FixtureImageServer> imageServer(const QString& folder) {
  return folder.isEmpty() ? nullptr : std::make_unique<FixtureImageServer>(folder);
}

AppContext contextOf(const RenderOptions& options, const FixtureImageServer* images) {
  return AppContext::fromJson(images ? withImagesFrom(options.context, images->baseUrl())
                                     : options.context);
}

}  // namespace

HomeRenderer::HomeRenderer(const RenderOptions& options)
    : images_(imageServer(options.imagesDir)), stage_(options.stage) {
  // The image server is already listening here, as images_ is initialised first; the context's
  // URLs need its port.
  stage_.show(contextOf(options, images_.get()));
  stage_.settle();
  if (options.dialog.isEmpty()) return;
  dialog_ = std::make_unique<DialogScene>(options.dialog, stage_.screen());
  stage_.settle();
}

HomeRenderer::~HomeRenderer() = default;

QImage HomeRenderer::image() const { return stage_.screen().grab().toImage(); }

namespace {

// What a guest reads in a label: a rich text's words, not its mark-up.
QString readText(const QLabel& label) {
  const bool rich = label.textFormat() == Qt::RichText ||
                    (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
  return rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

}  // namespace

QStringList HomeRenderer::visibleTexts() const {
  const ScreenHome& screen = stage_.screen();
  std::vector<PlacedText> placed;
  const auto place = [&](const QWidget& owner, const QRect& box, const QString& text) {
    if (text.trimmed().isEmpty()) return;
    placed.push_back({QRect(owner.mapTo(&screen, box.topLeft()), box.size()), text, 0});
  };
  for (const QWidget* widget : screen.findChildren<QWidget*>()) {
    // The visible region is also empty for a widget that its parents clip away or opaque siblings
    // cover, which isVisibleTo() does not tell.
    if (!widget->isVisibleTo(&screen) || widget->visibleRegion().isEmpty()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      place(*label, label->rect(), readText(*label));
    }
    if (const auto* source = dynamic_cast<const PaintedTextSource*>(widget)) {
      for (const PaintedText& text : source->paintedTexts()) {
        place(*widget, text.box.toAlignedRect(), text.text);
      }
    }
  }
  // Texts whose vertical centres lie within half a line of the first text of a line read as
  // that line, left to right.
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) {
    return a.box.center().y() < b.box.center().y();
  });
  int line = 0;
  int lineCentre = placed.empty() ? 0 : placed.front().box.center().y();
  for (PlacedText& text : placed) {
    // Measured from the line's first text, so a line can't drift downwards. With texts 20 high and
    // centres at 100, 108 and 116, the second joins the first (8 is within 10), but the third
    // starts a new line (16 is not), though it is only 8 below the second.
    if (text.box.center().y() - lineCentre > text.box.height() / 2) {
      ++line;
      lineCentre = text.box.center().y();
    }
    text.line = line;
  }
  // Line numbers had to be fixed first: comparing "about the same height" directly would not be a
  // consistent order for a sort.
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedText& a, const PlacedText& b) {
    return a.line != b.line ? a.line < b.line : a.box.left() < b.box.left();
  });
  QStringList texts;
  for (const PlacedText& text : placed) texts << text.text;
  return texts;
}

}  // namespace gs::render
