#pragma once

#include <QString>
#include <QVariant>

namespace gs {

// What a service window closes with when the user confirmed it. A tap beside a cancelable
// window closes it with the boolean true, which is not a confirmation.
inline const QString kDialogAccepted = QStringLiteral("true");

inline bool isDialogAccepted(const QVariant& result) {
  return result.typeId() == QMetaType::QString && result.toString() == kDialogAccepted;
}

}  // namespace gs
