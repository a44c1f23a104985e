#pragma once

#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcCamillero)
Q_DECLARE_LOGGING_CATEGORY(lcHttp)

namespace platform {

// Diagnostic lines for the platform log. The application writes to stderr through the Qt logging
// categories; tests and the scenario runner also keep the lines to look at them. Any thread may
// write a line (the cache files load on a worker).
class Log {
public:
    virtual ~Log() = default;
    virtual void line(const QString &text) = 0;
    void error(const QString &text) { line(text); }
};

class QtLog : public Log {
public:
    void line(const QString &text) override;
};

// Keeps the lines, every one or only the last `keep` of them; forwards to another log when given
// one, in the same order.
class CaptureLog : public Log {
public:
    static constexpr qsizetype everyLine = 0;
    explicit CaptureLog(Log *forward = nullptr, qsizetype keep = everyLine) : m_forward(forward), m_keep(keep) {}
    void line(const QString &text) override;
    QStringList lines() const; // a copy: another thread may be adding
    // Lines containing `part`: of every line since it was watched (the lines kept then included),
    // however few are kept; otherwise of the lines kept.
    bool contains(const QString &part) const;
    int count(const QString &part) const;
    void watch(const QString &part);
    void clear();
    // Called after each line is kept, on the thread that wrote it.
    void setListener(std::function<void()> listener);

private:
    Log *m_forward;
    qsizetype m_keep;
    mutable std::mutex m_mutex;
    QStringList m_lines;
    QHash<QString, int> m_watched; // part -> lines containing it
    std::function<void()> m_listener;
};

// A server's answer as it may be logged: the values of "password" and "pushNotificationID" keys
// (any letter case) are replaced by "***", so no secret reaches the log; a value cut off by the
// end of the text is masked too.
QString withSecretsMasked(const QString &json);

// At most the first kilobyte of an answer, masked as above, and its length when it was longer:
// a log line never carries a whole answer however large it is.
QString quotedAnswer(const QByteArray &body);

} // namespace platform
