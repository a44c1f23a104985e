#pragma once

// The byte form of the queue's files: a first line naming the form, then one line per entry,
// added at the end as things happen and rewritten whole now and then:
//
//     Q <n> <n-1> <flags> <author> <method> <call> <sealed payload>    a write
//     P <n> <n-1> <idTraslado> <sealed record>                          where the walk of a transfer stands
//     D <n> <seal>                                                      write n has left the queue
//
// The author is the bearer logged in when the write was queued, whose token it goes with.
// Writes and positions are numbered one after another from 1, each sealed with its number and its
// predecessor's (everything before its sealed part is associated data), so a missing, repeated or
// moved line is found and named by its number; a damaged byte costs the one line that holds it,
// and an edited method or call no longer opens. A removal mark is sealed too: a damaged one must
// never take a write with it. Files of the earlier forms (numbered lines without the author, a line
// per write without numbers, or one JSON document) are still read.

#include "UpdateComponent.h"
#include "platform/KeyStore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace server::queuefile {

struct SetAside {
    QByteArray text; // as it stood in the file
    QString why;
};

struct Numbered {
    UpdateComponentRef item;
    quint64 number = 0;
};

struct Contents {
    std::vector<Numbered> items;            // the intact writes still queued, in order
    std::map<qint32, QByteArray> positions; // the newest position of each transfer that has one
    std::vector<SetAside> setAside;         // damaged lines, and writes the application never makes
    QStringList findings;                   // what was wrong, one line each, for the log
    int unopened = 0;                       // lines whose seal did not open
    int lost = 0;                           // the bearer's writes and positions that cannot be read back
    quint64 lastNumber = 0;                 // the highest number the file holds
    bool earlierForm = false;
    bool empty = false; // present, but without even its first line
};

QByteArray header();
// One line each, ending in a newline.
QByteArray encodeItem(const UpdateComponent &item, quint64 number, const platform::Cipher &cipher);
QByteArray encodePosition(qint32 idTraslado, const QByteArray &record, quint64 number, const platform::Cipher &cipher);
QByteArray encodeRemoval(quint64 number, const platform::Cipher &cipher);
Contents decode(const QByteArray &bytes, const platform::Cipher &cipher);

// A write the application makes: "PUT" or "POST" to a path ("/..."). Anything else found in a
// file is set aside, never sent.
bool writable(const UpdateComponent &item, QString *why);

// The earlier forms, read only.
Contents decodeJson(const QByteArray &bytes, const platform::Cipher &cipher);
// A line "Q <flags> <method> <call> <sealed payload>" of the second form.
bool readUnnumbered(const QByteArray &line, const platform::Cipher &cipher, UpdateComponent &item, QString &why);

} // namespace server::queuefile
