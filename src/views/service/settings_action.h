#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace gs {

// The staff entry behind the settings button of `panel`: the PIN when one is set, then the
// pairing dialog of an unpaired display or the status of a paired one.
QCoro::Task<> runSettingsAction(QPointer<QWidget> panel);

}  // namespace gs
