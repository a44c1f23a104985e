#include "Storage.h"

#include "platform/PrivateFolder.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

Storage::Storage(QString dataDir, platform::KeyStore &keys, platform::Log &log)
    : m_dataDir(std::move(dataDir)), m_cipher(keys.key()), m_log(log)
{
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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        m_log.error(QStringLiteral("%1 could not be written (%2); the previous file is kept").arg(target, file.errorString()));
        return false;
    }
    // Private before the first byte lands, whatever the umask.
    ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    // QSaveFile flushes and renames; the explicit fsync makes a full disk fail here, before the
    // rename, instead of after it.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0 || !file.commit()) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLocal8Bit(strerror(errno));
        file.cancelWriting();
        m_log.error(QStringLiteral("%1 could not be written (%2); the previous file is kept").arg(target, why));
        return false;
    }
    // Until the folder is synced a crash may undo the rename, never tear the new content.
    if (durability == Durability::Flush)
        syncFolder();
    return true;
}

std::optional<QByteArray> Storage::read(const QString &fileName) const
{
    QFile file(path(fileName));
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        m_log.error(QStringLiteral("%1 could not be opened (%2)").arg(file.fileName(), file.errorString()));
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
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
    if (!kept.isEmpty() && !kept.endsWith('\n'))
        kept += '\n';
    return replace(aside, kept + part + '\n');
}

namespace {
const QString keyCheckFile = QStringLiteral("/keycheck.dat");
const QByteArray keyCheckText = QByteArrayLiteral("camillero device key");
} // namespace

bool Storage::setAsideIfKeyChanged(const QStringList &sealedFiles)
{
    const std::optional<QByteArray> check = read(keyCheckFile);
    const bool sameKey = check && m_cipher.open(*check, keyCheckText) == keyCheckText;
    if (sameKey)
        return false;
    bool setAsideAny = false;
    if (check) {
        for (const QString &file : sealedFiles) {
            if (!QFile::exists(path(file)))
                continue;
            setAside(file, QStringLiteral("sealed under a device key that was lost or replaced"), QStringLiteral("oldkey"));
            setAsideAny = true;
        }
        m_log.error(QStringLiteral("The device key is not the one that sealed the files of earlier runs: it was lost or "
                                   "replaced. The sealed files are kept aside as NAME.oldkey and the application starts "
                                   "as a new device."));
    }
    replace(keyCheckFile, m_cipher.seal(keyCheckText, keyCheckText));
    return setAsideAny;
}

void Storage::syncFolder() const
{
    // The rename itself is only durable once the folder's entry is on disk.
    const int fd = ::open(QFile::encodeName(m_dataDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        m_log.error(QStringLiteral("data folder %1 could not be synced (%2)").arg(m_dataDir, QString::fromLocal8Bit(strerror(errno))));
    if (fd >= 0)
        ::close(fd);
}

} // namespace store
