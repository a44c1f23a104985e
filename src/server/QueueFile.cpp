#include "QueueFile.h"

#include "ServiceUrl.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <set>

namespace server::queuefile {

namespace {

const QByteArray headerLine = QByteArrayLiteral("camillero-queue 4");
const QByteArray callKeptAsIs = QByteArrayLiteral("/?&=:");
const QString notOpened = QStringLiteral("damaged, or sealed by another device");

// Confirmed counts 1 and in flight 2, so both together give '3'. readItem takes the same bits
// apart, and its range check and itemStart admit 0 to 3 only: a further flag means changing all of
// them.
char flagsOf(const UpdateComponent &item)
{
    return char('0' + (item.confirmed ? 1 : 0) + (item.executing ? 2 : 0));
}

// Where a line's entry begins. Inside a line this text can only start another entry, run into
// this one when the newline between them was damaged: no field holds a space.
const QRegularExpression &entryStart()
{
    static const QRegularExpression start(QStringLiteral("(?:Q [0-9]+ [0-9]+ [0-3] |P [0-9]+ [0-9]+ -?[0-9]+ |D [0-9]+ |Q [0-3] )"));
    return start;
}

// A file's lines, with a line that holds two entries cut in two.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromLatin1(line);
        qsizetype from = 0;
        for (auto it = entryStart().globalMatch(text, 1); it.hasNext();) {
            const auto match = it.next();
            if (text[match.capturedStart() - 1] == u' ')
                continue; // a field of this line, not the start of another
            lines << line.mid(from, match.capturedStart() - from);
            from = match.capturedStart();
        }
        lines << line.mid(from);
    }
    return lines;
}

std::optional<quint64> numberIn(const QByteArray &field)
{
    if (field.isEmpty() || field.size() > 19 || (field.size() > 1 && field[0] == '0'))
        return std::nullopt;
    bool ok = false;
    const quint64 n = field.toULongLong(&ok);
    return ok ? std::optional<quint64>(n) : std::nullopt;
}

QByteArray sealedField(const QByteArray &clear, const QByteArray &plain, const platform::Cipher &cipher)
{
    return clear + ' ' + cipher.seal(plain, clear).toBase64() + '\n';
}

std::optional<QByteArray> openLast(const QByteArray &line, const QList<QByteArray> &fields, const platform::Cipher &cipher)
{
    return cipher.open(QByteArray::fromBase64(fields.last(), QByteArray::AbortOnBase64DecodingErrors),
                       QByteArrayView(line).first(line.lastIndexOf(' ')));
}

// One numbered entry as read: a write or a position.
struct Entry {
    quint64 number = 0;
    quint64 previous = 0;
    UpdateComponentRef item; // a write; none for a position
    qint32 idTraslado = 0;
    QByteArray record;
};

struct Reading {
    Contents contents;
    std::vector<Entry> entries; // in file order
    std::set<quint64> removed;
    int lastIntactLine = -1;
    std::vector<std::pair<int, bool>> damagedLines; // line index, whether it was a removal mark
};

void setAside(Reading &r, int index, const QByteArray &line, const QString &why, bool removal)
{
    r.contents.setAside.push_back({line, why});
    if (why == notOpened)
        ++r.contents.unopened;
    r.damagedLines.emplace_back(index, removal);
}

void readLine(Reading &r, int index, const QByteArray &line, const platform::Cipher &cipher)
{
    const QList<QByteArray> fields = line.split(' ');
    const char kind = line.front();
    QString why = QStringLiteral("not an entry of the queue");
    if (kind == 'Q' && fields.size() == 5) {
        auto item = std::make_shared<UpdateComponent>();
        if (!readUnnumbered(line, cipher, *item, why) || !writable(*item, &why))
            return setAside(r, index, line, why, false);
        r.contents.earlierForm = true;
        r.entries.push_back({quint64(r.entries.size() + 1), quint64(r.entries.size()), std::move(item), 0, {}});
        r.lastIntactLine = index;
        return;
    }
    // A write of the form before authors were kept has one field less.
    const bool numbered = (kind == 'Q' && (fields.size() == 7 || fields.size() == 8)) || (kind == 'P' && fields.size() == 5);
    if (kind == 'D' && fields.size() == 3) {
        const auto number = numberIn(fields[1]);
        const auto plain = number ? openLast(line, fields, cipher) : std::nullopt;
        if (!plain || !plain->isEmpty())
            return setAside(r, index, line, number ? notOpened : why, true);
        r.removed.insert(*number);
        r.contents.lastNumber = std::max(r.contents.lastNumber, *number);
        return;
    }
    if (!numbered)
        return setAside(r, index, line, why, false);
    const auto number = numberIn(fields[1]);
    const auto previous = numberIn(fields[2]);
    const auto plain = number && previous ? openLast(line, fields, cipher) : std::nullopt;
    if (!plain)
        return setAside(r, index, line, number && previous ? notOpened : why, false);
    Entry entry{*number, *previous, nullptr, 0, {}};
    if (kind == 'Q') {
        if (fields[3].size() != 1 || fields[3][0] < '0' || fields[3][0] > '3')
            return setAside(r, index, line, why, false);
        auto item = std::make_shared<UpdateComponent>();
        const int flags = fields[3][0] - '0';
        item->confirmed = flags & 1;
        item->executing = flags & 2;
        const bool withAuthor = fields.size() == 8;
        if (withAuthor) {
            bool ok = false;
            item->author = fields[4].toInt(&ok);
            if (!ok || item->author < 0)
                return setAside(r, index, line, why, false);
        }
        item->method = QString::fromLatin1(fields[withAuthor ? 5 : 4]);
        item->call = QUrl::fromPercentEncoding(fields[withAuthor ? 6 : 5]);
        item->payload = QString::fromUtf8(*plain);
        if (!writable(*item, &why))
            return setAside(r, index, line, why, false);
        entry.item = std::move(item);
    } else {
        bool ok = false;
        entry.idTraslado = fields[3].toInt(&ok);
        if (!ok)
            return setAside(r, index, line, why, false);
        entry.record = *plain;
    }
    r.contents.lastNumber = std::max(r.contents.lastNumber, entry.number);
    r.entries.push_back(std::move(entry));
    r.lastIntactLine = index;
}

