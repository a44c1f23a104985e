#pragma once

// Request URLs built from a configured base URL and a path of the contract with QUrl, never by
// pasting texts together: a path that would leave the base (another host or port, a user part,
// a ".." segment) gives no URL at all, so nothing is ever sent anywhere but to the service.

#include <QString>
#include <QUrl>

#include <optional>

namespace server {

// The URL of `path` ("/Traslados/5", "/Mensajes?idUsuario=1&...") under `base`; none, with the
// reason in `why`, when the base is not an http or https URL or the path is not one under it.
std::optional<QUrl> urlUnder(const QString &base, const QString &path, QString *why = nullptr);

} // namespace server
