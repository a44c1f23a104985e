/*
 * Keeps the application's files in one private folder, so that a failed save leaves the previous
 * content in place. A whole-file save writes a temporary file and renames it over the target; an
 * append extends the file and cuts it back if the write breaks off. Both make one attempt, and
 * when space runs out they delete the file's reserve and try once more. Reads prefer bytes still
 * waiting to be written over those on disk. At startup, a key check decides whether the sealed
 * files still belong to the current key or must be moved aside.
 */
#include "Storage.h"

#include "platform/PrivateFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace store {

// The cipher is taken from the key store once, here, so sealing and opening use the same key for
// the life of this object.
Storage::Storage(QString dataDir, platform::KeyStore &keys, platform::Log &log)
    : m_dataDir(std::move(dataDir)), m_cipher(keys.key()), m_log(log)
{
    // File names bring their own leading slash, so trailing ones go: "/data//" becomes "/data",
    // and "/data" + "/sitios.dat" joins cleanly. A lone "/" is left as it is.
    while (m_dataDir.size() > 1 && m_dataDir.endsWith(u'/'))
        m_dataDir.chop(1);
    platform::makePrivateFolder(m_dataDir, &m_log);
}

QString Storage::path(const QString &fileName) const
{
    return m_dataDir + fileName;
}

bool Storage::writable(const QString &fileName) const
{
    if (m_cutOff)
        m_log.line(QStringLiteral("%1 not written: the run has ended as after a kill").arg(path(fileName)));
    return !m_cutOff;
}

bool Storage::replace(const QString &fileName, const QByteArray &bytes, Durability durability)
{
    if (!writable(fileName))
        return false;
    const QString target = path(fileName);
    QString why;
    int error = 0;
    bool saved = writeWhole(target, bytes, durability, why, error);
    const qint64 reserved = reservedFor(fileName);
    const QString reserve = target + QStringLiteral(".reserve");
    // The order of the tests matters: the reserve is deleted only once the failure is known to be
    // lack of space or quota. If no reserve file is there, remove() returns false and there is no
    // second attempt.
    if (!saved && reserved > 0 && (error == ENOSPC || error == EDQUOT) && QFile::remove(reserve)) {
        m_log.error(QStringLiteral("%1 could not be written (%2): the %3 bytes kept for it are given up")
                        .arg(target, why).arg(reserved));
        saved = writeWhole(target, bytes, durability, why, error);
    }
    if (!saved) {
        m_log.error(QStringLiteral("%1 could not be written (%2); the previous file is kept").arg(target, why));
        return false;
    }
    restoreReserve(fileName, bytes.size());
    return true;
}

// Asks for more free space than the reserve itself, so that it does not fill the disk again at
// once. With 1000 bytes reserved and 200 just saved, alsoFree is 2200 and makeReserve() wants 3200
// bytes free. When the reserve file still exists, nothing is done.
void Storage::restoreReserve(const QString &fileName, qint64 alsoFree)
{
    const qint64 reserved = reservedFor(fileName);
    const QString target = path(fileName);
    if (reserved > 0 && !QFile::exists(target + QStringLiteral(".reserve")) && makeReserve(fileName, reserved, 2 * reserved + alsoFree))
        m_log.line(QStringLiteral("%1: the disk has room again; %2 bytes are kept for it").arg(target).arg(reserved));
}

bool Storage::append(const QString &fileName, const QByteArray &bytes)
{
    if (!writable(fileName))
        return false;
    const QString target = path(fileName);
    QString why;
    int error = 0;
    bool saved = appendOnce(target, bytes, why, error);
    const qint64 reserved = reservedFor(fileName);
    if (!saved && reserved > 0 && (error == ENOSPC || error == EDQUOT) && QFile::remove(target + QStringLiteral(".reserve"))) {
        m_log.error(QStringLiteral("%1 could not be added to (%2): the %3 bytes kept for it are given up")
                        .arg(target, why).arg(reserved));
        saved = appendOnce(target, bytes, why, error);
    }
    if (!saved) {
        m_log.error(QStringLiteral("%1 could not be added to (%2); the file stays as it was").arg(target, why));
        return false;
    }
    restoreReserve(fileName, bytes.size());
    return true;
}

bool Storage::appendOnce(const QString &target, const QByteArray &bytes, QString &why, int &error)
{
    if (m_fullDisk) {
        error = ENOSPC;
        why = QString::fromLocal8Bit(strerror(error));
        return false;
    }
    const QByteArray name = QFile::encodeName(target);
    // Tried first without O_CREAT: ENOENT is then the sign that this append makes the file, and
    // its name is noted so that sync() also syncs the folder.
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            std::lock_guard lock(m_reservesMutex);
            m_newFiles.insert(target);
        }
    }
    if (fd < 0) {
        error = errno;
        why = QString::fromLocal8Bit(strerror(error));
        return false;
    }
    // The size before the write is the point a failed append is cut back to.
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    qsizetype done = 0;
    error = 0;
    // write() may take only part of the bytes: if 60 of 100 land, the next round starts at offset
    // 60. An interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is counted as a full disk, which also
            // lets append() give up the reserve.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (error != 0) {
        why = QString::fromLocal8Bit(strerror(error));
        // A half line would run into the next one: the file goes back to its last whole line.
        if (sized && ::ftruncate(fd, before.st_size) != 0)
            m_log.error(QStringLiteral("%1 could not be cut back after a failed write (%2)")
                            .arg(target, QString::fromLocal8Bit(strerror(errno))));
    }
    ::close(fd);
    return error == 0;
}