// The numbers must run 1, 2, 3 ... in the file's order, each naming the one before it.
void checkSequence(Reading &r)
{
    Contents &c = r.contents;
    std::vector<Entry> ordered;
    std::set<quint64> seen;
    quint64 highest = 0;
    for (Entry &e : r.entries) {
        if (!seen.insert(e.number).second) {
            c.findings << QStringLiteral("line %1 is there twice: it is taken once").arg(e.number);
            continue;
        }
        if (e.number < highest)
            c.findings << QStringLiteral("line %1 was found after line %2: it is put back in its place").arg(e.number).arg(highest);
        if (e.previous + 1 != e.number)
            c.findings << QStringLiteral("line %1 names line %2 before it").arg(e.number).arg(e.previous);
        highest = std::max(highest, e.number);
        ordered.push_back(std::move(e));
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Entry &a, const Entry &b) { return a.number < b.number; });
    quint64 expected = 1;
    for (const Entry &e : ordered) {
        // Lines expected..e.number-1 are missing: each is lost unless its write had been sent.
        if (e.number > expected) {
            const auto sent = quint64(std::distance(r.removed.lower_bound(expected), r.removed.lower_bound(e.number)));
            const quint64 missing = e.number - expected - sent;
            c.lost += int(std::min<quint64>(missing, 1'000'000));
            const QString numbers = e.number - expected == 1 ? QStringLiteral("line %1").arg(expected)
                                                              : QStringLiteral("lines %1 to %2").arg(expected).arg(e.number - 1);
            c.findings << numbers + (missing == 0 ? QStringLiteral(" missing, already sent")
                                                  : QStringLiteral(" missing, %1 not sent yet: lost").arg(missing));
        }
        expected = e.number + 1;
        if (e.item) {
            if (!r.removed.count(e.number))
                c.items.push_back({e.item, e.number});
        } else if (e.record.isEmpty()) {
            c.positions.erase(e.idTraslado);
        } else {
            c.positions[e.idTraslado] = e.record;
        }
    }
    // A damaged line after the last intact one (the end of a file cut short) leaves no gap behind
    // it: unless it was a removal mark, it held a change of the bearer's.
    for (const auto &[index, removal] : r.damagedLines)
        if (index > r.lastIntactLine && !removal)
            ++c.lost;
}

} // namespace

QByteArray header()
{
    return headerLine + '\n';
}

QByteArray encodeItem(const UpdateComponent &item, quint64 number, const platform::Cipher &cipher)
{
    QByteArray clear = "Q " + QByteArray::number(number) + ' ' + QByteArray::number(number - 1) + ' ';
    clear += flagsOf(item);
    // The author before the call: digits after a call ending in "D" would read as a removal mark.
    clear += ' ' + QByteArray::number(item.author);
    clear += ' ' + item.method.toLatin1() + ' ' + QUrl::toPercentEncoding(item.call, callKeptAsIs);
    return sealedField(clear, item.payload.toUtf8(), cipher);
}

QByteArray encodePosition(qint32 idTraslado, const QByteArray &record, quint64 number, const platform::Cipher &cipher)
{
    const QByteArray clear = "P " + QByteArray::number(number) + ' ' + QByteArray::number(number - 1) + ' '
                             + QByteArray::number(idTraslado);
    return sealedField(clear, record, cipher);
}

QByteArray encodeRemoval(quint64 number, const platform::Cipher &cipher)
{
    return sealedField("D " + QByteArray::number(number), {}, cipher);
}

Contents decode(const QByteArray &bytes, const platform::Cipher &cipher)
{
    if (bytes.startsWith('{'))
        return decodeJson(bytes, cipher);
    Reading r;
    if (bytes.isEmpty()) {
        r.contents.empty = true;
        r.contents.lost = 1; // how many it held is not known; at least the bearer must look
        r.contents.findings << QStringLiteral("the file is empty");
        return r.contents;
    }
    const QList<QByteArray> lines = linesOf(bytes);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        if (line.isEmpty() || line == headerLine || line == "camillero-queue 3" || line == "camillero-queue 2")
            continue;
        readLine(r, i, line, cipher);
    }
    if (!bytes.endsWith('\n') && !r.damagedLines.empty() && r.damagedLines.back().first == lines.size() - 1)
        r.contents.findings << QStringLiteral("the file is cut short: its last line is incomplete");
    checkSequence(r);
    return r.contents;
}

bool writable(const UpdateComponent &item, QString *why)
{
    // The comparison is exact, so "put" is turned down too.
    if (item.method != u"PUT" && item.method != u"POST") {
        if (why)
            *why = QStringLiteral("the method is not one the application writes with");
        return false;
    }
    // Any well-formed base will do: only the path's own shape is judged here.
    return urlUnder(QStringLiteral("http://service.invalid"), item.call, why).has_value();
}

} // namespace server::queuefile
