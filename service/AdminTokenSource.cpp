/*
 * Picks the admin token from the first source given, in the order file, variable, option; a file
 * that is named but unusable ends the search.
 */
#include "AdminTokenSource.h"

#include <QFile>

namespace service {

std::optional<QString> adminToken(const AdminTokenSource &source, QString *why)
{
    if (!source.file.isEmpty()) {
        QFile file(source.file);
        if (!file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("cannot read the admin token file %1: %2").arg(source.file, file.errorString());
            return std::nullopt;
        }
        // Trimming drops the line end, so "abc\n" gives "abc".
        const QString token = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (token.isEmpty()) {
            *why = QStringLiteral("the admin token file %1 holds no token on its first line").arg(source.file);
            return std::nullopt;
        }
        return token;
    }
    // A blank variable counts as not given.
    if (!source.variable.trimmed().isEmpty())
        return QString::fromUtf8(source.variable.trimmed());
    return source.option;
}

} // namespace service
