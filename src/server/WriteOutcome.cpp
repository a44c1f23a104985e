/*
 * Turns the HTTP answer to a queued write into a verdict and a reason text. Lost answers and error
 * statuses are settled first, then redirects, then statuses below 200, so only a 2xx has its body
 * examined. The write itself matters only for a 409.
 */
#include "WriteOutcome.h"

#include "HttpOutcome.h"
#include "TransferStateWrite.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

bool isRefusal(int status)
{
    // 403: the write is made for a bearer the device's token does not speak for.
    return status == 400 || status == 403 || status == 404 || status == 409 || status == 422;
}

// The start of a body that is not JSON, on one line, so the log shows what answered.
QString bodyStart(const QByteArray &body)
{
    constexpr qsizetype shown = 60;
    // The cut is made in bytes, before line breaks are collapsed to spaces.
    const QString text = QString::fromUtf8(body.left(shown)).simplified();
    return body.size() > shown ? text + QStringLiteral("...") : text;
}

} // namespace

WriteOutcome judgeWrite(const platform::HttpResponse &response, const UpdateComponent &write)
{
    using Verdict = WriteOutcome::Verdict;
    const int status = response.status;
    if (!response.completed || status >= 400) {
        QString why = errorText(response);
        // Adds the status only when the error text does not already show its digits.
        if (response.completed && !why.contains(QString::number(status)))
            why += QStringLiteral(" (HTTP status %1)").arg(status);
        // Without a completed answer the status decides nothing.
        if (!response.completed)
            return {Verdict::Failed, why, {}};
        if (status == 401)
            return {Verdict::Held, why, {}};
        // A 409 to a write that names no transfer falls through to isRefusal() and ends as
        // Refused.
        if (status == 409) {
            if (const std::optional<qint32> id = transferStateOf(write))
                return {Verdict::Superseded, why, id};
        }
        return {isRefusal(status) ? Verdict::Refused : Verdict::Failed, why, {}};
    }
    if (status >= 300 && status < 400) {
        const QString target = response.location.isEmpty() ? QStringLiteral("none") : response.location;
        return {Verdict::Failed, QStringLiteral("HTTP status %1, redirect not followed, Location: %2").arg(status).arg(target), {}};
    }
    if (status < 200)
        return {Verdict::Failed, QStringLiteral("HTTP status %1 is no answer to a write").arg(status), {}};
    const QByteArray body = response.body.trimmed();
    // The empty check comes first because empty text is not valid JSON, yet a blank 2xx answer is
    // accepted.
    if (!body.isEmpty() && !nlohmann::json::accept(body.begin(), body.end()))
        return {Verdict::Failed, QStringLiteral("HTTP status %1 with a body that is not JSON: %2").arg(status).arg(bodyStart(body)), {}};
    return {Verdict::Accepted, {}, {}};
}

} // namespace server
