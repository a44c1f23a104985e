#pragma once

// The board, with the screens that open over it, in a phone-sized window as the QML tests and
// benchmarks draw it, and the warnings of the QML they watch.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace qmltest {

inline const QByteArray kBoardScene = R"(
import QtQuick
import QtQuick.Window
import Camillero.Board
import Camillero.Kit
Window {
    id: window
    required property var ui
    width: 360; height: 640; visible: true
    // Text at the application's scale, as the application's window sets it.
    Binding { target: ElementPalette; property: "textScale"; value: window.ui.textScale }
    Board { ui: window.ui }
}
)";

// While it lives, keeps the warnings (an unknown property, a binding to nothing) of the QML files
// whose names begin with one of the given prefixes ("qrc:/qt/qml/Camillero/Board/Board"), and any layout's polish loop
// (the layouts gave up on sizes that would not settle); every message still goes on.
class QmlWarnings {
public:
    explicit QmlWarnings(QStringList prefixes) : m_prefixes(std::move(prefixes))
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&QmlWarnings::handle);
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QmlWarnings *self = s_current;
        if (!self)
            return;
        if (type != QtDebugMsg) {
            const bool loop = message.contains(QLatin1String("Polish loop detected"))
                              || message.contains(QLatin1String("polish() loop"));
            if (loop || std::any_of(self->m_prefixes.cbegin(), self->m_prefixes.cend(),
                                    [&](const QString &prefix) { return message.contains(prefix); }))
                self->m_lines << message;
        }
        if (self->m_previous)
            self->m_previous(type, context, message);
    }

    static inline QmlWarnings *s_current = nullptr;
    QStringList m_prefixes;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace qmltest
