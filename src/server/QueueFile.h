#pragma once

// The byte form of the queue's files: a first line naming the form, then one line per write,
//
//     Q <flags> <method> <call> <sealed payload>
//
// each sealed on its own with everything before its payload as associated data. A damaged
// byte costs the one write whose line holds it, and an edited method or call no longer opens.
// Files of the earlier form (one JSON document, payloads sealed alone) are still read.

#include "UpdateComponent.h"
#include "platform/KeyStore.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace server::queuefile {

struct SetAside {
    QByteArray text; // as it stood in the file
    QString why;
};

struct Contents {
    std::vector<UpdateComponentRef> items; // the intact writes, in order
    std::vector<SetAside> setAside;        // damaged lines, and writes the application never makes
    bool earlierForm = false;
};

QByteArray header();
// One line, ending in a newline.
QByteArray encodeItem(const UpdateComponent &item, const platform::Cipher &cipher);
Contents decode(const QByteArray &bytes, const platform::Cipher &cipher);

// A write the application makes: "PUT" or "POST" to a path ("/..."). Anything else found in a
// file is set aside, never sent.
bool writable(const UpdateComponent &item, QString *why);

} // namespace server::queuefile
