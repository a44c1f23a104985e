// The admin token: from a file or the environment, so it need not show in the process list, and
// never a start without the token a named file was meant to give.

#include "service/AdminTokenSource.h"

#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

using service::AdminTokenSource;

namespace {

TEST(AdminTokenSource, AFileBeatsTheEnvironmentWhichBeatsTheOption)
{
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QString good = write("good", "  s3cret \nsecond line\n");
    const struct {
        AdminTokenSource source;
        std::optional<QString> token;
    } cases[] = {
        {{QStringLiteral("opt"), good, "env"}, QStringLiteral("s3cret")},
        {{QStringLiteral("opt"), {}, " env\n"}, QStringLiteral("env")},
        {{QStringLiteral("opt"), {}, "  "}, QStringLiteral("opt")},
        {{{}, {}, {}}, QString()}, // none: the admin interface needs a console session
        {{QStringLiteral("opt"), write("empty", "\n\nlater"), "env"}, std::nullopt},
        {{QStringLiteral("opt"), dir.filePath(QStringLiteral("missing")), "env"}, std::nullopt},
    };
    for (const auto &c : cases) {
        QString why;
        const auto token = service::adminToken(c.source, &why);
        EXPECT_EQ(token, c.token) << c.source.file.toStdString();
        EXPECT_EQ(why.isEmpty(), token.has_value()) << why.toStdString();
    }
}

} // namespace
