/*
 * Keeps the pending writes and transfer positions in memory in step with a sealed file. A change
 * normally adds one numbered line; Save() instead rewrites everything and numbers it afresh. When
 * an append or a rewrite fails, m_whole goes false and the next addition falls back to Save(),
 * which writes from memory, so a write must be in `data` before it is appended and out of it
 * before its removal is marked. m_numbers links each write object to its line, which is how a
 * removal can name it.
 */
#include "Serialization.h"

#include "QueueFile.h"
#include "platform/Log.h"
#include "store/Storage.h"

#include <QFile>

namespace server {

namespace {
// Below this many lines no longer needed the file is left to grow: a rewrite would cost more
// than it saves.
constexpr qsizetype compactionFloor = 64;
} // namespace

const QString SERIALIZATION::fileName = QStringLiteral("/executionqueue.dat");
const QString SERIALIZATION::refusedFileName = QStringLiteral("/refusedwrites.dat");

std::vector<store::SealedFile> SERIALIZATION::sealedFiles()
{
    // Three answers: true when at least one write or position opens, even beside damaged lines;
    // false when none does and some seal failed; none when the file holds nothing to judge the key
    // by.
    const auto opens = [](const QByteArray &bytes, const platform::Cipher &cipher) -> std::optional<bool> {
        const queuefile::Contents contents = queuefile::decode(bytes, cipher);
        if (!contents.items.empty() || !contents.positions.empty())
            return true;
        if (contents.unopened > 0)
            return false;
        return std::nullopt;
    };
    return {{fileName, opens}, {refusedFileName, opens}};
}

QByteArray SERIALIZATION::encode()
{
    // Writes take the first numbers and positions follow: three writes and two positions become 1
    // to 3 and 4 to 5. Save() counts the same way, skipping null entries too, so the two must
    // change together.
    const platform::Cipher &cipher = m_storage->cipher();
    QByteArray out = queuefile::header();
    quint64 number = 0;
    for (const UpdateComponentRef &item : data)
        if (item)
            out += queuefile::encodeItem(*item, ++number, cipher);
    for (const auto &[idTraslado, record] : positions)
        out += queuefile::encodePosition(idTraslado, record, ++number, cipher);
    return out;
}

bool SERIALIZATION::Save(store::Durability durability)
{
    // On failure m_numbers and m_last are left alone, since they still describe the previous file.
    if (!m_storage->replace(m_fileName, encode(), durability)) {
        m_whole = false;
        return false;
    }
    m_numbers.clear();
    quint64 number = 0;
    for (const UpdateComponentRef &item : data)
        if (item)
            m_numbers[item.get()] = ++number;
    // Positions have numbers but no entry in m_numbers, as removal marks are for writes only.
    m_last = number + positions.size();
    m_lines = qsizetype(m_last);
    m_whole = true;
    m_syncDue = durability != store::Durability::Flush;
    return true;
}

bool SERIALIZATION::append(const UpdateComponentRef &item)
{
    return append(std::vector<UpdateComponentRef>{item});
}

bool SERIALIZATION::append(const std::vector<UpdateComponentRef> &items)
{
    // Save() takes the items from `data`, where they already stand, so nothing is left to append.
    if (!m_whole)
        return Save();
    QByteArray lines;
    // Counted on a copy: m_last and m_numbers move only once the lines are in the file. With
    // m_last at 5, two items become 6 and 7.
    quint64 number = m_last;
    for (const UpdateComponentRef &item : items)
        lines += queuefile::encodeItem(*item, ++number, m_storage->cipher());
    if (!m_storage->append(m_fileName, lines)) {
        m_whole = false;
        return false;
    }
    for (const UpdateComponentRef &item : items)
        m_numbers[item.get()] = ++m_last;
    m_lines += qsizetype(items.size());
    m_syncDue = true;
    return true;
}

bool SERIALIZATION::appendPosition(qint32 idTraslado, const QByteArray &record)
{
    // Memory changes first so that the Save() below includes it. An empty record still gets its
    // own line, which overrides the older position in the file.
    if (record.isEmpty())
        positions.erase(idTraslado);
    else
        positions[idTraslado] = record;
    if (!m_whole)
        return Save();
    const quint64 number = m_last + 1;
    if (!m_storage->append(m_fileName, queuefile::encodePosition(idTraslado, record, number, m_storage->cipher()))) {
        m_whole = false;
        return false;
    }
    m_last = number;
    ++m_lines;
    m_syncDue = true;
    return true;
}

void SERIALIZATION::appendRemoval(const UpdateComponent *item)
{
    // The pointer serves only as a key and is not dereferenced.
    const auto found = m_numbers.find(item);
    if (found == m_numbers.end())
        return; // never in the file, or written whole without it since
    const quint64 number = found->second;
    // Forgotten even if no mark gets written: when the file is not whole, the next Save() simply
    // leaves the write out.
    m_numbers.erase(found);
    // The mark reuses the number of the write it removes, so m_lines grows while m_last stays.
    if (m_whole && m_storage->append(m_fileName, queuefile::encodeRemoval(number, m_storage->cipher())))
        ++m_lines;
}

bool SERIALIZATION::sync()
{
    m_syncDue = false;
    return m_storage->sync(m_fileName);
}

bool SERIALIZATION::compactionDue() const
{
    const qsizetype needed = qsizetype(data.size() + positions.size());
    // With 10 entries needed a rewrite is due at 74 lines, with 100 at 200: the file at least
    // doubles between rewrites, which keeps the cost per change low.
    return m_lines - needed >= std::max(compactionFloor, needed);
}

void SERIALIZATION::Load()
{
    data.clear();
    positions.clear();
    m_numbers.clear();
    m_last = 0;
    m_lines = 0;
    m_lostAtLoad = 0;
    m_damagedAtLoad = false;
    m_whole = true;
    platform::Log &log = m_storage->log();
    const QString path = m_storage->path(m_fileName);
    const std::optional<QByteArray> bytes = m_storage->read(m_fileName);
    if (!bytes) {
        // Nothing at all is the first run; a file that is there but could not be read must not be
        // replaced by the empty list the next save writes.
        if (QFile::exists(path)) {
            m_storage->setAside(m_fileName, QStringLiteral("the file cannot be read"));
            m_lostAtLoad = 1;
            m_damagedAtLoad = true;
        }
        m_whole = false; // the first change writes the file whole, its first line included
        return;
    }
    queuefile::Contents contents = queuefile::decode(*bytes, m_storage->cipher());
    for (queuefile::Numbered &entry : contents.items) {
        // The address is taken before the move empties entry.item; the object itself stays where
        // it is, so the key remains valid.
        m_numbers[entry.item.get()] = entry.number;
        data.push_back(std::move(entry.item));
    }
    positions = std::move(contents.positions);
    // Appends go on from the highest number, not from the count of writes, so a number still in
    // the file is not given out twice.
    m_last = contents.lastNumber;
    m_lostAtLoad = contents.lost;
    m_damagedAtLoad = !contents.findings.isEmpty() || !contents.setAside.empty() || contents.earlierForm;
    for (const QString &finding : contents.findings)
        log.line(QStringLiteral("EQ queue file damaged: %1 (%2)").arg(finding, path));
    if (contents.empty) {
        m_storage->setAside(m_fileName, QStringLiteral("the file is empty: it has lost even its first line"));
        // Without a first line nothing may be appended, so the next addition has to write the file
        // whole.
        m_whole = false;
        return;
    }
    if (contents.setAside.empty()) {
        // Counted as if every line were still needed: the next rewrite comes no sooner than usual.
        m_lines = qsizetype(m_last);
        return;
    }
    QByteArrayList parts;
    for (const queuefile::SetAside &part : contents.setAside) {
        parts << part.text;
        log.line(QStringLiteral("EQ queue file damaged: a part of %1 is set aside (%2)").arg(path, part.why));
    }
    const bool kept = m_storage->keepAside(m_fileName, parts.join('\n'));
    log.line(kept ? QStringLiteral("EQ %1 part(s) kept in %2.corrupt; %3 write(s) go on").arg(parts.size()).arg(path).arg(data.size())
                  : QStringLiteral("EQ the damaged part(s) of %1 could not be kept; the file stays as it is").arg(path));
    // Not rewritten without what was set aside unless that is kept elsewhere first.
    if (!kept)
        m_damagedAtLoad = false;
    m_lines = qsizetype(m_last);
}

} // namespace server
