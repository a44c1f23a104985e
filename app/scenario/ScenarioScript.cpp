/*
 * Turns the text of a scenario into a list of checked steps. A line that is neither blank nor a
 * comment has its ${NAME} places filled, is split into words with a flag for the quoted ones,
 * gives up its command word, may be unwrapped from a leading if, and then has its shape checked.
 * The first bad line ends the parse with its number and a reason, so a caller gets the whole
 * script or none. Only the form of the words is judged here; whether a path exists in the
 * application is not looked up.
 */
#include "ScenarioScript.h"

#include <QRegularExpression>

#include "CommandLine.h"
#include "ScenarioService.h"

namespace scenario {
namespace {

// Walks the line once with i and appends to both lists together, so words and quoted keep the same
// length and index. The line click "a b" gives the words click and a b with the flags false and
// true. On false the lists may already hold the words before the bad one, so the caller must drop
// them.
bool splitWords(const QString &text, QStringList &words, QList<bool> &quoted, QString *why)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (text[i] == u'"') {
            QString word;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                // A backslash as the very last character has nothing to escape and is taken as it
                // stands; the text then lacks its closing quote and is refused below.
                if (c == u'\\' && i < n) {
                    const QChar e = text[i++];
                    if (e == u'n')
                        word += u'\n';
                    else if (e == u'"' || e == u'\\')
                        word += e;
                    else {
                        *why = QStringLiteral("unknown escape \\%1").arg(e);
                        return false;
                    }
                } else {
                    word += c;
                }
            }
            if (!closed) {
                *why = QStringLiteral("unterminated text");
                return false;
            }
            // Without this, "a"b would quietly become two words, the text a and the plain word b.
            if (i < n && !text[i].isSpace()) {
                *why = QStringLiteral("a text must be followed by a blank");
                return false;
            }
            words << word;
            quoted << true;
        } else {
            // Quotes and backslashes mean nothing inside a plain word: a"b stays one word of three
            // characters, because only a quote at the start of a word opens a text.
            const int start = i;
            while (i < n && !text[i].isSpace())
                ++i;
            words << text.mid(start, i - start);
            quoted << false;
        }
    }
    return true;
}

// Only ok counts, the value is thrown away. With allowFraction false, 1.5 is refused, as is a
// whole number that does not fit an int.
bool isNumber(const QString &w, bool allowFraction)
{
    bool ok = false;
    if (allowFraction)
        w.toDouble(&ok);
    else
        w.toInt(&ok);
    return ok;
}

// expect service "PATTERN" count N[..M] | expect service order "PATTERN" ...
std::optional<QString> checkServiceShape(const QStringList &w, const QList<bool> &q)
{
    // Gives none when word i is a quoted, well-formed request pattern, otherwise the reason. An
    // unquoted word never reaches the parser, so why is still empty and the general message is
    // used.
    const auto pattern = [&](int i) -> std::optional<QString> {
        QString why;
        if (!q[i] || !parseRequestPattern(w[i], &why))
            return why.isEmpty() ? QStringLiteral("expect service needs \"METHOD /path-prefix\"") : why;
        return std::nullopt;
    };
    // The words still begin with service, so order is w[1] and the patterns start at w[2]; asking
    // for three words makes sure there is at least one. A quoted "order" is taken as a pattern
    // instead.
    if (w.size() >= 3 && w[1] == u"order" && !q[1]) {
        for (int i = 2; i < w.size(); ++i)
            if (auto bad = pattern(i))
                return bad;
        return std::nullopt;
    }
    // The size is tested first because the tests after it index up to w[3]. The pattern itself
    // comes last, so its own message appears only once the words around it are right.
    if (w.size() != 4 || q[2] || w[2] != u"count" || q[3] || !parseCountRange(w[3]))
        return QStringLiteral("expect service needs \"METHOD /path-prefix\" count N[..M], or order \"...\" ...");
    return pattern(1);
}

} // namespace

// Names are compared with their case, so return is not a key. The shape check of the key step asks
// this same function, which keeps the accepted names and the known key codes in step.
std::optional<int> keyNamed(const QString &name)
{
    if (name == u"Return")
        return Qt::Key_Return;
    if (name == u"Enter")
        return Qt::Key_Enter;
    if (name == u"Tab")
        return Qt::Key_Tab;
    if (name == u"Escape")
        return Qt::Key_Escape;
    return std::nullopt;
}

