// Any bytes at all, as a store file another tool (or a torn write) could leave behind. Whatever
// the reader accepts, the writer must write so that it reads back the same; a file rewritten
// after one change must not alter the values it did not touch. The one allowed change: a
// character XML 1.0 cannot carry at all (a lone surrogate a UTF-16 file let through, say)
// becomes U+FFFD, since writing it as it is would make the whole file unreadable.
#include "PropertyList.h"

#include <QDateTime>
#include <QVariantList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Control characters spelled out: the difference is often one of them.
QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.isSurrogate() || c.unicode() >= 0xFFFD)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

// XML 1.0's Char: tab, newline, carriage return, U+0020 to U+FFFD without the surrogates, and
// whole surrogate pairs.
QString carried(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size()
            && QChar::isLowSurrogate(out.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD
            || (c >= 0x20 && c <= 0xFFFD && !QChar::isSurrogate(c));
        if (!allowed)
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// The value as an XML file can hold it.
QVariant carried(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return carried(value.toString());
    case QMetaType::QVariantList: {
        QVariantList list;
        for (const QVariant &item : value.toList())
            list.append(carried(item));
        return list;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QVariantMap out;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out.insert(carried(it.key()), carried(it.value()));
        return out;
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<PlistRawValue>()) {
        auto raw = value.value<PlistRawValue>();
        raw.text = carried(raw.text);
        return QVariant::fromValue(raw);
    }
    return value;
}

QString describe(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<PlistRawValue>()) {
        const auto raw = value.value<PlistRawValue>();
        return QStringLiteral("raw <%1>%2").arg(raw.element, visible(raw.text));
    }
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(value.typeName()), visible(value.toString()));
}

// Equal as the store holds them: the same type and value, where a NaN equals a NaN. A zero may
// lose its sign: the writer prints -0 as 0, which reads as the same number.
bool same(const QVariant &a, const QVariant &b, QString &where)
{
    if (a.metaType() != b.metaType()) {
        where += QStringLiteral(": %1 became %2").arg(describe(a), describe(b));
        return false;
    }
    bool equal = true;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        equal = (std::isnan(x) && std::isnan(y)) || x == y;
        break;
    }
    case QMetaType::QDateTime:
        equal = a.toDateTime() == b.toDateTime()
            && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
        break;
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList();
        const QVariantList y = b.toList();
        if (x.size() != y.size()) {
            where += QStringLiteral(": %1 items became %2").arg(x.size()).arg(y.size());
            return false;
        }
        for (qsizetype i = 0; i < x.size(); ++i) {
            where += QStringLiteral("[%1]").arg(i);
            if (!same(x.at(i), y.at(i), where))
                return false;
            where.chop(QStringLiteral("[%1]").arg(i).size());
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap();
        const QVariantMap y = b.toMap();
        if (x.keys() != y.keys()) {
            where += QStringLiteral(": keys %1 became %2")
                         .arg(visible(x.keys().join(u'|')), visible(y.keys().join(u'|')));
            return false;
        }
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            const QString step = QStringLiteral("/%1").arg(visible(it.key()));
            where += step;
            if (!same(it.value(), y.value(it.key()), where))
                return false;
            where.chop(step.size());
        }
        return true;
    }
    default:
        equal = a == b;
        break;
    }
    if (!equal)
        where += QStringLiteral(": %1 became %2").arg(describe(a), describe(b));
    return equal;
}

[[noreturn]] void fail(const char *what, const QString &detail, const QByteArray &written)
{
    std::fprintf(
        stderr, "%s%s\n--- written ---\n%s\n", what, qPrintable(detail), written.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A real copy, with the terminating zero a file read gives, so reads past the end show.
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    const PropertyList::ParseResult read = PropertyList::parse(document);
    if (!read.root) {
        if (read.error.isEmpty())
            fail("rejected without a reason", {}, {});
        return 0;
    }
    if (!read.error.isEmpty())
        fail("read, yet with an error: ", read.error, {});

    const QByteArray written = PropertyList::serialize(*read.root);
    const PropertyList::ParseResult again = PropertyList::parse(written);
    if (!again.root)
        fail("the writer's own output does not read back: ", again.error, written);
    QString where;
    if (!same(carried(QVariant(*read.root)), QVariant(*again.root), where))
        fail("a value changed on the way through the writer at ", where, written);
    const QByteArray rewritten = PropertyList::serialize(*again.root);
    if (rewritten != written)
        fail("a second write differs from the first", {}, written + "\n--- then ---\n" + rewritten);
    return 0;
}
