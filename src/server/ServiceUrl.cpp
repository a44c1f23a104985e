/*
 * Joins a configured base URL and a service path into one request URL, or gives none with a
 * reason. The base and the path's text are checked before joining; the joined URL is then checked
 * again, because percent-encoding can hide what the text check lets through. A refusal goes
 * through one helper that fills the optional reason.
 */
#include "ServiceUrl.h"

namespace server {

namespace {

std::optional<QUrl> refuse(QString *why, const QString &text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

bool plainText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || c == u'\\' || c == u'#')
            return false;
    return true;
}

bool hasDotSegment(const QString &path)
{
    const QStringList segments = path.split(u'/');
    return segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."));
}

} // namespace

std::optional<QUrl> urlUnder(const QString &base, const QString &path, QString *why)
{
    const QUrl root(base, QUrl::StrictMode);
    if (!root.isValid() || (root.scheme() != u"http" && root.scheme() != u"https") || root.host().isEmpty())
        return refuse(why, QStringLiteral("the base URL \"%1\" is not an http or https URL").arg(base));
    if (!path.startsWith(u'/') || path.startsWith(QStringLiteral("//")) || !plainText(path))
        return refuse(why, QStringLiteral("\"%1\" is not a path of the service").arg(path));
    const qsizetype mark = path.indexOf(u'?');
    const QString pathPart = mark < 0 ? path : path.left(mark);
    QString rootPath = root.path();
    // A base path of "/api/" becomes "/api", so "/Traslados/5" gives "/api/Traslados/5" without a
    // double slash.
    while (rootPath.endsWith(u'/'))
        rootPath.chop(1);

    QUrl url = root;
    url.setPath(rootPath + pathPart, QUrl::StrictMode);
    // Set even without a "?", since url is a copy of root and would keep the base's own query.
    url.setQuery(mark < 0 ? QString() : path.mid(mark + 1), QUrl::StrictMode);
    url.setFragment(QString());
    // Decoded in full, so that "%2e%2e" is seen as the ".." segment it stands for.
    const QString decoded = url.path(QUrl::FullyDecoded);
    if (!url.isValid() || hasDotSegment(decoded) || !decoded.startsWith(rootPath + u'/'))
        return refuse(why, QStringLiteral("\"%1\" is not a path under %2").arg(path, base));
    if (url.scheme() != root.scheme() || url.host() != root.host() || url.port() != root.port()
        || url.userInfo() != root.userInfo())
        return refuse(why, QStringLiteral("\"%1\" leads away from %2").arg(path, base));
    return url;
}

} // namespace server
