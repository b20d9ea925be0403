/*
 * Supplies the fixed Russian texts for connection failures, unknown failures and a failed login,
 * independent of any loaded catalogue.
 */
#include "app/api/request_texts.h"

namespace gs::RequestTexts {

QString errorConnection() { return QStringLiteral("Не удалось подключиться к интернету"); }
QString errorUnknown() { return QStringLiteral("Что-то пошло не так"); }
QString authErrorTitle() { return QStringLiteral("Не удалось войти в аккаунт"); }

}  // namespace gs::RequestTexts
