// The request log masks secrets in any text, keeps valid UTF-8 whatever arrived, and stays
// within its bounds.

#include "service/RequestLog.h"

#include <QString>

#include <gtest/gtest.h>

using service::RequestLog;

namespace {

TEST(RequestLog, MasksSecretsInAnyText)
{
    // Key names match in either case, and their quotes are part of the match, so password=camilla1
    // stays. An escaped quote does not end the value: ca\"m is covered whole. A push id keeps its
    // first six characters, and one of three is left alone. Neither null nor the value "password"
    // is masked.
    const struct {
        const char *body;
        const char *masked;
    } cases[] = {
        {R"({"idUsuario":1,"password":"camilla1","activo":true})", R"({"idUsuario":1,"password":"********","activo":true})"},
        {R"({"Password" : "ca\"m"})", R"({"Password" : "********"})"},
        {R"({"pushNotificationID":"abcdefghijklmnop"})", R"({"pushNotificationID":"abcdef..."})"},
        {R"({"pushnotificationid":"abc"})", R"({"pushnotificationid":"abc"})"},
        {R"({"password":"camil)", R"({"password":"********)"},     // cut off
        {R"(password=camilla1&"password":"x",)", R"(password=camilla1&"password":"********",)"}, // not JSON
        {R"({"password":null,"usuario":"password"})", R"({"password":null,"usuario":"password"})"},
        {R"({"mensaje":"hola"})", R"({"mensaje":"hola"})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RequestLog::masked(c.body), c.masked) << c.body;
}

TEST(RequestLog, KeepsTheNewestWithinItsEntriesAndBytes)
{
    RequestLog byCount({3, 1u << 20, 1024, 1024});
    for (int i = 0; i < 5; ++i)
        byCount.add("GET", "/" + std::to_string(i), "");
    const auto kept = byCount.entries();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().target, "/2");
    EXPECT_EQ(kept.back().target, "/4");

    RequestLog bySize({1000, 8u << 10, 1024, 1024});
    // Bodies of 2000 bytes meet a per-text limit of 1024 and a total of 8192, so bytes run out
    // long before the 1000 entries.
    for (int i = 0; i < 100; ++i)
        bySize.add("PUT", "/Traslados/1", std::string(2000, 'x'));
    size_t bytes = 0;
    for (const auto &entry : bySize.entries())
        bytes += entry.body.size();
    EXPECT_LE(bytes, 8u << 10);
    // Without this lower bound a log that dropped everything would pass.
    EXPECT_GE(bySize.entries().size(), 3u);
}

TEST(RequestLog, CutsLongBodiesAndKeepsValidUtf8)
{
    RequestLog log({10, 1u << 20, 16, 16});
    log.add("POST", "/Mensajes\xff", "\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1"); // 18 bytes
    log.add("POST", "/Mensajes", "{\"password\":\"" + std::string(40, 'p') + "\"}");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto &entry : entries) {
        // Decoding turns bad bytes into U+FFFD, so a text still holding the \xff would come back
        // different.
        for (const std::string &text : {entry.target, entry.body})
            EXPECT_EQ(QString::fromUtf8(text.data(), qsizetype(text.size())).toStdString(), text); // valid as it stands
    }
    EXPECT_EQ(entries[0].body.rfind("\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1\xc3\xa1", 0), 0u);
    EXPECT_NE(entries[0].body.find("(18 bytes)"), std::string::npos);
    // Masking comes before cutting: the masked body has 13 + 8 + 2 = 23 bytes, not the 55 that
    // arrived, and the first 16 are the 13 up to the opening quote plus three asterisks.
    EXPECT_EQ(entries[1].body, "{\"password\":\"***"
                               " ... (23 bytes)");
}

} // namespace
