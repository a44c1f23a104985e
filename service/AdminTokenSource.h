#pragma once

// Where the admin interface's token comes from. A token on the command line is readable by every
// local user in the process list, so a file or the environment is the way to give one for real;
// the option stays for tests and tools on a machine of their own.

#include <QString>

#include <optional>

namespace service {

struct AdminTokenSource {
    QString option;      // --admin-token
    QString file;        // --admin-token-file
    QByteArray variable; // CAMILLERO_ADMIN_TOKEN
};

// The token to open the admin interface with: the file's first line, else the variable, else
// the option; empty when none is given. Nothing, with the reason, when the file is named but
// cannot be read or holds no token: starting without the token asked for would be worse.
std::optional<QString> adminToken(const AdminTokenSource &source, QString *why);

} // namespace service
