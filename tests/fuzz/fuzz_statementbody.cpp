// Any text a card could be given. The card shows either the text itself or what follows the
// lead-in, trimmed; never an empty card and never a piece from the middle.
#include "StatementText.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what, const QString &text, const QString &body)
{
    std::fprintf(stderr, "%s\ntext: %s\nbody: %s\n", what, qPrintable(text), qPrintable(body));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the reading: UTF-8, which repairs bad sequences, or raw UTF-16 code
    // units, which lets lone surrogates through as a QString can hold them.
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString text;
    if (data[0] & 1) {
        text = QString::fromUtf8(bytes, length);
    } else {
        text.resize(length / 2);
        std::memcpy(text.data(), bytes, size_t(text.size()) * sizeof(char16_t));
    }

    const QString body = statementBody(text);
    if (body == text)
        return 0;
    if (body.isEmpty())
        fail("an empty card", text, body);
    if (body.front().isSpace() || body.back().isSpace())
        fail("the body is not trimmed", text, body);
    if (!text.toLower().startsWith(u"never have i ever"))
        fail("cut without the lead-in", text, body);
    // The body is what ends the text, less the trailing spaces, after a cut of the lead-in.
    QStringView end(text);
    while (!end.isEmpty() && end.back().isSpace())
        end.chop(1);
    if (!end.endsWith(body))
        fail("the body is not the end of the text", text, body);
    if (end.size() - body.size() < 17)
        fail("less than the lead-in was cut", text, body);
    return 0;
}
