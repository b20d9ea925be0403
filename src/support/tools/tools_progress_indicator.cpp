/*
 * Shows a single progress overlay above the application for as long as its list of entries is not
 * empty. show adds an entry and returns its key, hide takes that key and removes the entry after a
 * delay, and both end in updateOverlay, which compares the list with the overlay and creates or
 * removes it. Nothing is visible until build has made the root, but entries added earlier are kept
 * for it.
 */
#include "support/tools/tools_progress_indicator.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace gs {

namespace {

// Keeps its single child the size of the root.
class ProgressRoot : public QWidget {
 public:
  explicit ProgressRoot(QWidget* app) { app->setParent(this); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Covers the overlay route as well while one is up, so it follows the window together with the
    // application.
    for (QObject* child : children()) {
      if (auto* widget = qobject_cast<QWidget*>(child)) widget->setGeometry(rect());
    }
  }
};

// The default overlay: black at 50 % with a turning arc in the middle.
class DefaultProgressOverlay : public QWidget {
 public:
  DefaultProgressOverlay() {
    animation_.setStartValue(0);
    animation_.setEndValue(360);
    animation_.setDuration(1000);
    animation_.setLoopCount(-1);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    animation_.start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 128));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    const QRect box(rect().center() - QPoint(20, 20), QSize(40, 40));
    // Qt measures arc angles counter-clockwise in sixteenths of a degree, so the negated start
    // turns the 270-degree arc clockwise: at 90 degrees it starts at -1440.
    painter.drawArc(box, -animation_.currentValue().toInt() * 16, 270 * 16);
  }

 private:
  QVariantAnimation animation_;
};

// Routes the back key of the overlay to a dismiss attempt.
class OverlayKeys : public QObject {
 public:
  OverlayKeys(QObject* parent, std::function<void()> onBack) : QObject(parent), onBack_(std::move(onBack)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      onBack_();
      return true;
    }
    return false;
  }

 private:
  std::function<void()> onBack_;
};

}  // namespace

ToolsProgressIndicator::ToolsProgressIndicator()
    : builder_([] { return new DefaultProgressOverlay; }) {}

ToolsProgressIndicator::~ToolsProgressIndicator() {
  // The overlay may already be gone with the root that owned it; the QPointer is null then.
  if (overlay_) overlay_->deleteLater();
}

QWidget* ToolsProgressIndicator::build(QWidget* app) {
  root_ = new ProgressRoot(app);
  // Brings up the overlay for entries added before the root existed.
  updateOverlay();
  return root_;
}

// Takes effect when an overlay is next created; one already on screen keeps its content.
void ToolsProgressIndicator::setBuilder(Builder builder) { builder_ = std::move(builder); }

int ToolsProgressIndicator::show(bool isCancelable, std::function<void()> onCancel) {
  // Keys count up and are not reused, so a late hide of an old key cannot remove a newer entry.
  const int key = nextKey_++;
  entries_.push_back({key, isCancelable, std::move(onCancel)});
  updateOverlay();
  return key;
}

void ToolsProgressIndicator::hide(int key) {
  // A second hide of the same key replaces the pending timer and starts the delay anew. The entry
  // stays listed until the timer fires, so a show in the meantime keeps the overlay up without a
  // gap.
  pendingHides_[key] = scheduler().singleShot(kHideDelay, [this, key] {
    auto timer = std::move(pendingHides_[key]);  // keep it alive until its callback returns
    pendingHides_.erase(key);
    remove(key);
  });
}

void ToolsProgressIndicator::remove(int key) {
  std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
  updateOverlay();
}

void ToolsProgressIndicator::dismissAttempt() {
  // The oldest entry alone decides: if it is not cancelable, the attempt does nothing, even when
  // newer entries are.
  if (entries_.empty() || !entries_.front().isCancelable) return;
  // A copy, because onCancel may show or hide entries and so change the list.
  Entry oldest = entries_.front();
  hide(oldest.key);
  if (oldest.onCancel) oldest.onCancel();
}

void ToolsProgressIndicator::updateOverlay() {
  if (!root_) return;
  // Acts on the change from none to some and back; a second entry finds the overlay up and leaves
  // it as it is.
  if (!entries_.empty() && !overlay_) {
    showOverlay();
  } else if (entries_.empty() && overlay_) {
    removeOverlay();
  }
}

void ToolsProgressIndicator::showOverlay() {
  QWidget* content = builder_();
  content->setFocusPolicy(Qt::StrongFocus);
  // The filter is a child of the content and is deleted with it.
  content->installEventFilter(new OverlayKeys(content, [this] { dismissAttempt(); }));
  overlay_ = makeNavigatorRoute(content, &NavigatorTransitions::overlay);
  overlay_->setObjectName(QStringLiteral("ProgressOverlay"));
  overlay_->setParent(root_);
  overlay_->setGeometry(root_->rect());
  overlay_->show();
  overlay_->raise();
  overlay_->setFocus();
  overlay_->playEntrance();
}

void ToolsProgressIndicator::removeOverlay() {
  // Cleared before the exit plays, so an entry added during the fade gets a fresh overlay instead
  // of the leaving one.
  QPointer<NavigatorRoute> leaving = std::exchange(overlay_, nullptr);
  leaving->setAttribute(Qt::WA_TransparentForMouseEvents);  // the screen takes taps again at once
  leaving->playExit([leaving] {
    if (leaving) leaving->deleteLater();
  });
}

}  // namespace gs