// Returns none when the step is well formed and the reason when it is not, so a value here means
// failure. The tests run in the order written: a step's word count is settled before its words are
// indexed.
std::optional<QString> checkStepShape(const QString &cmd, const QStringList &w, const QList<bool> &q)
{
    // Once this has returned none for n, w[0] to w[n-1] and the matching flags exist and may be
    // read directly.
    auto count = [&](int n) -> std::optional<QString> {
        if (w.size() != n)
            return QStringLiteral("%1 takes %2 argument(s), got %3").arg(cmd).arg(n).arg(w.size());
        return std::nullopt;
    };
    // Both helpers are false for a missing word, so a step without a fixed word count can ask them
    // about an optional one.
    auto text = [&](int i) { return i < w.size() && q[i]; };
    auto plain = [&](int i) { return i < w.size() && !q[i]; };

    if (cmd == u"click") {
        if (auto e = count(1)) return e;
        return plain(0) ? std::nullopt : std::optional<QString>(QStringLiteral("click needs a path"));
    }
    // The handler must carry a dot, as in Login.submit, since that is what parts controller from
    // handler. The optional second word may be quoted or plain.
    if (cmd == u"press") {
        if (w.isEmpty() || w.size() > 2 || !plain(0) || !w[0].contains(u'.'))
            return QStringLiteral("press needs Controller.handler [ARG]");
        return std::nullopt;
    }
    if (cmd == u"type") {
        if (auto e = count(2)) return e;
        return plain(0) && text(1) ? std::nullopt : std::optional<QString>(QStringLiteral("type needs PATH \"text\""));
    }
    if (cmd == u"select") {
        if (auto e = count(2)) return e;
        return plain(0) && isNumber(w[1], false) ? std::nullopt
                                                 : std::optional<QString>(QStringLiteral("select needs PATH N"));
    }
    if (cmd == u"toggle") {
        if (auto e = count(2)) return e;
        return plain(0) && (w[1] == u"on" || w[1] == u"off")
                   ? std::nullopt : std::optional<QString>(QStringLiteral("toggle needs PATH on|off"));
    }
    if (cmd == u"scan") {
        if (auto e = count(1)) return e;
        return text(0) ? std::nullopt : std::optional<QString>(QStringLiteral("scan needs \"text\""));
    }
    // A quoted word is a file name and a plain one must be a known state. A quoted "off" passes as
    // well, so whoever runs the step needs the quoted flag to tell the two apart.
    if (cmd == u"camera") {
        if (auto e = count(1)) return e;
        return text(0) || w[0] == u"off" || w[0] == u"none" || w[0] == u"refused"
                   ? std::nullopt
                   : std::optional<QString>(QStringLiteral("camera needs \"FILE\" (a picture), off, none or refused"));
    }
    if (cmd == u"push") {
        if (auto e = count(2)) return e;
        return text(0) && text(1) ? std::nullopt
                                  : std::optional<QString>(QStringLiteral("push needs \"title\" \"body\""));
    }
    if (cmd == u"push-data")
        return count(0);
    if (cmd == u"keyboard") {
        if (auto e = count(1)) return e;
        return isNumber(w[0], false) && w[0].toInt() >= 0
                   ? std::nullopt : std::optional<QString>(QStringLiteral("keyboard needs a height in pixels"));
    }
    if (cmd == u"network") {
        if (auto e = count(1)) return e;
        return w[0] == u"on" || w[0] == u"off" ? std::nullopt
                                               : std::optional<QString>(QStringLiteral("network needs on|off"));
    }
    // Only the quoting is checked; a plan that is not valid JSON gets through here.
    if (cmd == u"fault") {
        if (auto e = count(1)) return e;
        return text(0) || w[0] == u"clear" ? std::nullopt
                                           : std::optional<QString>(QStringLiteral("fault needs \"JSON plan\" or clear"));
    }
    if (cmd == u"text-scale") {
        if (auto e = count(1)) return e;
        return plain(0) && isNumber(w[0], true) && w[0].toDouble() > 0
                   ? std::nullopt : std::optional<QString>(QStringLiteral("text-scale needs a factor such as 1.3"));
    }
    if (cmd == u"window") {
        if (auto e = count(1)) return e;
        return plain(0) && app::parseWindowSize(w[0]) ? std::nullopt
                                                 : std::optional<QString>(QStringLiteral("window needs WxH"));
    }
    if (cmd == u"key") {
        if (auto e = count(1)) return e;
        return plain(0) && keyNamed(w[0]) ? std::nullopt
                                          : std::optional<QString>(QStringLiteral("key needs Return, Enter, Tab or Escape"));
    }
    if (cmd == u"keys") {
        if (auto e = count(2)) return e;
        return text(0) && plain(1) && isNumber(w[1], false) && w[1].toInt() >= 0
                   ? std::nullopt : std::optional<QString>(QStringLiteral("keys needs \"text\" MS"));
    }
    if (cmd == u"wait") {
        if (auto e = count(1)) return e;
        return isNumber(w[0], true) && w[0].toDouble() >= 0
                   ? std::nullopt : std::optional<QString>(QStringLiteral("wait needs SECONDS"));
    }
    // The inner check is looked at as if it stood alone: until 5 expect log "saved" has the words
    // 5, expect, log, saved, and the call gets expect with log, saved. As w[1] has to be expect,
    // the recursion goes one level deep and an until cannot hold another.
    if (cmd == u"until") {
        if (w.size() < 2 || !isNumber(w[0], true) || q[0] || w[1] != u"expect")
            return QStringLiteral("until needs SECONDS expect ...");
        return checkStepShape(w[1], w.mid(2), q.mid(2));
    }
    if (cmd == u"expect") {
        if (w.isEmpty())
            return QStringLiteral("expect needs a subject");
        // The unquoted words closed, log, menu, service and screen are subjects of their own and
        // are tried before element paths, so an element with such a bare name cannot be addressed
        // by it.
        if (w[0] == u"closed" && !q[0])
            return w.size() == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("expect closed takes nothing"));
        // Four words can only be the counted form, log "text" count 1..3. Any other length falls
        // through to the next test, which accepts just log "text".
        if (w[0] == u"log" && !q[0] && w.size() == 4)
            return q[1] && w[2] == u"count" && !q[2] && !q[3] && parseCountRange(w[3])
                       ? std::nullopt
                       : std::optional<QString>(QStringLiteral("expect log needs \"text\" [count N[..M]]"));
        if ((w[0] == u"menu" || w[0] == u"log") && !q[0])
            return w.size() == 2 && q[1] ? std::nullopt
                                         : std::optional<QString>(QStringLiteral("expect %1 needs \"text\"").arg(w[0]));
        if (w[0] == u"service" && !q[0])
            return checkServiceShape(w, q);
        if (w[0] == u"screen" && !q[0])
            return w.size() == 2 && (w[1] == u"readable" || w[1] == u"contrast")
                       ? std::nullopt : std::optional<QString>(QStringLiteral("expect screen needs readable|contrast"));
        // Everything left is an element path, which must be plain. A quoted "log" skipped the
        // branches above and is refused here.
        if (w.size() < 2 || q[0])
            return QStringLiteral("expect PATH needs a check");
        const QString &check = w[1];
        // What follows path and check: for expect list count 3 the words are list, count, 3 and
        // rest is 1.
        const int rest = w.size() - 2;
        if (check == u"text" || check == u"contains" || check == u"tint" || check == u"picture")
            return rest == 1 && q[2] ? std::nullopt
                                     : std::optional<QString>(QStringLiteral("expect PATH %1 needs \"text\"").arg(check));
        // A new check without an argument has to be added to this list, otherwise it ends as an
        // unknown check at the bottom.
        if (check == u"shown" || check == u"hidden" || check == u"interactable" || check == u"disabled"
            || check == u"on" || check == u"off" || check == u"focused" || check == u"above-keyboard"
            || check == u"in-view" || check == u"end-in-view" || check == u"whole-words")
            return rest == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("expect PATH %1 takes nothing").arg(check));
        if (check == u"options") {
            // With no texts at all the loop does not run and the check is accepted.
            for (int i = 2; i < w.size(); ++i)
                if (!q[i])
                    return QStringLiteral("expect PATH options takes texts");
            return std::nullopt;
        }
        if (check == u"selected" || check == u"count")
            return rest == 1 && isNumber(w[2], false)
                       ? std::nullopt : std::optional<QString>(QStringLiteral("expect PATH %1 needs N").arg(check));
        return QStringLiteral("unknown check \"%1\"").arg(check);
    }
    if (cmd == u"admin") {
        // These are the methods sendToService has a client call for; one added here alone would
        // pass the shape check and then fail when sent.
        static const QStringList methods = {QStringLiteral("GET"), QStringLiteral("POST"), QStringLiteral("PUT")};
        if (w.size() < 2 || w.size() > 3 || !plain(0) || !methods.contains(w[0]) || !plain(1) || !w[1].startsWith(u'/')
            || (w.size() == 3 && !text(2)))
            return QStringLiteral("admin needs METHOD /path [\"json body\"]");
        return std::nullopt;
    }
    if (cmd == u"scroll") {
        // scroll PATH N (a list's element N to the top) | scroll PATH [end|start] (into view)
        const bool toElement = w.size() == 2 && isNumber(w[1], false) && w[1].toInt() >= 0;
        const bool intoView = w.size() == 1 || (w.size() == 2 && (w[1] == u"end" || w[1] == u"start"));
        return plain(0) && (toElement || intoView)
                   ? std::nullopt : std::optional<QString>(QStringLiteral("scroll needs PATH N or PATH [end|start]"));
    }
    if (cmd == u"clock") {
        if (auto e = count(1)) return e;
        return w[0] == u"freeze" || w[0] == u"run" ? std::nullopt
                                                   : std::optional<QString>(QStringLiteral("clock needs freeze|run"));
    }
    if (cmd == u"restart")
        return count(0);
    if (cmd == u"screenshot") {
        if (auto e = count(1)) return e;
        return w[0].endsWith(u".png", Qt::CaseInsensitive)
                   ? std::nullopt : std::optional<QString>(QStringLiteral("screenshot needs FILE.png"));
    }
    return QStringLiteral("unknown step \"%1\"").arg(cmd);
}

