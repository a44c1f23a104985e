#pragma once

#include <QString>

namespace platform {

class Log;

// The application's private data folder: made owner-only (0700) from the first moment, whatever
// the umask, and tightened, with a log line, when it is found open to others. Its parents are made
// as usual. False (logged) when it cannot be made. With no log the lines go to the Qt log.
bool makePrivateFolder(const QString &path, Log *log);

} // namespace platform
