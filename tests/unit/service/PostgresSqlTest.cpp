// The statements are written once for both engines, with SQLite's "?N" marks: PostgreSQL gets
// them as "$N", bare marks numbered as SQLite numbers them, quoted text left alone.

#include "service/PostgresDatabase.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *sql;
    const char *translated;
    std::vector<bool> used;
};

class PostgresSql : public testing::TestWithParam<Case> {};

TEST_P(PostgresSql, MarksBecomeNumberedParameters)
{
    std::vector<bool> used;
    EXPECT_EQ(service::PostgresDatabase::translate(GetParam().sql, &used), GetParam().translated);
    EXPECT_EQ(used, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, PostgresSql,
    testing::Values(Case{"SELECT a FROM t WHERE b = ?1 AND c > ?2", "SELECT a FROM t WHERE b = $1 AND c > $2", {true, true}},
                    Case{"INSERT INTO t (a, b, c) VALUES (?, ?, ?)", "INSERT INTO t (a, b, c) VALUES ($1, $2, $3)", {true, true, true}},
                    // A list shared by several statements: this one leaves ?1 out.
                    Case{"SELECT a FROM t WHERE b = ?2 OR c = ?2", "SELECT a FROM t WHERE b = $2 OR c = $2", {false, true}},
                    Case{"SELECT a FROM t WHERE b = ?3 AND c IN (?, ?)", "SELECT a FROM t WHERE b = $3 AND c IN ($4, $5)",
                         {false, false, true, true, true}},
                    Case{"SELECT a FROM t WHERE p NOT LIKE '$argon2?%' AND b = ?10", "SELECT a FROM t WHERE p NOT LIKE '$argon2?%' AND b = $10",
                         {false, false, false, false, false, false, false, false, false, true}},
                    Case{"SELECT 'it''s ?' FROM t WHERE a = ?1", "SELECT 'it''s ?' FROM t WHERE a = $1", {true}}));

} // namespace