bool Storage::sync(const QString &fileName)
{
    if (!writable(fileName))
        return false;
    const QString target = path(fileName);
    const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC);
    // fdatasync() works on the file, not the descriptor, so a newly opened one also covers what
    // earlier appends wrote through descriptors closed since.
    const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
    // Saved before close(), which may change errno.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        m_log.error(QStringLiteral("%1 could not be synced (%2)").arg(target, QString::fromLocal8Bit(strerror(error))));
    // A file made by its first append is durable only once the folder's entry is.
    else if (std::lock_guard lock(m_reservesMutex); m_newFiles.erase(target) > 0)
        syncFolder();
    return synced;
}

bool Storage::writeWhole(const QString &target, const QByteArray &bytes, Durability durability, QString &why, int &error)
{
    QSaveFile file(target);
    // The system's own error names what went wrong ("No space left on device"); Qt's text for a
    // failed commit does not.
    const auto fail = [&](const QString &qtText) {
        // errno is read before cancelWriting(), whose own calls could overwrite it. Where it is 0,
        // Qt's text is used, and replace() then sees no lack of space and keeps the reserve.
        error = errno;
        why = error != 0 ? QString::fromLocal8Bit(strerror(error)) : qtText;
        file.cancelWriting();
        return false;
    };
    if (m_fullDisk) {
        error = ENOSPC;
        why = QString::fromLocal8Bit(strerror(error));
        return false;
    }
    // Cleared so that a value left by an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Private before the first byte lands, whatever the umask.
    ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    // QSaveFile flushes and renames; the explicit fsync makes a full disk fail here, before the
    // rename, instead of after it.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0)
        return fail(file.errorString());
    // Until this rename the target still holds its old content, so a failure up to here costs only
    // the temporary file.
    if (!file.commit())
        return fail(file.errorString());
    // Until the folder is synced a crash may undo the rename, never tear the new content.
    if (durability == Durability::Flush)
        syncFolder();
    return true;
}

void Storage::reserveSpaceFor(const QString &fileName, qint64 bytes)
{
    {
        // The lock covers only the map; the slower disk work below runs without it.
        std::lock_guard lock(m_reservesMutex);
        m_reserves[fileName] = bytes;
    }
    // A reserve left by an earlier run is accepted by its existence, whatever its size. A new one
    // needs twice its size free: 1000 bytes are kept only when 2000 are available.
    if (!QFile::exists(path(fileName) + QStringLiteral(".reserve")) && !makeReserve(fileName, bytes, bytes))
        m_log.error(QStringLiteral("%1: no room for the %2 bytes to keep for it").arg(path(fileName)).arg(bytes));
}

qint64 Storage::reservedFor(const QString &fileName) const
{
    std::lock_guard lock(m_reservesMutex);
    const auto found = m_reserves.find(fileName);
    // 0 stands for a file without a reserve, and callers test for it before touching a reserve
    // file.
    return found == m_reserves.end() ? 0 : found->second;
}

qint64 Storage::headroom(const QString &fileName) const
{
    struct statvfs disk {};
    qint64 room = 0;
    // f_bavail counts the blocks open to unprivileged processes. If statvfs() fails, the free
    // space counts as 0.
    if (!m_fullDisk && ::statvfs(QFile::encodeName(m_dataDir).constData(), &disk) == 0)
        room = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    const QString target = path(fileName);
    if (QFile::exists(target + QStringLiteral(".reserve")))
        room += reservedFor(fileName);
    // With 10 MB free, a 2 MB reserve and a 3 MB file, 9 MB may still be added. The result can be
    // negative when the file is larger than the room left; a missing file counts as size 0.
    return room - QFileInfo(target).size();
}