std::optional<ScenarioScript> parseScenario(const QString &file, const QString &content, ScenarioError *error)
{
    // With no values to fill in, a ${NAME} in any step line is an error.
    return parseScenario(file, content, {}, error);
}

namespace {

// The line with each ${NAME} replaced by its value; none when a name has no value (why says so).
std::optional<QString> filled(const QString &line, const ScenarioValues &values, QString *why)
{
    // Only letters, digits and underscores, not beginning with a digit, make a name; something
    // like ${1} does not match and stays in the line as written.
    static const QRegularExpression name(QStringLiteral("\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = name.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd()) {
            *why = QStringLiteral("no value for ${%1}").arg(match.captured(1));
            return std::nullopt;
        }
        // Copies the stretch since the last match, then the value. With WHERE as menu, click
        // ${WHERE}.ok adds "click " and "menu", sets from to 14, and the return adds ".ok".
        // Matches come from the original line, so a ${NAME} inside a value is not replaced in
        // turn.
        out += line.mid(from, match.capturedStart() - from) + *value;
        from = match.capturedEnd();
    }
    return out + line.mid(from);
}

} // namespace

std::optional<ScenarioScript> parseScenario(const QString &file, const QString &content, const ScenarioValues &values,
                                            ScenarioError *error)
{
    ScenarioScript script;
    script.file = file;
    const QStringList lines = content.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Comments are skipped before filling, so a ${NAME} in one needs no value. Skipped lines
        // still advance i, which keeps reported line numbers equal to those in the file.
        if (lines[i].trimmed().isEmpty() || lines[i].trimmed().startsWith(u'#'))
            continue;
        QString why;
        // Values go in before the split, so one with blanks becomes several words unless the file
        // puts quotes around the place.
        const auto line = filled(lines[i].trimmed(), values, &why);
        if (!line) {
            *error = {i + 1, why};
            return std::nullopt;
        }
        ScenarioStep step;
        step.line = i + 1;
        if (!splitWords(*line, step.words, step.quoted, &why)) {
            *error = {step.line, why};
            return std::nullopt;
        }
        // From here on the command is known to be plain, and its flag is removed together with it
        // so that words and quoted stay aligned.
        if (step.quoted.first()) {
            *error = {step.line, QStringLiteral("a step begins with its command word")};
            return std::nullopt;
        }
        step.command = step.words.takeFirst();
        step.quoted.removeFirst();
        bool kept = true;
        // The words are now A, B, STEP and its arguments. In if ${KIND} new click ok the first two
        // are compared, click becomes the command and ok its only word. A second if directly
        // behind the first is not unwrapped and fails as an unknown step.
        if (step.command == u"if") {
            if (step.words.size() < 3 || step.quoted[2]) {
                *error = {step.line, QStringLiteral("if needs A B STEP...")};
                return std::nullopt;
            }
            // Compares the texts alone, so new and "new" are equal. This and the command must be
            // read before the words are cut down below.
            kept = step.words[0] == step.words[1];
            step.command = step.words[2];
            step.words = step.words.mid(3);
            step.quoted = step.quoted.mid(3);
        }
        // Runs for steps about to be left out too, so a mistake shows up in every row of the
        // table, not just in the row that would play it.
        if (auto bad = checkStepShape(step.command, step.words, step.quoted)) {
            *error = {step.line, *bad};
            return std::nullopt;
        }
        if (kept)
            script.steps.push_back(std::move(step));
    }
    return script;
}

// Works on a parsed script, whose shape check has made sure that the word after log is its text. A
// counted check contributes its text as well, even with count 0.
QStringList logChecks(const ScenarioScript &script)
{
    QStringList texts;
    for (const ScenarioStep &step : script.steps) {
        // Drops the seconds and the inner expect, so both forms begin with the subject: 5, expect,
        // log, saved becomes log, saved.
        const QStringList check = step.command == u"until" ? step.words.mid(2) : step.words;
        if ((step.command == u"expect" || step.command == u"until") && check.value(0) == u"log" && check.size() > 1)
            texts << check[1];
    }
    texts.removeDuplicates();
    return texts;
}

} // namespace scenario
