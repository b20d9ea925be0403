#include "views/widgets/guest/widget_anonym.h"

#include "core/services/style_switch.h"
#include "core/ui/display_scale.h"
#include "views/widgets/guest/guest_card.h"
#include "views/widgets/guest/guest_context.h"
#include "views/widgets/guest/widget_barcode.h"
#include "views/widgets/designed/kit_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace gs {

namespace {

constexpr double kCardHeight = 208;
constexpr double kQrSize = 168;

QLabel* label(const QString& text, const TextStyle& style, QWidget* parent) {
  auto* result = new QLabel(parent);
  result->setText(text);
  result->setFont(style.toFont());
  result->setAlignment(Qt::AlignCenter);
  result->setWordWrap(true);
  return result;
}

QString htmlColor(const QColor& color) { return color.name(QColor::HexArgb); }

}  // namespace

WidgetAnonym::WidgetAnonym(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("WidgetAnonym"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  if (!hasContext()) return;
  const Loyalty loyalty = currentLoyalty();
  build(toUpperCaseIfDefault(loyalty.anonymousGreetingText()),
        toUpperCaseIfDefault(loyalty.anonymousLoyaltyText()), loyalty.anonymousQrData());
}

QList<WidgetAnonym::Run> WidgetAnonym::invitationRuns(const QString& text) {
  static const QRegularExpression digits(QStringLiteral("\\d+"));
  QList<Run> runs;
  qsizetype position = 0;
  for (auto it = digits.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    if (match.capturedStart() > position) {
      runs.append({text.mid(position, match.capturedStart() - position), false});
    }
    runs.append({match.captured(), true});
    position = match.capturedEnd();
  }
  if (position < text.size()) runs.append({text.mid(position), false});
  return runs;
}

void WidgetAnonym::build(const QString& greeting, const QString& invitation,
                         const QString& qrData) {
  if (greeting.isEmpty() && invitation.isEmpty()) return;
  shown_ = true;
  auto* card = new GuestCard(h(kCardHeight), this);
  layout()->addWidget(card);
  auto* row = new QHBoxLayout(card);
  auto* column = new QVBoxLayout();
  column->addStretch();
  const QColor plain = cardTextColor();
  const TextStyle medium =
      textSwitch([](const DesignConfigBasic& s) { return s.styleMedium20(); },
                 [](const DesignConfigClassic& s) { return s.styleMedium20(); },
                 [](const DesignConfigModern& s) { return s.styleMedium20(); });
  QLabel* greetingLabel = label(greeting, medium, card);
  greetingLabel->setObjectName(QStringLiteral("anonymGreeting"));
  greetingLabel->setStyleSheet(QStringLiteral("color: %1").arg(htmlColor(plain)));
  column->addWidget(greetingLabel);
  if (!invitation.isEmpty()) {
    const TextStyle name =
        textSwitch([](const DesignConfigBasic& s) { return s.styleName40(); },
                   [](const DesignConfigClassic& s) { return s.styleName50(); },
                   [](const DesignConfigModern& s) { return s.styleName42(); });
    const QColor accent = styleColor("general", "general", "general");
    QString html;
    for (const Run& run : invitationRuns(invitation)) {
      html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                  .arg(htmlColor(run.digits ? accent : plain), run.text.toHtmlEscaped());
    }
    QLabel* invitationLabel = label(html, name, card);
    invitationLabel->setObjectName(QStringLiteral("anonymInvitation"));
    invitationLabel->setTextFormat(Qt::RichText);
    column->addWidget(invitationLabel);
  }
  column->addStretch();
  row->addLayout(column, 1);
  if (!qrData.isEmpty()) {
    auto* code = new WidgetBarcode(qrData, QStringLiteral("qr"), f(kQrSize), card);
    code->setObjectName(QStringLiteral("anonymQr"));
    row->addWidget(code, 0, Qt::AlignVCenter);
  }
}

}  // namespace gs