// Made only while the disk would still have `alsoFree` bytes besides, so that a reserve just
// given up is not taken back from the file it was given up for.
bool Storage::makeReserve(const QString &fileName, qint64 bytes, qint64 alsoFree)
{
    struct statvfs disk {};
    if (::statvfs(QFile::encodeName(m_dataDir).constData(), &disk) != 0
        || qint64(disk.f_bavail) * qint64(disk.f_frsize) < bytes + alsoFree)
        return false;
    const QByteArray reserve = QFile::encodeName(path(fileName) + QStringLiteral(".reserve"));
    const int fd = ::open(reserve.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // posix_fallocate() claims real blocks, where merely setting the length could leave a sparse
    // file that holds no space. It returns its error number directly, hence the comparison with 0.
    const bool made = ::posix_fallocate(fd, 0, bytes) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    // A partly made reserve must not stay, since other methods take the file's existence to mean
    // the space is held.
    if (!made)
        ::unlink(reserve.constData());
    return made;
}

std::optional<QByteArray> Storage::read(const QString &fileName) const
{
    // Comes first because the file on disk is older than a replacement still pending.
    if (auto pending = pendingBytes(fileName))
        return pending;
    QFile file(path(fileName));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        m_log.error(QStringLiteral("%1 could not be opened (%2)").arg(file.fileName(), file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so the error is checked to keep a truncated
    // file from passing as whole.
    if (file.error() != QFileDevice::NoError) {
        m_log.error(QStringLiteral("%1 could not be read (%2)").arg(file.fileName(), file.errorString()));
        return std::nullopt;
    }
    return bytes;
}

void Storage::setAside(const QString &fileName, const QString &why, const QString &suffix)
{
    if (!writable(fileName))
        return;
    const QString from = path(fileName);
    QString to = from + u'.' + suffix;
    // The first free name is taken: ".corrupt", then ".corrupt.2", then ".corrupt.3".
    for (int n = 2; QFile::exists(to); ++n)
        to = from + u'.' + suffix + u'.' + QString::number(n);
    if (!QFile::rename(from, to)) {
        m_log.error(QStringLiteral("%1 could not be read (%2); moving it aside to %3 failed").arg(from, why, to));
        return;
    }
    syncFolder();
    m_log.error(QStringLiteral("%1 could not be read (%2); moved aside to %3").arg(from, why, to));
}

bool Storage::keepAside(const QString &fileName, const QByteArray &part)
{
    const QString aside = fileName + QStringLiteral(".corrupt");
    QByteArray kept = read(aside).value_or(QByteArray());
    // Ends an unfinished last line so the new part starts on its own: "a\nb" plus "c" becomes
    // "a\nb\nc\n".
    if (!kept.isEmpty() && !kept.endsWith('\n'))
        kept += '\n';
    return replace(aside, kept + part + '\n');
}

namespace {
const QString keyCheckFile = QStringLiteral("/keycheck.dat");
// Serves both as the sealed content and as the second argument of seal() and open(), so changing
// it makes existing check files fail to open.
const QByteArray keyCheckText = QByteArrayLiteral("camillero device key");
} // namespace

bool Storage::setAsideIfKeyChanged(const std::vector<SealedFile> &sealedFiles, std::map<QString, QByteArray> *setAsideBytes)
{
    const std::optional<QByteArray> check = read(keyCheckFile);
    // The usual start ends here, without reading any of the sealed files.
    if (check && m_cipher.open(*check, keyCheckText) == keyCheckText)
        return false;
    // The check file only stands for the sealed files: what they say outweighs it. A damaged byte
    // in it must not cost the bearer's pending writes.
    QStringList opened, refused;
    for (const SealedFile &file : sealedFiles) {
        const std::optional<QByteArray> bytes = read(file.name);
        // A file that is absent, or holds nothing to judge by, gives no answer and lands in
        // neither list.
        const std::optional<bool> opens = bytes && file.opens ? file.opens(*bytes, m_cipher) : std::nullopt;
        if (opens)
            (*opens ? opened : refused) << file.name;
    }
    // One file that opens is enough to keep the key. One opened and one refused is not a loss; two
    // refused is; no answers at all, as on a first run, is not, and a check file is then just
    // written.
    const bool lost = opened.isEmpty() && !refused.isEmpty();
    if (!lost) {
        if (check)
            m_log.error(QStringLiteral("%1 does not open (damaged, or written by another device); the device key opens %2, "
                                       "so it is still the key of earlier runs: the check file is written again")
                            .arg(path(keyCheckFile), opened.isEmpty() ? QStringLiteral("what there is") : opened.join(u", ")));
        replace(keyCheckFile, m_cipher.seal(keyCheckText, keyCheckText));
        return false;
    }
    for (const SealedFile &file : sealedFiles) {
        if (!QFile::exists(path(file.name)))
            continue;
        // Copied before setAside() renames the file, after which this name no longer leads to the
        // content.
        if (setAsideBytes)
            (*setAsideBytes)[file.name] = read(file.name).value_or(QByteArray());
        setAside(file.name, QStringLiteral("sealed under a device key that was lost or replaced"), QStringLiteral("oldkey"));
    }
    m_log.error(QStringLiteral("The device key is not the one that sealed the files of earlier runs: it was lost or "
                               "replaced (it opens none of %1). The sealed files are kept aside as NAME.oldkey and the "
                               "application starts as a new device.")
                    .arg(refused.join(u", ")));
    // Written last: if the run stops while files are being moved, the old check still fails at the
    // next start, and the sealed files left are judged again.
    replace(keyCheckFile, m_cipher.seal(keyCheckText, keyCheckText));
    return true;
}

void Storage::syncFolder() const
{
    // The rename itself is only durable once the folder's entry is on disk.
    const int fd = ::open(QFile::encodeName(m_dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure is only logged: the rename has already happened, so callers carry on as if it had
    // succeeded.
    if (fd < 0 || ::fsync(fd) != 0)
        m_log.error(QStringLiteral("data folder %1 could not be synced (%2)").arg(m_dataDir, QString::fromLocal8Bit(strerror(errno))));
    if (fd >= 0)
        ::close(fd);
}

} // namespace store
