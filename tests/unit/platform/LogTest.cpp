/*
 * Checks that masking hides the values of secret keys in an answer before it is logged, and leaves
 * the rest as it was.
 */
#include "platform/Log.h"

#include <gtest/gtest.h>

TEST(Log, SecretsInAnAnswerAreMaskedAndTheRestKept)
{
    // A value ends at its real closing quote, not at an escaped one; null stays null, and
    // "password:" inside another value is plain text.
    const struct {
        const char *answer, *logged;
    } cases[] = {
        {R"({"idUsuario":1,"password":"camilla1","activo":true})", R"({"idUsuario":1,"password":"***","activo":true})"},
        {R"({"Password" : "a \"quoted\" one","pushNotificationID":"fcm-token-123"})",
         R"({"Password" : "***","pushNotificationID":"***"})"},
        {R"([{"password":"x"},{"password":null}])", R"([{"password":"***"},{"password":null}])"},
        {R"({"mensaje":"password: hola"})", R"({"mensaje":"password: hola"})"},
        {"not json at all", "not json at all"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::withSecretsMasked(QString::fromUtf8(c.answer)).toStdString(), c.logged) << c.answer;
}
